/*
 * Start picks Active or UnActive from the stored key; each sets the pause flag and the popup
 * together.
 */
#include "menus/TutorialSet.h"

#include "engine/core/Prefs.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"

void TutorialSet::Start() {
  // Only a missing key is set to 1, so a stored 0 keeps the popup closed.
  if (!eng::PlayerPrefs::HasKey(playerprefString)) eng::PlayerPrefs::SetInt(playerprefString, 1);
  if (eng::PlayerPrefs::GetInt(playerprefString) == 1)
    Active();
  else
    UnActive();
}

void TutorialSet::Active() {
  GameManagers::SetPause(true);
  if (Popup) Popup->SetActive(true);
}

void TutorialSet::UnActive() {
  PreSounds::Play(7);
  PreVibration::VibrationType(1);
  eng::PlayerPrefs::SetInt(playerprefString, 0);
  GameManagers::SetPause(false);
  if (Popup) Popup->SetActive(false);
}

const eng::OpTable* TutorialSet::Ops() const {
  // Built once and shared by all instances, so the returned pointer stays valid.
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("Active", &TutorialSet::Active).Add("UnActive", &TutorialSet::UnActive);
    return t;
  }();
  return &table;
}
