/*
 * Holds one master volume and one master pause for the whole program. Each change is stored first
 * and then pushed through AudioSource::SyncAll, since the sources read the values back from here
 * when they work out their volume and pause.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/RunState.h"

#include <algorithm>

namespace eng {
namespace {

struct Master {
  float volume = 1;
  bool paused = false;
};

Master& M() {
  static Master m;
  return m;
}

[[maybe_unused]] const bool kAudioListenerReset = RunState::Register(
    "AudioListener", [] { AudioListener::Reset(); }, RunState::Phase::Engine);

}  // namespace

float AudioListener::volume() { return M().volume; }

void AudioListener::setVolume(float v) {
  M().volume = std::clamp(v, 0.0f, 1.0f);
  AudioSource::SyncAll();
}

bool AudioListener::pause() { return M().paused; }

void AudioListener::setPause(bool paused) {
  M().paused = paused;
  AudioSource::SyncAll();
}

void AudioListener::Reset() {
  M() = Master{};
  AudioSource::SyncAll();
}

}  // namespace eng
