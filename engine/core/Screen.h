// Display settings the game asks for. The window loop reads them; each change is traced
// as kind "screen" with "setting" (its name) and "value".
#pragma once

namespace eng {

enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, AutoRotation };

class Screen {
 public:
  // Keeps the display awake (the game sets this while playing). Default off.
  static void SetNeverSleep(bool neverSleep);
  static bool neverSleep();
  // Frames per second the window loop aims for; 0 or less means the default, 60.
  static void SetTargetFrameRate(int fps);
  static int targetFrameRate();
  static void SetOrientation(ScreenOrientation orientation);  // default LandscapeLeft
  static ScreenOrientation orientation();
  static void SetFullScreen(bool fullScreen);  // default off (windowed)
  static bool fullScreen();
  static void SetMultiTouch(bool enabled);  // default on
  static bool multiTouchEnabled();
  // Logical size every layout is made for.
  static constexpr int width() { return 1280; }
  static constexpr int height() { return 720; }

  // Back to the defaults (tests, engine restart); not traced.
  static void Reset();
};

}  // namespace eng
