// What PreAction's popup, pause, scene and music operations hand over to: the game shell's
// scene flow (shell/SceneFlow.cpp) installs itself before main() runs, so the toolkit needs
// nothing of the shell. Without one those operations do nothing (Open and Close log a warning).
#pragma once

namespace eng {
class GameObject;
}  // namespace eng

class PreActionFlow {
 public:
  virtual ~PreActionFlow() = default;
  // Shows the popup, raises the pause flag and stops time, unless an Open-popup is already up.
  virtual void Open(eng::GameObject* popup) = 0;
  // Hides the popup, clears the pause and popup flags, time scale 1.
  virtual void Close(eng::GameObject* popup) = 0;
  // The game-wide pause flag.
  virtual void SetPause(bool on) = 0;
  virtual bool Paused() const = 0;
  // Records target as the loading screen's target and loads the loading screen.
  virtual void LoadThroughLoading(int target) = 0;
  // Cross-fades the background music to alternative track ClipNo, once per track per run.
  virtual void SwitchMusic(int ClipNo) = 0;
  // A tap's answer: numbered sound `sound` and haptic preset `haptic` (1 light), obeying the
  // sound and vibration settings.
  virtual void Feedback(int sound, int haptic) = 0;
};
