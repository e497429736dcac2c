/*
 * Waits a set delay in real time, then loads the named scene.
 */
#include "shell/StartUpHandOver.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"

namespace {
// Taking the name by value keeps it alive during the wait.
eng::Routine HandOver(float delay, std::string scene) {
  co_await eng::WaitForSecondsRealtime{delay};
  eng::Trace::Emit("startup", {{"state", "handover"}, {"scene", scene}});
  eng::SceneManager::LoadScene(scene);
}
}  // namespace

void StartUpHandOver::Start() { StartCoroutine(HandOver(Delay, SceneName)); }
