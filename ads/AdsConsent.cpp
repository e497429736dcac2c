/*
 * Decides from the stored "PolicyOff" value whether the panel closes itself or waits for the
 * accept button. For an accepted player, Awake starts the routine that clears the panel, while
 * Start wakes the menu and requests the banner. The accept button stores the value and does the
 * same work at once, so both paths end with the menu usable.
 */
#include "ads/AdsConsent.h"

#include "ads/MobAdsNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunState.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "menus/MainMenu.h"
#include "menus/ParentalGate.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"

bool AdsConsent::isFirstTime = true;
[[maybe_unused]] static const bool kAdsConsentKept =
    eng::RunState::Keep(AdsConsent::isFirstTime, "AdsConsent::isFirstTime");

namespace {
constexpr int kPolicyAccepted = 100;
constexpr float kFirstBannerDelay = 3;
bool Accepted() { return eng::PlayerPrefs::GetInt("PolicyOff") == kPolicyAccepted; }
}  // namespace

void AdsConsent::Awake() {
  if (Accepted()) StartCoroutine(Setting());
}

eng::Routine AdsConsent::Setting() {
  eng::Transform* t = transform();
  // Only the children go now; the panel object stays active while this routine waits out its
  // second.
  for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
  co_await eng::WaitForSeconds{1};
  gameObject()->SetActive(false);
}

void AdsConsent::Start() {
  if (!Accepted()) return;
  MainMenu::SetMenuButtons(true);
  if (isFirstTime) {
    isFirstTime = false;
    // The string matches the name under which Ops registers ShowBanner.
    Invoke("ShowBanner", kFirstBannerDelay);
  } else {
    ShowBanner();
  }
}

void AdsConsent::StartPolicyBtnClicked() {
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
  eng::PlayerPrefs::SetInt("PolicyOff", kPolicyAccepted);
  // Accepting counts as the first visit, so the next one gets its banner without the 3 s delay.
  isFirstTime = false;
  eng::PlayerPrefs::SetInt("ConsentSet", 1);
  gameObject()->SetActive(false);
  MainMenu::SetMenuButtons(true);
  auto menus = eng::World::Get().FindObjectsOfType<MainMenu>();
  if (!menus.empty()) menus.front()->CallBannerCustum();
}

void AdsConsent::VisitPolicy() {
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
  ParentalGate::OpenURL(PolicyURL);
}

void AdsConsent::ShowBanner() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowBanner();
}

const eng::OpTable* AdsConsent::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("StartPolicyBtnClicked", &AdsConsent::StartPolicyBtnClicked)
        .Add("VisitPolicy", &AdsConsent::VisitPolicy)
        .Add("ShowBanner", &AdsConsent::ShowBanner);
    return t;
  }();
  return &table;
}
