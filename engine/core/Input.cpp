#include "engine/core/Input.h"

#include "engine/core/RunState.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace eng {
namespace {

struct Event {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
  Vector2 pos;
  KeyCode key = KeyCode::None;
};

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct InputState {
  std::deque<Event> queue;
  bool held = false, down = false, up = false;
  Vector2 pos{640, 360}, lastPos{640, 360};
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  bool multiTouch = false;
  bool cursorVisible = true;
};

InputState& S() {
  static InputState s;
  return s;
}

// A fresh start forgets the multi-touch setting too, which Input::Reset keeps.
[[maybe_unused]] const bool kReset = RunState::Register(
    "Input", [] { S() = InputState{}; }, RunState::Phase::Engine);

size_t Idx(KeyCode k) { return static_cast<size_t>(k); }

}  // namespace

bool Input::GetMouseButtonDown(int b) { return b == 0 && S().down; }
bool Input::GetMouseButton(int b) { return b == 0 && S().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().up; }
Vector2 Input::mousePosition() { return S().pos; }
Vector2 Input::mouseDelta() { return S().pos - S().lastPos; }
bool Input::GetKeyDown(KeyCode k) { return S().keyDown[Idx(k)]; }
bool Input::GetKey(KeyCode k) { return S().keyHeld[Idx(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().keyUp[Idx(k)]; }
bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::setMultiTouchEnabled(bool on) { S().multiTouch = on; }
bool Input::cursorVisible() { return S().cursorVisible; }
void Input::setCursorVisible(bool v) { S().cursorVisible = v; }

namespace {
const std::pair<std::string_view, KeyCode> kNamed[] = {
    {"escape", KeyCode::Escape}, {"space", KeyCode::Space},         {"return", KeyCode::Return},
    {"enter", KeyCode::Return},  {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
    {"left", KeyCode::Left},     {"right", KeyCode::Right},         {"up", KeyCode::Up},
    {"down", KeyCode::Down}};
constexpr std::string_view kLettersAndDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
}  // namespace

std::span<const std::string_view> Input::KeyNames() {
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
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(Idx(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(Idx(KeyCode::Alpha0) + (c - '0'));
  }
  return std::nullopt;
}

void Input::QueuePointerDown(Vector2 p) { S().queue.push_back({Event::Kind::Down, p}); }
void Input::QueuePointerMove(Vector2 p) { S().queue.push_back({Event::Kind::Move, p}); }
void Input::QueuePointerUp() { S().queue.push_back({Event::Kind::Up, {}}); }
void Input::QueueKeyDown(KeyCode k) { S().queue.push_back({Event::Kind::KeyDown, {}, k}); }
void Input::QueueKeyUp(KeyCode k) { S().queue.push_back({Event::Kind::KeyUp, {}, k}); }

void Input::Sample() {
  auto& s = S();
  s.down = s.up = false;
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.lastPos = s.pos;
  bool pointerChanged = false;
  std::array<bool, kKeys> keyChanged{};
  while (!s.queue.empty()) {
    Event e = s.queue.front();
    switch (e.kind) {
      case Event::Kind::Down:
        if (pointerChanged) return;  // the next frame takes it
        s.pos = e.pos;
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
        if (keyChanged[Idx(e.key)]) return;
        if (!s.keyHeld[Idx(e.key)]) {
          s.keyDown[Idx(e.key)] = s.keyHeld[Idx(e.key)] = keyChanged[Idx(e.key)] = true;
        }
        break;
      case Event::Kind::KeyUp:
        if (keyChanged[Idx(e.key)]) return;
        if (s.keyHeld[Idx(e.key)]) {
          s.keyUp[Idx(e.key)] = keyChanged[Idx(e.key)] = true;
          s.keyHeld[Idx(e.key)] = false;
        }
        break;
    }
    s.queue.pop_front();
  }
}

void Input::Reset() {
  bool mt = S().multiTouch;
  S() = InputState{};
  S().multiTouch = mt;
}

}  // namespace eng
