#include "engine/audio/Synth.h"

#include "engine/core/RunState.h"

#include <algorithm>
#include <map>

namespace eng {
namespace {

struct Book {
  std::vector<std::string> names;  // registration order
  std::map<std::string, Synth::Recipe, std::less<>> recipes;
  std::map<std::string, AudioClipPtr, std::less<>> made;
};

Book& B() {
  static Book b;
  return b;
}

// The made clips go; the recipes are the run's set-up and stay.
[[maybe_unused]] const bool kReset = RunState::Register(
    "Synth", [] { B().made.clear(); }, RunState::Phase::Engine);

}  // namespace

void Synth::Register(std::string name, Recipe make) {
  Book& b = B();
  if (std::find(b.names.begin(), b.names.end(), name) == b.names.end()) b.names.push_back(name);
  b.made.erase(name);
  b.recipes[std::move(name)] = std::move(make);
}

AudioClipPtr Synth::Get(std::string_view name) {
  Book& b = B();
  if (auto it = b.made.find(name); it != b.made.end()) return it->second;
  auto r = b.recipes.find(name);
  if (r == b.recipes.end() || !r->second) return nullptr;
  auto clip = std::make_shared<AudioClip>(std::string(name), r->second());
  b.made.emplace(std::string(name), clip);
  return clip;
}

const std::vector<std::string>& Synth::Names() { return B().names; }

}  // namespace eng
