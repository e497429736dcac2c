#include "shell/SoundManager.h"

#include "engine/core/GameObject.h"

eng::Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() { instance = this; }

void SoundManager::Start() {
  if (HandleMenual || !Soundhandle) return;
  for (const eng::AudioClipPtr& clip : Soundhandle->AudiosClip) {
    auto* child = eng::GameObject::Create(clip ? clip->name() : "Sound", gameObject());
    auto* source = child->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->clip = clip;
    Sounds.emplace_back(source);
  }
}
