// kStartUp: the app opens here; the services are created, and the ad manager hands over to
// the main menu.
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "menus/StartUpSCreen.h"
#include "scenes/AdsObjects.h"
#include "scenes/AnalyticsObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"

namespace scenes {

void BuildStartUp() {
  eng::GameObject* canvas = kit::MakeCanvas("StartUpCanvas", 0, "backgrounds/loading.svg");
  kit::AddImage(canvas, "Logo", "ui/logo.svg", {0.5f, 0.5f}, {0, 60}, {640, 400});

  // The start-up screen's own settings and its bar (full after 5 s at 0.2 a second).
  eng::Slider* slider = kit::AddLoadingBar(canvas, {0.5f, 0}, {0, 110});
  auto* startUp = eng::GameObject::Create("StartUpSCreen")->AddComponent<StartUpSCreen>();
  startUp->Loadingactive = true;
  startUp->LoadingBar = slider;

  kit::AddKeyFocus(0);  // the consent popups, should they ask

  CreateAdsObjects();
  CreateAnalyticsObjects();
}

}  // namespace scenes
