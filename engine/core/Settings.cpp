/*
 * Holds one JSON object for the whole program and looks values up in it by dotted path. Load and
 * Set replace the object whole, while SetAt changes one value inside it. The typed getters go
 * through At and fall back to their default when the value is absent or of another type.
 * References from At point into the tree, so they hold only until that part of it is replaced.
 */
#include "engine/core/Settings.h"

#include "engine/core/JsonFile.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

#include <cmath>
#include <optional>

namespace eng {
namespace {
nlohmann::json& R() {
  static nlohmann::json root = nlohmann::json::object();
  return root;
}

[[maybe_unused]] const bool kSettingsReset = RunState::Register(
    "Settings", [] { R() = nlohmann::json::object(); }, RunState::Phase::Engine);
}  // namespace

bool Settings::Load(const std::string& path, std::string* error) {
  jsonfile::FileText read = jsonfile::ReadRegularFile(path);
  if (!read.ok()) {
    if (error)
      *error = "cannot read the settings file " + path + ": " +
               (read.missing ? std::string("no such file") : read.error);
    return false;
  }
  std::string problem;
  std::optional<nlohmann::json> j = jsonfile::Parse(read.text, problem);
  if (j && !j->is_object()) problem = "not a JSON object";
  if (!problem.empty()) {
    if (error) *error = "the settings file " + path + " is " + problem;
    return false;
  }
  // Reached only when the text parsed to an object, so a failed load leaves the earlier settings
  // in force.
  R() = std::move(*j);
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
    // Checked before the lookup, as a const json must not be indexed with a key it lacks. For
    // "a.b" with a = 5, the first turn moves to the 5 and the second returns null here.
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
int Settings::GetWhole(std::string_view path, int def, int min, int max) {
  auto& v = At(path);
  if (v.is_null()) return def;
  // Compared as a double first: converting an out-of-range double to int is undefined.
  double d = v.is_number() ? v.get<double>() : std::nan("");
  // Written as a negated test so that NaN, used above for a value that is not a number, fails it
  // too. With 1 to 10, 2.5 is in range but differs from its floor, 2, and reads as def.
  if (!(d >= min && d <= max) || d != std::floor(d)) {
    Debug::LogError("Setting " + std::string(path) + " = " + v.dump() +
                    " is not a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max) + "; using " + std::to_string(def));
    return def;
  }
  return static_cast<int>(d);
}

bool Settings::GetBool(std::string_view path, bool def) {
  auto& v = At(path);
  return v.is_boolean() ? v.get<bool>() : def;
}

}  // namespace eng
