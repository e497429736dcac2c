/*
 * Keeps the display settings in one static record and gives each a setter and a getter. The
 * setters go through Change, which compares, stores and then traces, so setting the value already
 * in force leaves no trace record. Nothing here touches the display: a new value takes effect when
 * a reader next asks for it. Reset and the handler registered with RunState both put a fresh
 * record in place.
 */
#include "engine/core/Screen.h"

#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

namespace eng {
namespace {

constexpr int kDefaultFrameRate = 60;

struct ScreenState {
  bool neverSleep = false;
  int targetFrameRate = kDefaultFrameRate;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool fullScreen = false;
  bool multiTouch = true;
};

ScreenState& S() {
  static ScreenState s;
  return s;
}

[[maybe_unused]] const bool kScreenReset = RunState::Register(
    "Screen", [] { S() = ScreenState{}; }, RunState::Phase::Engine);

const char* OrientationName(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
      return "LandscapeRight";
    case ScreenOrientation::Portrait:
      return "Portrait";
    case ScreenOrientation::AutoRotation:
      return "AutoRotation";
  }
  return "LandscapeLeft";
}

// Stores the new value and traces it, only when it differs.
template <typename T, typename V>
void Change(T& field, T value, const char* name, V traced) {
  if (field == value) return;
  field = value;
  Trace::Emit("screen", {{"setting", name}, {"value", traced}});
}

}  // namespace

void Screen::SetNeverSleep(bool v) { Change(S().neverSleep, v, "neverSleep", v); }
bool Screen::neverSleep() { return S().neverSleep; }

void Screen::SetTargetFrameRate(int fps) {
  // Corrected before Change compares, so the trace shows the value in force: 0 while the rate is
  // 30 stores and traces 60, and 0 at 60 does nothing.
  if (fps <= 0) fps = kDefaultFrameRate;
  Change(S().targetFrameRate, fps, "targetFrameRate", fps);
}
int Screen::targetFrameRate() { return S().targetFrameRate; }

void Screen::SetOrientation(ScreenOrientation o) {
  Change(S().orientation, o, "orientation", OrientationName(o));
}
ScreenOrientation Screen::orientation() { return S().orientation; }

void Screen::SetFullScreen(bool v) { Change(S().fullScreen, v, "fullScreen", v); }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetMultiTouch(bool v) { Change(S().multiTouch, v, "multiTouch", v); }
bool Screen::multiTouchEnabled() { return S().multiTouch; }

void Screen::Reset() { S() = ScreenState{}; }

}  // namespace eng
