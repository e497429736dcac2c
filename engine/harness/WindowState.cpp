/*
 * Holds the window's state in memory, writing changes of mode and size to the preferences and the
 * trace. Load fills the fields directly, so reading stored state traces nothing. Minimised and
 * focus-lost are separate flags that are not stored; together they decide the background state,
 * and callers get only its transitions.
 */
#include "engine/harness/WindowState.h"

#include "engine/core/Prefs.h"
#include "engine/core/Trace.h"

namespace eng {
namespace {
constexpr const char* kFullScreenKey = "window.fullScreen";
constexpr const char* kWidthKey = "window.width";
constexpr const char* kHeightKey = "window.height";
constexpr const char* kMaximisedKey = "window.maximised";
}  // namespace

void WindowState::Load() {
  fullScreen_ = PlayerPrefs::GetInt(kFullScreenKey, 0) != 0;
  maximised_ = PlayerPrefs::GetInt(kMaximisedKey, 0) != 0;
  const int w = PlayerPrefs::GetInt(kWidthKey, kDefaultWidth);
  const int h = PlayerPrefs::GetInt(kHeightKey, kDefaultHeight);
  // Width and height stand or fall together: a stored 1600x100 gives 1280x720, not 1600x720.
  const bool usable = w >= kMinWidth && h >= kMinHeight && w <= kMaxSide && h <= kMaxSide;
  width_ = usable ? w : kDefaultWidth;
  height_ = usable ? h : kDefaultHeight;
}

void WindowState::SetFullScreen(bool on) {
  if (on == fullScreen_) return;
  fullScreen_ = on;
  PlayerPrefs::SetInt(kFullScreenKey, on ? 1 : 0);
  Trace::Emit("window", {{"event", "fullScreen"}, {"value", on}});
}

void WindowState::SetWindowedSize(int width, int height) {
  if (width == width_ && height == height_) return;
  if (width < kMinWidth || height < kMinHeight || width > kMaxSide || height > kMaxSide) return;
  width_ = width;
  height_ = height;
  PlayerPrefs::SetInt(kWidthKey, width);
  PlayerPrefs::SetInt(kHeightKey, height);
  Trace::Emit("window", {{"event", "size"}, {"width", width}, {"height", height}});
}

void WindowState::SetMaximised(bool on) {
  // While minimised only the change to false is ignored, so a maximise reported then is still
  // stored.
  if (on == maximised_ || fullScreen_ || (minimised_ && !on)) return;
  maximised_ = on;
  PlayerPrefs::SetInt(kMaximisedKey, on ? 1 : 0);
  Trace::Emit("window", {{"event", "maximised"}, {"value", on}});
}

// `flag` is one of the two fields background() reads, hence the comparison around the assignment.
// Losing the focus when already minimised returns None, as the app was in the background before.
WindowState::Change WindowState::Set(bool& flag, bool value) {
  const bool was = background();
  flag = value;
  if (was == background()) return Change::None;
  return was ? Change::ToForeground : Change::ToBackground;
}

WindowState::Change WindowState::SetMinimised(bool minimised) {
  // Restoring the window is a way back by itself: without a window manager that hands the
  // focus to a restored window, the focus it lost on the way down would keep it paused.
  if (!minimised && minimised_) {
    const bool was = background();
    // Both flags are cleared, so a later report that the focus came back returns None instead of a
    // second ToForeground.
    minimised_ = focusLost_ = false;
    return was ? Change::ToForeground : Change::None;
  }
  return Set(minimised_, minimised);
}
WindowState::Change WindowState::SetFocusLost(bool lost) { return Set(focusLost_, lost); }

}  // namespace eng
