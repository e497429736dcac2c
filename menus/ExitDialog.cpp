/*
 * Slides a dialog into view on Escape, then either quits or slides it away again. Opening in
 * Update and closing in BtnNo are mirror images: both move the object, switch the main menu's
 * buttons and call Cover, so a change to one usually needs its counterpart in the other.
 */
#include "menus/ExitDialog.h"

#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunState.h"
#include "engine/tween/NamedTween.h"
#include "menus/MainMenu.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "toolkit/PreAction.h"

bool ExitDialog::exitcheck = true;
// The variable exists so that Keep runs during static initialisation; its value is not read.
[[maybe_unused]] static const bool kExitDialogKept =
    eng::RunState::Keep(ExitDialog::exitcheck, "ExitDialog::exitcheck");

namespace {
// Escape is ignored unless the stored "PolicyOff" equals this number exactly.
constexpr int kExitPolicyAccepted = 100;
}

// The flag is static and outlives any one dialog, so each new one turns it back on.
void ExitDialog::Awake() { exitcheck = true; }

void ExitDialog::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  // A paused screen (the privacy popup is up) keeps the dialog away too: its buttons would not
  // answer while paused, and the child could not leave it.
  if (eng::PlayerPrefs::GetInt("PolicyOff") != kExitPolicyAccepted || !exitcheck ||
      GameManagers::Pause)
    return;
  // Nothing records that the dialog is open; a second Escape repeats these steps and ends in the
  // same state.
  eng::NamedTween::MoveTo(gameObject(),
                          {.x = 0, .y = 0, .z = 0, .time = 0.3f, .ease = eng::NamedEase::OutQuad});
  MainMenu::SetMenuButtons(false);
  Cover(true);
}

// The veil and the covered group take opposite states, and either may be unset.
void ExitDialog::Cover(bool on) {
  if (eng::GameObject* veil = Veil.get()) veil->SetActive(on);
  if (eng::CanvasGroup* corner = Covered.get()) corner->interactable = !on;
}

void ExitDialog::BtnYes() {
  PreVibration::VibrationType(1);
  PreAction::Quit();
}

void ExitDialog::BtnNo() {
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
  // The dialog is moved aside and stays active, so Update can still hear the next Escape.
  eng::NamedTween::MoveTo(gameObject(),
                          {.x = 10, .y = 0, .z = 0, .time = 0.3f, .ease = eng::NamedEase::OutQuad});
  MainMenu::SetMenuButtons(true);
  Cover(false);
}

const eng::OpTable* ExitDialog::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("BtnYes", &ExitDialog::BtnYes).Add("BtnNo", &ExitDialog::BtnNo);
    return t;
  }();
  return &table;
}
