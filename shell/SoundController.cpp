/*
 * Finds a scene object by name on each call and starts or stops its audio source. A missing object
 * or source makes the call do nothing.
 */
#include "shell/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

SoundController& SoundController::Inst() {
  static SoundController inst;
  return inst;
}

void SoundController::SoundPlaying(const std::string& SName) {
  eng::GameObject* o = eng::GameObject::Find(SName);
  eng::AudioSource* s = o ? o->GetComponent<eng::AudioSource>() : nullptr;
  // Skipping a playing source keeps repeated calls from restarting it.
  if (s && !s->isPlaying()) s->Play();
}

void SoundController::SoundStop(const std::string& SName) {
  eng::GameObject* o = eng::GameObject::Find(SName);
  eng::AudioSource* s = o ? o->GetComponent<eng::AudioSource>() : nullptr;
  if (s && s->isPlaying()) s->Stop();
}
