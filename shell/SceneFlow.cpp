#include "shell/SceneFlow.h"

#include "engine/core/SceneManager.h"
#include "scenes/GameScenes.h"
#include "shell/LoadingController.h"

void SceneFlow::LoadThroughLoading(int target) {
  LoadingController::SceneInde = target;
  eng::SceneManager::LoadScene(scenes::kLoading);
}

void SceneFlow::LoadDirect(int target) { eng::SceneManager::LoadScene(target); }
