#include "shell/LoadingController.h"

#include "ads/MobAdsNetwork.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/ScenePictures.h"
#include "shell/GameManagers.h"

int LoadingController::SceneInde = 0;
[[maybe_unused]] static const bool kSceneIndeKept =
    eng::RunState::Keep(LoadingController::SceneInde, "LoadingController::SceneInde");

std::string LoadingController::GetSceneNameByIndex(int index) {
  if (index < 0 || index >= eng::SceneManager::sceneCountInBuildSettings()) {
    eng::Debug::LogError("Invalid scene index!");
    return {};
  }
  std::string path = eng::SceneManager::GetScenePathByBuildIndex(index);
  if (path.empty()) {
    eng::Debug::LogError("Invalid scene index!");
    return {};
  }
  if (auto slash = path.find_last_of('/'); slash != std::string::npos) path.erase(0, slash + 1);
  if (auto dot = path.find_last_of('.'); dot != std::string::npos) path.erase(dot);
  return path;
}

void LoadingController::NotLoadAdText() {
  if (Loading_Text) Loading_Text->SetActive(true);
  if (Loading_AdText) Loading_AdText->SetActive(false);
}

void LoadingController::DecideBanner() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->ShowBanner();
    ads->HideBannerB2();
    ads->ShowCustomBanner();
  }
}

void LoadingController::Awake() {
  GetSceneNameByIndex(SceneInde);
  ons = false;
  eng::Time::setTimeScale(1);
  GameManagers::SetPause(false);
  if (LoadingBar) LoadingBar->SetValueWithoutNotify(0);
  NotLoadAdText();
  DecideBanner();
  eng::Trace::Emit("loading", {{"state", "shown"}, {"target", SceneInde}});
  // While the bar fills, the target's pictures get ready (in a window).
  eng::ScenePictures::Prepare(SceneInde);
}

void LoadingController::Update() {
  if (!LoadingBar) return;
  eng::Slider& bar = *LoadingBar;
  if (bar.value() < 1) bar.setValue(bar.value() + eng::Time::deltaTime() * BarSpeed);
  // A full bar waits for the target's pictures still being made, the screen going on meanwhile
  // (a window on a busy machine), so the target's first frames do not wait for them instead.
  if (bar.value() == 1 && !ons && eng::ScenePictures::Ready()) {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideCustomBanner();
    GameManagers::SetPause(false);
    // A bad target would strand a child on a full bar: go home instead.
    int target = SceneInde;
    if (GetSceneNameByIndex(target).empty()) target = kFallbackScene;
    eng::Trace::Emit("loading", {{"state", "handover"}, {"target", target}});
    eng::SceneManager::LoadScene(target);
    ons = true;
  }
}

const eng::OpTable* LoadingController::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("NotLoadAdText", &LoadingController::NotLoadAdText)
        .Add("DecideBanner", &LoadingController::DecideBanner);
    return t;
  }();
  return &table;
}
