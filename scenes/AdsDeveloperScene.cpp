// A developer scene for the advertising pieces that no player screen carries: the stand-alone
// app-open advertisement and the connection-check popup. Reached with --scene AdsDeveloper.
#include "ads/AppOpenAdController.h"
#include "ads/network_control.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"

namespace scenes {

void BuildAdsDeveloper() {
  eng::GameObject* canvas = kit::MakeCanvas("AdsDeveloperCanvas", 0);
  kit::AddLabel(canvas, "Title", "Ads developer scene", 64, {0.5f, 1}, {0, -60}, {1000, 90});

  auto* appOpen =
      eng::GameObject::Create("AppOpenAdController")->AddComponent<AppOpenAdController>();
  eng::GameObject* target = appOpen->gameObject();
  kit::AddButton(canvas, "ShowAppOpen", "ui/button_play.svg", {0.5f, 0.5f}, {-360, 0}, {200, 200},
                 target, "ShowAppOpenAd");
  kit::AddLabel(canvas, "ShowAppOpenLabel", "Show app-open ad", 36, {0.5f, 0.5f}, {-360, -140},
                {360, 50});
  kit::AddButton(canvas, "ReloadAppOpen", "ui/button_replay.svg", {0.5f, 0.5f}, {0, 0}, {160, 160},
                 target, "LoadAppOpenAd");
  kit::AddLabel(canvas, "ReloadAppOpenLabel", "Load again", 36, {0.5f, 0.5f}, {0, -140}, {360, 50});

  // The connection check: stops game time and fills its bar for 5 s of real time.
  eng::GameObject* popups = eng::UI::CreateCanvas("PopupCanvas", 10)->gameObject();
  kit::Popup p =
      kit::AddPopup(popups, "Loading_PopUp", "Checking the connection", {820, 420}, nullptr, "");
  eng::Slider* slider = kit::AddLoadingBar(p.panel, {0.5f, 0.5f}, {0, -40});

  eng::GameObject* check = eng::GameObject::Create("NetworkControl");
  auto* control = check->AddComponent<network_control>();
  control->loading_popup = p.root;
  control->loading_bar = slider;
  check->SetActive(false);
  kit::AddButton(canvas, "CheckNetwork", "ui/button_next.svg", {0.5f, 0.5f}, {360, 0}, {160, 160},
                 check, "Open");
  kit::AddLabel(canvas, "CheckNetworkLabel", "Check the network", 36, {0.5f, 0.5f}, {360, -140},
                {360, 50});
}

}  // namespace scenes
