// Sounds made in code, by name: recipes (functions that render a clip's samples, built from the
// blocks in engine/audio/SynthKit.h) are registered once, and a clip is made on first use and
// kept. The engine holds no recipes of its own; the game registers its sounds (shell/GameSounds.h).
#pragma once

#include "engine/audio/AudioClip.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Synth {
 public:
  using Recipe = std::function<std::vector<float>()>;
  // Adds a recipe; a second one of the same name replaces the first.
  static void Register(std::string name, Recipe make);
  // The clip of that name, made on first use and kept; nullptr for an unknown name.
  static AudioClipPtr Get(std::string_view name);
  // Every registered name, in registration order.
  static const std::vector<std::string>& Names();
};

}  // namespace eng
