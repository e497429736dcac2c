/*
 * Turns the scene's clip container into numbered audio sources. Awake publishes the manager for
 * PreSounds, and Start fills the list.
 */
#include "shell/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"

eng::Ref<SoundManager> SoundManager::instance;
[[maybe_unused]] static const bool kSoundManagerInstanceKept =
    eng::RunState::Keep(SoundManager::instance, "SoundManager::instance");

void SoundManager::Awake() { instance = this; }

void SoundManager::Start() {
  if (HandleMenual || !Soundhandle) return;
  for (const eng::AudioClipPtr& clip : Soundhandle->AudiosClip) {
    // A null clip still gets a child and a source, so later sounds keep their numbers.
    auto* child = eng::GameObject::Create(clip ? clip->name() : "Sound", gameObject());
    auto* source = child->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->clip = clip;
    Sounds.emplace_back(source);
  }
}
