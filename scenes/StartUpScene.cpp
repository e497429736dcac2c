// kStartUp: the app opens here; the services are created, and the ad manager hands over to
// the main menu.
#include "engine/core/GameObject.h"
#include "scenes/AdsObjects.h"
#include "scenes/AnalyticsObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"

namespace scenes {

void BuildStartUp() {
  eng::GameObject* canvas = kit::MakeCanvas("StartUpCanvas", 0, "backgrounds/loading.svg");
  kit::AddImage(canvas, "Logo", "ui/logo.svg", {0.5f, 0.5f}, {0, 20}, {640, 400});

  CreateAdsObjects();
  CreateAnalyticsObjects();
}

}  // namespace scenes
