// A developer scene for the advertising pieces that no player screen carries: the stand-alone
// app-open advertisement, the connection-check popup, the one-time consent panel with its
// privacy panel (ConcentAndPolicy) and the stand-alone consent requester (GDPRScript). Reached
// with --scene AdsDeveloper; the home button goes back to the main menu.
#include "ads/AppOpenAdController.h"
#include "ads/ConcentAndPolicy.h"
#include "ads/GDPRScript.h"
#include "ads/network_control.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "shell/UIController.h"

namespace scenes {

namespace {

// The consent panel: a card along the bottom, under the labels of the tools above it, so it
// may wait at start until a developer answers it. (Offsets are from the anchor, which is also
// the element's pivot.)
eng::GameObject* BuildConsentCard(eng::GameObject* canvas, eng::GameObject* target) {
  eng::Image* card = kit::AddImage(canvas, "ConsentPanel", "", {0.5f, 0}, {-230, 20}, {700, 170});
  card->setColor(kit::kCream);
  card->cornerRadius = 32;
  card->outlineWidth = 6;
  eng::GameObject* c = card->gameObject();
  eng::Text* ask = kit::AddLabel(c, "ConsentText", "May the ads partners use this device's data?",
                                 30, {0, 0.5f}, {24, 0}, {390, 150}, kit::kInk);
  ask->outlineWidth = 0;
  kit::AddButton(c, "Accept", "ui/button_yes.svg", {1, 0.5f}, {-150, 0}, {120, 120}, target,
                 "Accept");
  kit::AddButton(c, "Decline", "ui/button_no.svg", {1, 0.5f}, {-30, 0}, {100, 100}, target,
                 "Decline");
  return c;
}

}  // namespace

void BuildAdsDeveloper() {
  UIController* hub = kit::AddHub(/*useButtons=*/false, /*showBanner=*/false);
  kit::AddSoundManager();
  eng::GameObject* canvas = kit::MakeCanvas("AdsDeveloperCanvas", 0);
  kit::AddHomeButton(canvas, hub);
  kit::AddLabel(canvas, "Title", "Ads developer scene", 64, {0.5f, 1}, {0, -60}, {1000, 90});

  auto* appOpen =
      eng::GameObject::Create("AppOpenAdController")->AddComponent<AppOpenAdController>();
  eng::GameObject* target = appOpen->gameObject();
  kit::AddButton(canvas, "ShowAppOpen", "ui/button_play.svg", {0.5f, 0.5f}, {-360, 60}, {200, 200},
                 target, "ShowAppOpenAd");
  kit::AddLabel(canvas, "ShowAppOpenLabel", "Show app-open ad", 36, {0.5f, 0.5f}, {-360, -80},
                {360, 50});
  kit::AddButton(canvas, "ReloadAppOpen", "ui/button_replay.svg", {0.5f, 0.5f}, {0, 60}, {160, 160},
                 target, "LoadAppOpenAd");
  kit::AddLabel(canvas, "ReloadAppOpenLabel", "Load again", 36, {0.5f, 0.5f}, {0, -80}, {360, 50});

  // The connection check: stops game time and fills its bar for 5 s of real time.
  eng::GameObject* popups = eng::UI::CreateCanvas("PopupCanvas", 10)->gameObject();
  // The back key answers here as on every screen with the hub.
  kit::AddExitPopup(popups, hub);
  kit::Popup p =
      kit::AddPopup(popups, "Loading_PopUp", "Checking the connection", {820, 420}, nullptr, "");
  eng::Slider* slider = kit::AddLoadingBar(p.panel, {0.5f, 0.5f}, {0, -40});

  eng::GameObject* check = eng::GameObject::Create("NetworkControl");
  auto* control = check->AddComponent<network_control>();
  control->loading_popup = p.root;
  control->loading_bar = slider;
  check->SetActive(false);
  kit::AddButton(canvas, "CheckNetwork", "ui/button_next.svg", {0.5f, 0.5f}, {360, 60}, {160, 160},
                 check, "Open");
  kit::AddLabel(canvas, "CheckNetworkLabel", "Check the network", 36, {0.5f, 0.5f}, {360, -80},
                {360, 50});

  // The consent pieces. The panel shows at start until it is answered once; the privacy panel
  // opens from its button.
  auto* consent = eng::GameObject::Create("ConcentAndPolicy")->AddComponent<ConcentAndPolicy>();
  eng::GameObject* c = consent->gameObject();
  consent->consentPanel = BuildConsentCard(canvas, c);
  kit::Popup privacy =
      kit::AddPopup(popups, "PrivacyPanel", "Privacy", {820, 420}, c, "PrivacyOkay");
  eng::Text* promise =
      kit::AddLabel(privacy.panel, "PrivacyText",
                    "We keep no names and no pictures of your child.\nGames may show ads.", 34,
                    {0.5f, 0.5f}, {0, 0}, {740, 160}, kit::kInk);
  promise->outlineWidth = 0;
  kit::AddButton(privacy.panel, "PrivacyOkay", "ui/button_yes.svg", {0.5f, 0}, {0, 30}, {120, 120},
                 c, "PrivacyOkay");
  consent->privacyPanel = privacy.root;
  kit::AddButton(canvas, "ShowPrivacy", "ui/button_privacy.svg", {0.5f, 0}, {250, 64}, {120, 120},
                 c, "ShowPrivacy");
  kit::AddLabel(canvas, "ShowPrivacyLabel", "Privacy", 30, {0.5f, 0}, {250, 14}, {300, 44});

  // The consent request runs at start. Without the debug geography the service's own settings
  // decide (`consent.required` shows the form); a forced form on every fresh data directory
  // would cover the scene's other tools.
  auto* gdpr = eng::GameObject::Create("GDPRScript")->AddComponent<GDPRScript>();
  gdpr->useDebugSettings = false;
  kit::AddButton(canvas, "RequestConsent", "ui/button_replay.svg", {0.5f, 0}, {460, 64}, {120, 120},
                 gdpr->gameObject(), "RequestConsent");
  kit::AddLabel(canvas, "RequestConsentLabel", "Ask for consent", 30, {0.5f, 0}, {460, 14},
                {300, 44});
}

}  // namespace scenes
