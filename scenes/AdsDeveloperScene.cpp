// A developer scene for the advertising pieces that no player screen carries: the stand-alone
// app-open advertisement. Reached with --scene AdsDeveloper.
#include "ads/AppOpenAdController.h"
#include "engine/core/GameObject.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"

namespace scenes {

void BuildAdsDeveloper() {
  eng::GameObject* canvas = kit::MakeCanvas("AdsDeveloperCanvas", 0);
  kit::AddLabel(canvas, "Title", "Ads developer scene", 64, {0.5f, 1}, {0, -60}, {1000, 90});

  auto* appOpen =
      eng::GameObject::Create("AppOpenAdController")->AddComponent<AppOpenAdController>();
  eng::GameObject* target = appOpen->gameObject();
  kit::AddButton(canvas, "ShowAppOpen", "ui/button_play.svg", {0.5f, 0.5f}, {-200, 0}, {200, 200},
                 target, "ShowAppOpenAd");
  kit::AddLabel(canvas, "ShowAppOpenLabel", "Show app-open ad", 36, {0.5f, 0.5f}, {-200, -140},
                {360, 50});
  kit::AddButton(canvas, "ReloadAppOpen", "ui/button_replay.svg", {0.5f, 0.5f}, {200, 0},
                 {160, 160}, target, "LoadAppOpenAd");
  kit::AddLabel(canvas, "ReloadAppOpenLabel", "Load again", 36, {0.5f, 0.5f}, {200, -140},
                {360, 50});
}

}  // namespace scenes
