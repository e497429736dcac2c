#include "engine/core/Settings.h"

#include "engine/core/RunState.h"

#include <fstream>
#include <sstream>

namespace eng {
namespace {
nlohmann::json& R() {
  static nlohmann::json root = nlohmann::json::object();
  return root;
}

[[maybe_unused]] const bool kReset = RunState::Register(
    "Settings", [] { R() = nlohmann::json::object(); }, RunState::Phase::Engine);
}  // namespace

bool Settings::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read the settings file " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = "the settings file " + path + " is not a JSON object";
    return false;
  }
  R() = std::move(j);
  return true;
}

void Settings::Set(nlohmann::json root) {
  R() = root.is_object() ? std::move(root) : nlohmann::json::object();
}
const nlohmann::json& Settings::Root() { return R(); }

const nlohmann::json& Settings::At(std::string_view path) {
  static const nlohmann::json null;
  const nlohmann::json* cur = &R();
  size_t start = 0;
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string key(path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
    if (!cur->is_object() || !cur->contains(key)) return null;
    cur = &(*cur)[key];
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return *cur;
}

void Settings::SetAt(std::string_view path, nlohmann::json value) {
  nlohmann::json* cur = &R();
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    std::string key(path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
    if (!cur->is_object()) *cur = nlohmann::json::object();
    if (dot == std::string_view::npos) {
      (*cur)[key] = std::move(value);
      return;
    }
    cur = &(*cur)[key];
    start = dot + 1;
  }
}

std::string Settings::GetString(std::string_view path, const std::string& def) {
  auto& v = At(path);
  return v.is_string() ? v.get<std::string>() : def;
}
double Settings::GetNumber(std::string_view path, double def) {
  auto& v = At(path);
  return v.is_number() ? v.get<double>() : def;
}
bool Settings::GetBool(std::string_view path, bool def) {
  auto& v = At(path);
  return v.is_boolean() ? v.get<bool>() : def;
}

}  // namespace eng
