// The scene flow: how one screen hands over to another. A request through the loading screen
// records its target in LoadingController::SceneInde here and nowhere else, then loads the
// loading screen, which loads the target once its bar is full. It is also the shell's side of
// PreAction's popup, pause, loading-screen and music operations (toolkit/PreActionFlow.h), which
// it installs before main() runs.
#pragma once

class SceneFlow {
 public:
  // Records target as the loading screen's target and loads the loading screen at the end of
  // this frame. The pause flag and the time scale are the caller's to set first.
  static void LoadThroughLoading(int target);
  // Loads build index target at the end of this frame, replacing the current scene.
  static void LoadDirect(int target);
};
