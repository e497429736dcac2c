/*
 * Keeps a single music object: the first to wake becomes `instance`, gets a looping source and
 * survives scene loads, while later copies are switched off and destroyed.
 */
#include "shell/BackGroundMusic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

eng::Ref<BackGroundMusic> BackGroundMusic::instance;
[[maybe_unused]] static const bool kBackGroundMusicInstanceKept =
    eng::RunState::Keep(BackGroundMusic::instance, "BackGroundMusic::instance");

void BackGroundMusic::Awake() {
  if (instance && instance.get() != this) {
    // Keep the copy's own source from starting a second track before it goes.
    for (eng::AudioSource* s : gameObject()->GetComponents<eng::AudioSource>())
      s->setEnabled(false);
    eng::Trace::Emit("music", {{"state", "duplicate removed"}, {"object", name()}});
    eng::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::AudioSource* source = GetComponent<eng::AudioSource>();
  if (!source) {
    source = gameObject()->AddComponent<eng::AudioSource>();
    source->playOnAwake = true;
  }
  source->loop = true;
  Music = source;
  // Only ever grows the list, so flags already set are kept and each alternative track has one.
  if (CheckMusicPlaying.size() < OtherMusic.size()) CheckMusicPlaying.resize(OtherMusic.size());
  // Only an object without a parent is marked to survive scene loads.
  if (!transform()->parent()) eng::GameObject::DontDestroyOnLoad(gameObject());
}
