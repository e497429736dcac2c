/*
 * Keeps the play position of each source's main sound and one-shots on its own clock, with the
 * device voices following it. Play and PlayOneShot trace the sound and start a voice; AdvanceAll
 * moves the positions in the Input phase and ends what has run out; SyncAll passes volume and
 * pause to the voices at the end of the frame. Sounds therefore end by the same rule with or
 * without a device.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Slack for float frame steps adding up to a clip's length.
constexpr double kEps = 1e-6;

// The list is never freed, so a source destroyed during program exit can still remove itself.
std::vector<AudioSource*>& Live() {
  static std::vector<AudioSource*>* v = new std::vector<AudioSource*>;
  return *v;
}

}  // namespace

AudioSource::AudioSource() {
  HookFrames();
  Live().push_back(this);
}

AudioSource::~AudioSource() {
  Audio::Stop(main_.voice);
  for (auto& s : oneShots_) Audio::Stop(s.voice);
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void AudioSource::HookFrames() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  // Real time is used, so sounds also go on at time scale 0.
  World::Get().AddSystem(World::Phase::Input, [] { AdvanceAll(Time::unscaledDeltaTime()); });
  World::Get().AddSystem(World::Phase::EndOfFrame, [] { SyncAll(); });
}

float AudioSource::effectiveVolume() const {
  if (mute) return 0;
  float v = std::clamp(volume, 0.0f, 1.0f);
  return ignoreListenerVolume ? v : v * AudioListener::volume();
}

bool AudioSource::held() const { return AudioListener::pause() && !ignoreListenerPause; }

void AudioSource::TracePlay(const AudioClip& c, bool looping, float vol) const {
  nlohmann::ordered_json f = {{"clip", c.name()}, {"object", gameObject()->name}};
  f["volume"] = std::round(vol * 1000.0f) / 1000.0f;
  if (looping) f["loop"] = true;
  Trace::Emit("sound", std::move(f));
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source: " + gameObject()->name);
    return;
  }
  Audio::Stop(main_.voice);
  // The loop flag is copied, so changing loop later affects only the next Play. One-shots are left
  // running.
  main_ = Playback{clip, 0, loop, 1, {}};
  playing_ = true;
  // The pause flag is shared with the one-shots, so Play also releases those that were paused.
  paused_ = false;
  float vol = effectiveVolume();
  TracePlay(*clip, loop, vol);
  main_.voice = Audio::Start(*clip, pitch, loop, vol, held());
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (!oneShot) {
    Debug::LogWarning("PlayOneShot was called without a clip on " + gameObject()->name);
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source: " + gameObject()->name);
    return;
  }
  Playback p{oneShot, 0, false, std::max(0.0f, volumeScale), {}};
  // The scale may exceed 1 to lift a quiet source: 0.5 times 1.5 gives 0.75. Only the product is
  // capped at 1.
  float vol = std::min(1.0f, effectiveVolume() * p.scale);
  TracePlay(*oneShot, false, vol);
  p.voice = Audio::Start(*oneShot, pitch, false, vol, held() || paused_);
  oneShots_.push_back(std::move(p));
}

void AudioSource::Stop() {
  Audio::Stop(main_.voice);
  main_ = Playback{};
  for (auto& s : oneShots_) Audio::Stop(s.voice);
  oneShots_.clear();
  playing_ = paused_ = false;
}

void AudioSource::Pause() {
  // With nothing playing the flag stays false, so a later one-shot does not start paused.
  if (!playing_ && oneShots_.empty()) return;
  paused_ = true;
  Sync();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Sync();
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(double dt) {
  if (paused_ || held()) return;
  // At pitch 2 a frame of 0.02 s moves the position 0.04 s through the clip; a negative pitch
  // stands still.
  double step = dt * std::max(0.0f, pitch);
  if (playing_) {
    double len = main_.clip ? main_.clip->length() : 0;
    main_.pos += step;
    if (main_.loop) {
      // Keeps the overshoot: 1.6 s in a 1.5 s clip goes on at about 0.1 s. A length of zero would
      // give NaN.
      if (len > 0) main_.pos = std::fmod(main_.pos, len);
    } else if (main_.pos + kEps >= len) {
      // Stopping also frees the mixer channel, which stays taken otherwise.
      Audio::Stop(main_.voice);
      main_ = Playback{};
      playing_ = false;
    }
  }
  for (auto& s : oneShots_) s.pos += step;
  // The voice is stopped before the entry, and with it the clip reference, is removed.
  std::erase_if(oneShots_, [](Playback& s) {
    if (s.pos + kEps < s.clip->length()) return false;
    Audio::Stop(s.voice);
    return true;
  });
}

void AudioSource::Sync() {
  if (!Audio::hasDevice()) return;
  bool hold = paused_ || held();
  float vol = effectiveVolume();
  Audio::SetVolume(main_.voice, vol);
  Audio::SetPaused(main_.voice, hold);
  for (auto& s : oneShots_) {
    // The same cap as in PlayOneShot, so a sync does not change the loudness of an untouched
    // one-shot.
    Audio::SetVolume(s.voice, std::min(1.0f, vol * s.scale));
    Audio::SetPaused(s.voice, hold);
  }
}

void AudioSource::AdvanceAll(double realDelta) {
  auto& v = Live();
  for (size_t i = 0; i < v.size(); ++i) v[i]->Advance(realDelta);
}

void AudioSource::SyncAll() {
  if (!Audio::hasDevice()) return;
  auto& v = Live();
  for (size_t i = 0; i < v.size(); ++i) v[i]->Sync();
}

}  // namespace eng
