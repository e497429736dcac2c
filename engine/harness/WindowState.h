// The desktop window's conventions as state, apart from SDL so that headless runs and tests
// have them too:
// - full screen on or off (F11, or the game's Screen::SetFullScreen when that changes), the
//   size the window has when it is neither full screen nor maximised, and whether the window
//   manager has it maximised; all are kept in the preferences ("window.fullScreen",
//   "window.width", "window.height", "window.maximised") and the next run starts with them;
// - the app is in the background while the window is minimised or has lost the keyboard
//   focus (another window is in front), as an app a phone has put away, and in the
//   foreground again when the focus comes back or the window is restored;
// - in full screen the mouse cursor hides after kCursorIdleSeconds without a movement.
// Changes are traced as kind "window" (event fullScreen, size, maximised, cursor); the runner
// traces the background and foreground as kind "app".
#pragma once

namespace eng {

class WindowState {
 public:
  static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
  static constexpr int kMinWidth = 480, kMinHeight = 270;
  static constexpr int kMaxSide = 16384;
  static constexpr double kCursorIdleSeconds = 3;

  // The stored state (the preferences must be open); a stored size out of range reads as the
  // default size.
  void Load();

  bool fullScreen() const { return fullScreen_; }
  // Traced and stored when it changes.
  void SetFullScreen(bool on);
  void ToggleFullScreen() { SetFullScreen(!fullScreen_); }

  int width() const { return width_; }
  int height() const { return height_; }
  // The player gave the window a new size while it is not full screen: traced and stored. A
  // size below the minimum is not stored.
  void SetWindowedSize(int width, int height);

  bool maximised() const { return maximised_; }
  // The window manager maximised the window (true) or gave it back its own size (false):
  // traced and stored when it changes. Full screen keeps the state it covers (the window
  // returns to it), and the restore that brings a minimised window back is no un-maximise.
  void SetMaximised(bool on);

  enum class Change { None, ToBackground, ToForeground };
  // The window was minimised (true) or restored (false); lost the focus (true) or got it
  // back (false). Returns how the app's background state changed.
  Change SetMinimised(bool minimised);
  Change SetFocusLost(bool lost);
  bool background() const { return minimised_ || focusLost_; }
  // Why the app is in the background: "minimised" or "focus".
  const char* reason() const { return minimised_ ? "minimised" : "focus"; }

  // The pointer moved at `now` (seconds of any steady clock).
  void PointerMoved(double now) { lastMove_ = now; }
  // Whether the cursor shows at `now`: always in a window, in full screen until
  // kCursorIdleSeconds pass without a movement.
  bool CursorShown(double now) const {
    return !fullScreen_ || now - lastMove_ < kCursorIdleSeconds;
  }

 private:
  Change Set(bool& flag, bool value);
  bool fullScreen_ = false, maximised_ = false;
  int width_ = kDefaultWidth, height_ = kDefaultHeight;
  bool minimised_ = false, focusLost_ = false;
  double lastMove_ = 0;
};

}  // namespace eng
