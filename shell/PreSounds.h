// Sounds by number from the current scene's SoundManager.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"

class PreSounds {
 public:
  static void Play(int i);
  // A routine for the caller to start: waits delaytime real seconds, then plays sound i.
  static eng::Routine DelayPlay(int i, float delaytime);
  static void Stop(int i);
  // Pitch between min and max, both included.
  static void RandomPitch(int i, float min, float max);
  static void PlayAudioSource(eng::AudioSource* audio);
  static void StopAudioSource(eng::AudioSource* audio);
};
