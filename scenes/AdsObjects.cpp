#include "scenes/AdsObjects.h"

#include "ads/InternetMonitor.h"
#include "ads/MobAdsNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "scenes/SceneKit.h"
#include "sdk/ads/ConsentController.h"

namespace scenes {

using eng::GameObject;

namespace {
constexpr int kCoverOrder = 500;    // above every screen's canvases, below the ads themselves
constexpr int kMonitorOrder = 400;  // above the screens, below the cover and the ads

// A cream card on a 50 % veil.
GameObject* AdCard(GameObject* root, eng::Vector2 size) {
  GameObject* veilObj = eng::UI::CreateObject("Veil", root);
  kit::Rect(veilObj)->Stretch();
  veilObj->AddComponent<eng::Image>()->setColor({0, 0, 0, 0.5f});
  eng::Image* panel = kit::AddImage(root, "Panel", "", {0.5f, 0.5f}, {0, 0}, size);
  panel->setColor(kit::kCream);
  panel->cornerRadius = 48;
  panel->outlineWidth = 6;
  panel->shadowOffset = {0, -10};
  return panel->gameObject();
}
}  // namespace

void CreateAdsObjects() {
  auto* consent = GameObject::Create("ConsentController")->AddComponent<sdk::ConsentController>();

  GameObject* cover = eng::UI::CreateCanvas("AdScreen", kCoverOrder)->gameObject();
  GameObject* card = AdCard(cover, {760, 440});
  kit::AddImage(card, "AdBadge", "ui/ad_badge.svg", {0.5f, 1}, {0, -40}, {180, 180});
  eng::Text* title =
      kit::AddLabel(card, "AdComing", "Ad coming", 80, {0.5f, 0.5f}, {0, -50}, {700, 100});
  title->setColor(kit::kYellow);
  title->outlineWidth = 6;
  kit::AddLabel(card, "BackSoon", "Back to play in a moment!", 40, {0.5f, 0}, {0, 40}, {700, 60});
  cover->SetActive(false);

  auto* ads = GameObject::Create("MobAdsNetwork")->AddComponent<MobAdsNetwork>();
  ads->PackageName = eng::Application::identifier();
  ads->_consentController = consent;
  ads->adScreen = cover;
}

void AddInternetMonitor() {
  GameObject* root = eng::UI::CreateCanvas("InternetMonitor", kMonitorOrder)->gameObject();
  auto* monitor = root->AddComponent<InternetMonitor>();
  GameObject* popup = eng::UI::CreateObject("NoInternet_PopUp", root);
  kit::Rect(popup)->Stretch();
  // The card keeps to the lower half of the screen, clear of every banner the ad manager
  // anchors at the top (the medium rectangle stands there on a first launch's main menu):
  // the picture and the words in one row, the retry button under them.
  GameObject* card = AdCard(popup, {820, 320});
  kit::Rect(card)->Anchor({0.5f, 0}, {0, 10});
  kit::AddImage(card, "NoWifi", "ui/no_wifi.svg", {0.5f, 1}, {-230, -20}, {140, 140});
  kit::AddLabel(card, "NoInternetText", "No internet", 64, {0.5f, 1}, {70, -40}, {460, 90})
      ->setColor(kit::kYellow);
  eng::Button* tryAgain = kit::AddButton(card, "TryAgain", "ui/button_replay.svg", {0.5f, 0},
                                         {0, 22}, {130, 130}, nullptr, "");
  eng::Button* close = kit::AddButton(card, "CloseNoInternet", "ui/button_close.svg", {1, 1},
                                      {-20, -20}, {100, 100}, nullptr, "");
  popup->SetActive(false);
  monitor->noInternetPopup = popup;
  monitor->TryAgain = tryAgain;
  monitor->CloseBtn = close;
}

}  // namespace scenes
