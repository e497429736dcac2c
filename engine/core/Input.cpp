/*
 * Turns queued pointer, key and pad events into a steady per-frame picture of what is held, what
 * went down and what went up. The Queue functions only append to one queue; Sample, run once per
 * frame, applies events in order to the shared InputState, and the getters read that state without
 * changing it. A second change of the same button or key stops the sampling and stays queued for
 * the next frame, so short taps are still seen as a press and then a release. Names are turned
 * into keys and pad buttons by lookup here too.
 */
#include "engine/core/Input.h"

#include "engine/core/RunState.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace eng {
namespace {

// One queued change. Pointer events use pos and leave key at 0; key and pad events use key and
// leave pos at its default, and Sample reads only the field that fits the kind. An Up carries no
// position, so the pointer stays where it was.
struct Event {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
  Vector2 pos;
  size_t key = 0;  // a key's or a pad button's slot
};

// Keys and pad buttons share one table of slots: the keys first, then each pad's buttons.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
// With 47 key codes and 4 pads of 14 buttons this is 47 + 56 = 103 slots.
constexpr size_t kKeys = kKeyCount + Input::kMaxPads * kPadButtons;

// The held flags last from press to release, while the down and up flags are cleared at the start
// of each Sample. The pointer starts in the middle of the 1280x720 screen, with pos and lastPos
// equal so that the first delta is zero.
struct InputState {
  std::deque<Event> queue;
  bool held = false, down = false, up = false;
  Vector2 pos{640, 360}, lastPos{640, 360};
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  bool multiTouch = false;
  bool cursorVisible = true;
};

// Built on first use, so the reset registered during static initialisation and any early caller
// find it ready.
InputState& S() {
  static InputState s;
  return s;
}

// A fresh start forgets the multi-touch setting too, which Input::Reset keeps.
[[maybe_unused]] const bool kInputReset = RunState::Register(
    "Input", [] { S() = InputState{}; }, RunState::Phase::Engine);

size_t Idx(KeyCode k) { return static_cast<size_t>(k); }
// Start (5) on pad 2 gets slot 47 + 1 * 14 + 5 = 66. Count must be refused: on pad 1 it would give
// 61, which is pad 2's A, and on pad 4 it would give 103, one past the table.
std::optional<size_t> PadSlot(int pad, PadButton b) {
  if (pad < 1 || pad > Input::kMaxPads || b == PadButton::Count) return std::nullopt;
  return kKeyCount + static_cast<size_t>(pad - 1) * kPadButtons + static_cast<size_t>(b);
}

}  // namespace

// Only button 0, the primary pointer, is tracked; other numbers answer false.
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().down; }
bool Input::GetMouseButton(int b) { return b == 0 && S().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().up; }
Vector2 Input::mousePosition() { return S().pos; }
Vector2 Input::mouseDelta() { return S().pos - S().lastPos; }
bool Input::GetKeyDown(KeyCode k) { return S().keyDown[Idx(k)]; }
bool Input::GetKey(KeyCode k) { return S().keyHeld[Idx(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().keyUp[Idx(k)]; }
bool Input::GetPadButtonDown(int pad, PadButton b) {
  auto slot = PadSlot(pad, b);
  return slot && S().keyDown[*slot];
}
bool Input::GetPadButton(int pad, PadButton b) {
  auto slot = PadSlot(pad, b);
  return slot && S().keyHeld[*slot];
}
bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::setMultiTouchEnabled(bool on) { S().multiTouch = on; }
bool Input::cursorVisible() { return S().cursorVisible; }
void Input::setCursorVisible(bool v) { S().cursorVisible = v; }

namespace {
// Names that are not a single letter or digit. Two names may share a key, as "return" and "enter"
// do.
const std::pair<std::string_view, KeyCode> kNamed[] = {{"escape", KeyCode::Escape},
                                                       {"space", KeyCode::Space},
                                                       {"return", KeyCode::Return},
                                                       {"enter", KeyCode::Return},
                                                       {"backspace", KeyCode::Backspace},
                                                       {"tab", KeyCode::Tab},
                                                       {"left", KeyCode::Left},
                                                       {"right", KeyCode::Right},
                                                       {"up", KeyCode::Up},
                                                       {"down", KeyCode::Down},
                                                       {"f11", KeyCode::F11}};
constexpr std::string_view kLettersAndDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
}  // namespace

std::span<const std::string_view> Input::KeyNames() {
  // Built once. The views point into string literals, so the returned span stays valid for the
  // whole run.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (auto& [name, k] : kNamed) list.push_back(name);
    for (size_t i = 0; i < kLettersAndDigits.size(); ++i)
      list.push_back(kLettersAndDigits.substr(i, 1));
    return list;
  }();
  return names;
}

std::optional<KeyCode> Input::KeyFromName(std::string_view n) {
  for (auto& [name, k] : kNamed)
    if (n == name) return k;
  if (n.size() == 1) {
    char c = n[0];
    // Relies on A to Z, and Alpha0 to Alpha9 below, standing in unbroken order in KeyCode: "c" is
    // A + 2, which is C. Upper-case letters match nothing.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(Idx(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(Idx(KeyCode::Alpha0) + (c - '0'));
  }
  return std::nullopt;
}

std::optional<PadButton> Input::PadButtonFromName(std::string_view n) {
  static const std::pair<const char*, PadButton> named[] = {
      {"a", PadButton::A},
      {"b", PadButton::B},
      {"x", PadButton::X},
      {"y", PadButton::Y},
      {"back", PadButton::Back},
      {"start", PadButton::Start},
      {"up", PadButton::Up},
      {"down", PadButton::Down},
      {"left", PadButton::Left},
      {"right", PadButton::Right},
      {"leftshoulder", PadButton::LeftShoulder},
      {"rightshoulder", PadButton::RightShoulder},
      {"lefttrigger", PadButton::LeftTrigger},
      {"righttrigger", PadButton::RightTrigger}};
  for (auto& [name, b] : named)
    if (n == name) return b;
  return std::nullopt;
}

void Input::QueuePointerDown(Vector2 p) { S().queue.push_back({Event::Kind::Down, p}); }
void Input::QueuePointerMove(Vector2 p) { S().queue.push_back({Event::Kind::Move, p}); }
void Input::QueuePointerUp() { S().queue.push_back({Event::Kind::Up, {}}); }
void Input::QueueKeyDown(KeyCode k) { S().queue.push_back({Event::Kind::KeyDown, {}, Idx(k)}); }
void Input::QueueKeyUp(KeyCode k) { S().queue.push_back({Event::Kind::KeyUp, {}, Idx(k)}); }
void Input::QueuePadDown(int pad, PadButton b) {
  if (auto slot = PadSlot(pad, b)) S().queue.push_back({Event::Kind::KeyDown, {}, *slot});
}
void Input::QueuePadUp(int pad, PadButton b) {
  if (auto slot = PadSlot(pad, b)) S().queue.push_back({Event::Kind::KeyUp, {}, *slot});
}

void Input::Sample() {
  auto& s = S();
  s.down = s.up = false;
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  // Kept before any event is applied, so mouseDelta covers all the movement taken in by this call.
  s.lastPos = s.pos;
  bool pointerChanged = false;
  // Tracked for each slot, so different keys can change in the same frame; only a second event for
  // a key that already changed has to wait.
  std::array<bool, kKeys> keyChanged{};
  while (!s.queue.empty()) {
    Event e = s.queue.front();
    switch (e.kind) {
      case Event::Kind::Down:
        // Returning before pop_front keeps this event at the head of the queue. Everything behind
        // it waits too, which preserves the order of events: with Down, Up and a key press queued,
        // the first frame takes Down and the second takes the other two.
        if (pointerChanged) return;  // the next frame takes it
        s.pos = e.pos;
        // A Down while already held only moves the pointer and reports no new press.
        if (!s.held) {
          s.down = true;
          s.held = true;
          pointerChanged = true;
        }
        break;
      case Event::Kind::Up:
        if (pointerChanged) return;
        if (s.held) {
          s.up = true;
          s.held = false;
          pointerChanged = true;
        }
        break;
      case Event::Kind::Move:
        s.pos = e.pos;
        break;
      case Event::Kind::KeyDown:
        if (keyChanged[e.key]) return;
        // Repeated KeyDown events for a held key are dropped here, so GetKeyDown is true for one
        // frame per press.
        if (!s.keyHeld[e.key]) {
          s.keyDown[e.key] = s.keyHeld[e.key] = keyChanged[e.key] = true;
        }
        break;
      case Event::Kind::KeyUp:
        if (keyChanged[e.key]) return;
        // A release without a press before it, such as one arriving after Reset, is dropped.
        if (s.keyHeld[e.key]) {
          s.keyUp[e.key] = keyChanged[e.key] = true;
          s.keyHeld[e.key] = false;
        }
        break;
    }
    s.queue.pop_front();
  }
}

// Drops waiting events and held keys as well, and makes the cursor visible again; multi-touch is
// the one setting carried over.
void Input::Reset() {
  bool mt = S().multiTouch;
  S() = InputState{};
  S().multiTouch = mt;
}

}  // namespace eng
