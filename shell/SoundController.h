// Plays or stops the audio source of a scene object found by name.
#pragma once

#include <string>

class SoundController {
 public:
  // Made on first use.
  static SoundController& Inst();
  // Plays the source on the object named SName unless it is already playing.
  void SoundPlaying(const std::string& SName);
  // Stops it if it is playing.
  void SoundStop(const std::string& SName);
};
