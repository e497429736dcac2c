/*
 * Awake does the one-time set-up and starts preparing the main menu's pictures; Update then only
 * moves the loading bar, which follows elapsed time and not real loading progress.
 */
#include "menus/StartUpSCreen.h"

#include "engine/core/Permissions.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/ScenePictures.h"
#include "scenes/GameScenes.h"

void StartUpSCreen::Awake() {
  RequestStoragePermission();
  if (NeverSleep) eng::Screen::SetNeverSleep(true);
  eng::Screen::SetMultiTouch(MultiTouch);
  eng::Screen::SetTargetFrameRate(TargetFps);
  if (Loadingactive && LoadingBar) LoadingBar->SetValueWithoutNotify(0);
  // The start-up screen always leads to the main menu: its pictures get ready meanwhile (in a
  // window).
  eng::ScenePictures::Prepare(scenes::kMainMenu);
}

void StartUpSCreen::RequestStoragePermission() {
  using P = eng::Permissions;
  if (!P::HasUserAuthorizedPermission(P::kReadMediaImages))
    P::RequestUserPermission(P::kReadMediaImages);
  if (!P::HasUserAuthorizedPermission(P::kExternalStorageWrite))
    P::RequestUserPermission(P::kExternalStorageWrite);
}

void StartUpSCreen::Update() {
  if (!Loadingactive || !LoadingBar || LoadingBar->value() >= 1) return;
  // At the default BarSpeed of 0.2 an empty bar takes about 5 seconds of game time to reach 1,
  // where the check above stops it.
  LoadingBar->SetValueWithoutNotify(LoadingBar->value() + eng::Time::deltaTime() * BarSpeed);
}
