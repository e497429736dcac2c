/*
 * Keeps the first object that wakes as `instance` and destroys later ones; the survivor is marked
 * to outlive scene loads only when it has no parent.
 */
#include "shell/BgSoundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Transform.h"

eng::Ref<BgSoundController> BgSoundController::instance;
[[maybe_unused]] static const bool kBgSoundControllerInstanceKept =
    eng::RunState::Keep(BgSoundController::instance, "BgSoundController::instance");

void BgSoundController::Awake() {
  if (instance && instance.get() != this) {
    eng::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  if (!transform()->parent()) eng::GameObject::DontDestroyOnLoad(gameObject());
}
