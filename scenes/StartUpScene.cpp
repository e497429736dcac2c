// kStartUp: the app opens here; the services are created, then the main menu follows.
#include "ads/MobAdsNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "scenes/AnalyticsObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"
#include "shell/StartUpHandOver.h"

namespace scenes {

void BuildStartUp() {
  eng::GameObject* canvas = kit::MakeCanvas("StartUpCanvas", 0, "backgrounds/loading.svg");
  kit::AddImage(canvas, "Logo", "ui/logo.svg", {0.5f, 0.5f}, {0, 20}, {640, 400});

  auto* ads = eng::GameObject::Create("MobAdsNetwork")->AddComponent<MobAdsNetwork>();
  ads->PackageName = eng::Application::identifier();
  CreateAnalyticsObjects();

  auto* handOver = eng::GameObject::Create("StartUpHandOver")->AddComponent<StartUpHandOver>();
  handOver->Delay = 6;
  handOver->SceneName = "MainMenu";
}

}  // namespace scenes
