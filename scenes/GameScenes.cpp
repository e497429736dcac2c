#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"

namespace scenes {

void BuildPlaceholder();

void RegisterGameScenes() {
  eng::SceneManager::Register(0, "StartUp", BuildPlaceholder);
}

}  // namespace scenes
