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
  eng::GameObject* bar = eng::UI::CreateObject("LoadingBar", canvas);
  kit::Rect(bar)->Anchor({0.5f, 0}, {0, 110});
  kit::Rect(bar)->SetSize({600, 60});
  auto* frame = bar->AddComponent<eng::Image>();
  frame->SetSprite("ui/bar_frame.svg");
  frame->raycastTarget = false;
  eng::GameObject* fillObj = eng::UI::CreateObject("Fill", bar);
  kit::Rect(fillObj)->Stretch();
  auto* fill = fillObj->AddComponent<eng::Image>();
  fill->SetSprite("ui/bar_fill.svg");
  fill->type = eng::Image::Type::Filled;
  fill->fillAmount = 0;
  fill->setColor(kit::kGrass);
  fill->raycastTarget = false;
  auto* slider = bar->AddComponent<eng::Slider>();
  slider->fill = fill;
  slider->interactable = false;
  auto* startUp = eng::GameObject::Create("StartUpSCreen")->AddComponent<StartUpSCreen>();
  startUp->Loadingactive = true;
  startUp->LoadingBar = slider;

  CreateAdsObjects();
  CreateAnalyticsObjects();
}

}  // namespace scenes
