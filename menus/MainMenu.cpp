/*
 * Drives the sprite menu with named tweens and keeps its buttons in step with the privacy check
 * panel. Start prepares the screen and the music, then begins the entrance, where the title's
 * tween calls BtnsM by name to bring in the play button. Opening the panel also clears
 * ExitDialog's static exitcheck flag, and okBtn restores it, so the two methods have to stay
 * mirror images.
 */
#include "menus/MainMenu.h"

#include "ads/MobAdsNetwork.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Controls.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/tween/NamedTween.h"
#include "menus/ExitDialog.h"
#include "scenes/GameScenes.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "toolkit/PreAction.h"

namespace {
constexpr float kBannerDelay = 3;
constexpr const char* kMenuButtons[] = {"privacybtn", "Play", "DuelNow"};
}  // namespace

void MainMenu::SetMenuButtons(bool on) {
  for (const char* name : kMenuButtons) {
    eng::GameObject* o = eng::GameObject::Find(name);
    if (!o) continue;
    // Only components that are also a Control are switched; the object stays active and its other
    // components keep their state. A name that is not in the scene is skipped.
    for (eng::Component* c : o->GetComponents<eng::Component>())
      if (dynamic_cast<eng::Control*>(c)) c->setEnabled(on);
  }
}

void MainMenu::Start() {
  eng::Screen::SetFullScreen(false);
  eng::Screen::SetMultiTouch(false);
  eng::Screen::SetNeverSleep(true);
  if (eng::GameObject* bg = eng::GameObject::Find("BgSound")) {
    // A copy of the kept-alive music is switched off before it goes: only a live source plays.
    auto* source = bg->GetComponent<eng::AudioSource>();
    // A source that is already playing is left alone, so the music is not started over on a return
    // to the menu.
    if (source && source->isActiveAndEnabled() && !source->isPlaying()) source->Play();
  }
  StartMenuObjects();
}

void MainMenu::Update() { eng::Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft); }

void MainMenu::StartMenuObjects() {
  eng::GameObject* title = eng::GameObject::Find("Title");
  if (!title) return;
  eng::NamedTween::MoveTo(title, {.x = 0.41f,
                                  .y = 0.17f,
                                  .time = 0.5f,
                                  .delay = 0.5f,
                                  .ease = eng::NamedEase::OutElastic,
                                  .oncomplete = "BtnsM",
                                  .oncompletetarget = gameObject()});
}

void MainMenu::BtnsM() {
  eng::GameObject* play = eng::GameObject::Find("Play");
  if (!play) return;
  // There is no oncomplete here: the entrance ends with this tween.
  eng::NamedTween::MoveTo(
      play,
      {.x = -2.17f, .y = -2.32f, .time = 1, .delay = 0.1f, .ease = eng::NamedEase::OutElastic});
}

// Invoke finds its target by name, so ShowBannerCustum has to stay registered in Ops under this
// spelling.
void MainMenu::CallBannerCustum() { Invoke("ShowBannerCustum", kBannerDelay); }

void MainMenu::ShowBannerCustum() {
  // The ad manager is looked up when the delay ends, not when the banner is requested; without one
  // nothing is shown.
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowBanner();
}

void MainMenu::Play() {
  PreSounds::Play(1);
  PreVibration::VibrationType(1);
  // Pause and time scale are global, and the privacy popup in MainMenus sets them to true and 0.
  // Both are put back before the load so that the duel does not begin frozen.
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  PreAction::LoadScene(scenes::kSlapDuel);
}

void MainMenu::privacyBtn() {
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
  if (privacyBtnCheck) privacyBtnCheck->SetActive(true);
  SetMenuButtons(false);
  // The flag is static, so this needs no reference to the dialog.
  ExitDialog::exitcheck = false;
}

void MainMenu::okBtn() {
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
  if (privacyBtnCheck) privacyBtnCheck->SetActive(false);
  SetMenuButtons(true);
  ExitDialog::exitcheck = true;
}

const eng::OpTable* MainMenu::Ops() const {
  static const eng::OpTable table = [] {
    using M = MainMenu;
    eng::OpTable t;
    t.Add("StartMenuObjects", &M::StartMenuObjects)
        .Add("BtnsM", &M::BtnsM)
        .Add("CallBannerCustum", &M::CallBannerCustum)
        .Add("ShowBannerCustum", &M::ShowBannerCustum)
        .Add("Play", &M::Play)
        .Add("privacyBtn", &M::privacyBtn)
        .Add("okBtn", &M::okBtn);
    return t;
  }();
  return &table;
}
