// Short vibrations for taps, game events and hits. Every play is traced as kind "haptic" with
// "preset": "light" | "medium" | "heavy"; a connected game controller rumbles when SDL's
// game-controller subsystem is up (desktop stand-in for a phone's vibration motor).
#pragma once

#include <string_view>

namespace eng {

enum class HapticPreset { Light, Medium, Heavy };

class Haptics {
 public:
  static void Play(HapticPreset preset);
  // "light", "medium" or "heavy".
  static std::string_view Name(HapticPreset preset);
  // Closes the controllers opened for rumbling.
  static void Shutdown();
};

}  // namespace eng
