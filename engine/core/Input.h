// Input as the game sees it in a frame: the primary pointer (the mouse stands in for a finger)
// keys and game-controller buttons. Positions are logical screen pixels of the 1280x720 screen,
// origin top left, y down. Events arriving between two frames are applied at the next frame's
// sampling; a press and a release of the same button never land in the same frame (the release
// waits one frame).
#pragma once

#include "engine/math/Math.h"

#include <optional>
#include <span>
#include <string_view>

namespace eng {

enum class KeyCode {
  None,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F11,
  Count
};

// A game controller's buttons, named as SDL's game-controller database maps them (the pad's
// face buttons by position: A bottom, B right, X left, Y top; the d-pad as Up..Right).
enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  Up,
  Down,
  Left,
  Right,
  LeftShoulder,
  RightShoulder,
  LeftTrigger,
  RightTrigger,
  Count
};

class Input {
 public:
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vector2 mousePosition();
  // Pointer movement since the last frame, in logical pixels.
  static Vector2 mouseDelta();
  static int touchCount() { return GetMouseButton(0) ? 1 : 0; }
  static bool GetKeyDown(KeyCode k);
  static bool GetKey(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool multiTouchEnabled();
  static void setMultiTouchEnabled(bool on);
  // The one list of key names the game knows, lower case: escape, space, return, enter,
  // backspace, tab, left, right, up, down, f11, a-z and 0-9. Scripts and the window use it.
  static std::span<const std::string_view> KeyNames();
  static std::optional<KeyCode> KeyFromName(std::string_view name);
  // Pads are numbered from 1 in the order they were connected; up to kMaxPads take part.
  static constexpr int kMaxPads = 4;
  static bool GetPadButtonDown(int pad, PadButton b);
  static bool GetPadButton(int pad, PadButton b);
  // a, b, x, y, back, start, up, down, left, right, leftshoulder, rightshoulder, lefttrigger,
  // righttrigger.
  static std::optional<PadButton> PadButtonFromName(std::string_view name);
  static bool cursorVisible();
  static void setCursorVisible(bool visible);

  // Engine side: queue events, then sample once per frame.
  static void QueuePointerDown(Vector2 p);
  static void QueuePointerMove(Vector2 p);
  static void QueuePointerUp();
  static void QueueKeyDown(KeyCode k);
  static void QueueKeyUp(KeyCode k);
  // Pad numbers outside 1..kMaxPads are ignored.
  static void QueuePadDown(int pad, PadButton b);
  static void QueuePadUp(int pad, PadButton b);
  static void Sample();
  static void Reset();
};

}  // namespace eng
