// kStartUp: the app opens here; the services are created, and the ad manager hands over to
// the main menu.
#include "ads/MobAdsNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "scenes/AnalyticsObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"
#include "sdk/ads/ConsentController.h"

namespace scenes {

void BuildStartUp() {
  eng::GameObject* canvas = kit::MakeCanvas("StartUpCanvas", 0, "backgrounds/loading.svg");
  kit::AddImage(canvas, "Logo", "ui/logo.svg", {0.5f, 0.5f}, {0, 20}, {640, 400});

  auto* consent =
      eng::GameObject::Create("ConsentController")->AddComponent<sdk::ConsentController>();
  auto* ads = eng::GameObject::Create("MobAdsNetwork")->AddComponent<MobAdsNetwork>();
  ads->PackageName = eng::Application::identifier();
  ads->_consentController = consent;
  CreateAnalyticsObjects();
}

}  // namespace scenes
