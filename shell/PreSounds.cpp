/*
 * Turns sound numbers into audio sources through the scene's SoundManager, then plays, stops or
 * retunes them. Calls with a bad number end in SoundAt, which returns null.
 */
#include "shell/PreSounds.h"

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "shell/SoundManager.h"

#include <string>

namespace {
// A number outside the list (or no manager) is a caller error: reported, the sound skipped.
eng::AudioSource* SoundAt(int i) {
  SoundManager* m = SoundManager::instance.get();
  // The manager is tested first because the later checks read its list.
  if (!m || i < 0 || i >= static_cast<int>(m->Sounds.size()) || !m->Sounds[i]) {
    eng::Debug::LogError("Sound index out of range: " + std::to_string(i));
    return nullptr;
  }
  return m->Sounds[i].get();
}
}  // namespace

void PreSounds::Play(int i) {
  if (auto* s = SoundAt(i)) s->Play();
}

// The sound is looked up after the wait, from the manager present at that moment.
eng::Routine PreSounds::DelayPlay(int i, float delaytime) {
  co_await eng::WaitForSecondsRealtime{delaytime};
  Play(i);
}

void PreSounds::Stop(int i) {
  if (auto* s = SoundAt(i)) s->Stop();
}

// Changes the pitch without playing; the source keeps it for later plays.
void PreSounds::RandomPitch(int i, float min, float max) {
  if (auto* s = SoundAt(i)) s->pitch = eng::Random::Range(min, max);
}

void PreSounds::PlayAudioSource(eng::AudioSource* audio) {
  if (audio) audio->Play();
}

void PreSounds::StopAudioSource(eng::AudioSource* audio) {
  if (audio) audio->Stop();
}
