// PreAction's scene, pause, popup and timed operations: the one way screens hand over.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "shell/GameManagers.h"
#include "shell/SceneFlow.h"
#include "toolkit/PreAction.h"

// While a popup is marked open, a second call returns before it shows or pauses anything. Without
// a manager the popup still opens, but nothing records it, so a repeated call is not held back.
void PreAction::Open(eng::GameObject* popup) {
  GameManagers* gm = GameManagers::instacne.get();
  if (gm && gm->Is_any_Popup_Open) return;
  if (!gm) eng::Debug::LogWarning("PreAction.Open: no GameManagers in this scene");
  if (popup) popup->SetActive(true);
  GameManagers::SetPause(true);
  if (gm) gm->Is_any_Popup_Open = true;
  eng::Time::setTimeScale(0);
}

// Sets the time scale to 1 whatever it was before Open.
void PreAction::Close(eng::GameObject* popup) {
  if (popup) popup->SetActive(false);
  GameManagers::SetPause(false);
  if (GameManagers* gm = GameManagers::instacne.get()) gm->Is_any_Popup_Open = false;
  eng::Time::setTimeScale(1);
}

// Waits in real time, so it still finishes while Open holds the time scale at 0. The action is a
// by-value parameter, so the routine keeps its own copy across the wait.
eng::Routine PreAction::CoroutineInvokeMathod(float time, Action AfterWait) {
  co_await eng::WaitForSecondsRealtime{time};
  if (AfterWait) AfterWait();
}

// This wait follows game time, so it stands still while the time scale is 0; CoroutineRealTime
// does not.
eng::Routine PreAction::CoroutineNoRealTime(float time, Action BeforeWait, Action AfterWait) {
  if (BeforeWait) BeforeWait();
  co_await eng::WaitForSeconds{time};
  if (AfterWait) AfterWait();
}

eng::Routine PreAction::CoroutineRealTime(float time, Action BeforeWait, Action AfterWait) {
  if (BeforeWait) BeforeWait();
  co_await eng::WaitForSecondsRealtime{time};
  if (AfterWait) AfterWait();
}

eng::Routine PreAction::LoadSceneWithLoading(int SceneNo, float time) {
  co_await eng::WaitForSecondsRealtime{time};
  // Cleared after the wait, so the game stays paused until the handover. LoadingController::Awake
  // then resets the time scale.
  GameManagers::SetPause(false);
  SceneFlow::LoadThroughLoading(SceneNo);
}

eng::Routine PreAction::LoadScenenoLoading(int SceneNo, float time) {
  co_await eng::WaitForSecondsRealtime{time};
  GameManagers::SetPause(false);
  SceneFlow::LoadDirect(SceneNo);
}

void PreAction::LoadScene(int i) { SceneFlow::LoadDirect(i); }

void PreAction::Quit() { eng::Application::Quit(); }

// These two change only the time scale, and Pause and Resume only the flag; Open and Close change
// both.
void PreAction::TimePause() { eng::Time::setTimeScale(0); }
void PreAction::TimeResume() { eng::Time::setTimeScale(1); }
void PreAction::Pause() { GameManagers::SetPause(true); }
void PreAction::Resume() { GameManagers::SetPause(false); }
bool PreAction::GameIsPause() { return GameManagers::Pause; }

bool PreAction::CheckNetWork() {
  return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}
