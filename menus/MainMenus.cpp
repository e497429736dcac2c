/*
 * Handles the menu's interface buttons and the privacy popup. OpenPrivacy freezes game time, sets
 * the pause flag and pauses the audio listener before it fades and slides the popup in; AcceptUs
 * releases all three and plays the animation backwards. Because time stands still in between, the
 * tweens are set to run regardless of the time scale. Links that leave the game go through
 * ParentalGate.
 */
#include "menus/MainMenus.h"

#include "ads/MobAdsNetwork.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Permissions.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/ParentalGate.h"
#include "shell/GameManagers.h"
#include "shell/PreVibration.h"

namespace {
constexpr float kMenuFadeTime = 0.3f, kSlideTime = 0.2f;
constexpr float kDimAlpha = 0.5f, kPanelOutY = 2000;

// Returns null for a missing popup, one without children, or a first child without a
// RectTransform; SlideY accepts that null and does nothing.
eng::RectTransform* SlidingPanel(eng::GameObject* popup) {
  if (!popup || popup->transform()->childCount() == 0) return nullptr;
  return dynamic_cast<eng::RectTransform*>(popup->transform()->GetChild(0));
}

void SlideY(eng::RectTransform* rect, float y) {
  if (!rect) return;
  eng::Tween::To(
      rect, [rect] { return rect->anchoredPosition().y; },
      [rect](float v) {
        // Reads x afresh at each step, so only the height is animated and a change of x during the
        // slide is kept.
        rect->setAnchoredPosition({rect->anchoredPosition().x, v});
      },
      y, kSlideTime)
      .SetUpdate(true);
}
}  // namespace

void MainMenus::Awake() {
  auto* source = eng::GameObject::Create("NormalSound")->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  source->loop = false;
  if (NormalSoundClip) source->clip = NormalSoundClip;
  NormalSound = source;
}

void MainMenus::Start() {
  // Written only when absent, so a value stored earlier survives.
  if (!eng::PlayerPrefs::HasKey("Tut")) eng::PlayerPrefs::SetInt("Tut", 0);
  using P = eng::Permissions;
  const bool write = P::HasUserAuthorizedPermission(P::kExternalStorageWrite);
  const bool read = P::HasUserAuthorizedPermission(P::kExternalStorageRead);
  if (write && read) return;
  eng::Debug::Log("no give premmsion");
  // Only what is missing is requested: with write granted and read refused, a single request for
  // read goes out.
  if (!write) P::RequestUserPermission(P::kExternalStorageWrite);
  if (!read) P::RequestUserPermission(P::kExternalStorageRead);
}

void MainMenus::Click() {
  if (NormalSound) NormalSound->Play();
}

void MainMenus::VisitUs() {
  PreVibration::VibrationType(1);
  Click();
  ParentalGate::OpenURL(PrivacyURL);
}

void MainMenus::OpenPrivacy() {
  PreVibration::VibrationType(1);
  eng::Time::setTimeScale(0);
  GameManagers::SetPause(true);
  Click();
  eng::AudioListener::setPause(true);
  // With the setting "on" the click source ignores the listener's pause and volume and can still
  // be heard while the popup is up; with any other value both flags are cleared and it obeys the
  // listener again.
  const bool on = eng::PlayerPrefs::GetString("SoundVoul") == "on";
  if (NormalSound) {
    NormalSound->ignoreListenerVolume = on;
    NormalSound->ignoreListenerPause = on;
  }
  if (!Privacy_POpUp) return;
  Privacy_POpUp->SetActive(true);
  if (auto* image = Privacy_POpUp->GetComponent<eng::Image>())
    eng::Tween::Fade(image, kDimAlpha, kMenuFadeTime).SetUpdate(true);
  SlideY(SlidingPanel(Privacy_POpUp.get()), 0);
}

void MainMenus::AcceptUs() {
  PreVibration::VibrationType(1);
  // The listener is released before Click, so the closing click does not depend on the ignore
  // flags.
  eng::AudioListener::setPause(false);
  Click();
  eng::Time::setTimeScale(1);
  GameManagers::SetPause(false);
  if (!Privacy_POpUp) return;
  // The popup is switched off only when the fade ends. The fade takes 0.3 s and the slide 0.2 s,
  // so the panel has finished moving out by then. The callback holds a Ref because the popup may
  // be destroyed during the fade.
  eng::Ref<eng::GameObject> popup = Privacy_POpUp;
  if (auto* image = Privacy_POpUp->GetComponent<eng::Image>())
    eng::Tween::Fade(image, 0, kMenuFadeTime).SetUpdate(true).OnComplete([popup] {
      if (popup) popup->SetActive(false);
    });
  else
    Privacy_POpUp->SetActive(false);
  SlideY(SlidingPanel(Privacy_POpUp.get()), kPanelOutY);
}

void MainMenus::RateUS() {
  PreVibration::VibrationType(1);
  Click();
  // The store page is a way out of the game: a grown-up opens it.
  ParentalGate::Ask([] {
    // Looked up once the gate has been passed, since the manager could have changed while the
    // question was open.
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->RateUs();
  });
}

const eng::OpTable* MainMenus::Ops() const {
  static const eng::OpTable table = [] {
    using M = MainMenus;
    eng::OpTable t;
    t.Add("VisitUs", &M::VisitUs)
        .Add("OpenPrivacy", &M::OpenPrivacy)
        .Add("AcceptUs", &M::AcceptUs)
        .Add("RateUS", &M::RateUS);
    return t;
  }();
  return &table;
}
