// Playing without a mouse, as a child at a keyboard or with a pad would (toolkit/KeyFocus.h):
// one player's key or pad button pressed and released with frames between, and a walk of the
// player's focus onto a control by direction presses alone, each towards where the control
// stands on the screen. The scenario tests of the games played by keys share these.
#pragma once

#include "tests/support/Play.h"

#include "engine/core/Controls.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "toolkit/KeyFocus.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace keys {

// A match played by keys alone or by two pads: the table every keys-and-pads test runs over.
struct DeviceCase {
  const char* label;
  bool pads;
};
inline const DeviceCase kKeyboard{"Keyboard", false};
inline const DeviceCase kPads{"Pads", true};
using play::PrintTo;  // lists the cases by their labels

// What a player does; each maps to that player's key or pad button.
enum class Act { Up, Down, Left, Right, Press, Pick1, Pick2, Pick3, Back, Slap };

// Player 0 is the menus' focus (the arrows, Enter, Escape; on a pad, pad 1); players 1 and 2
// have their half of the keyboard or their own pad.
struct Player {
  int number;
  bool pad;
};

// The player's focus in the scene, or none.
inline KeyFocus* Focus(int number) {
  for (KeyFocus* f : eng::World::Get().FindObjectsOfType<KeyFocus>())
    if (f->player == number) return f;
  return nullptr;
}

// The key of an act for a player on the keyboard; the moves follow the focus's layout.
inline eng::KeyCode KeyFor(int number, bool picks, Act act) {
  using K = eng::KeyCode;
  if (act == Act::Back) return K::Escape;
  if (number == 1) {
    const K grid[] = {K::W, K::S, K::A, K::D, K::F, K::None, K::None, K::None};
    const K pick[] = {K::W, K::X, K::Q, K::E, K::F, K::A, K::S, K::D};
    if (act == Act::Slap) return K::F;
    return (picks ? pick : grid)[static_cast<int>(act)];
  }
  const K keys[] = {K::Up, K::Down, K::Left, K::Right, K::Return, K::J, K::K, K::L};
  if (act == Act::Slap) return K::Return;
  return keys[static_cast<int>(act)];
}

inline eng::PadButton PadFor(bool picks, Act act) {
  using B = eng::PadButton;
  const B buttons[] = {B::Up,
                       B::Down,
                       B::Left,
                       B::Right,
                       picks ? B::Y : B::A,
                       B::X,
                       B::A,
                       B::B,
                       picks ? B::Back : B::B,
                       B::RightTrigger};
  return buttons[static_cast<int>(act)];
}

// Presses and releases the act's key or button, then lets the game answer.
inline void Do(Player p, Act act) {
  KeyFocus* focus = Focus(p.number);
  const bool picks = focus && focus->layout == KeyFocus::Layout::Picks;
  if (p.pad) {
    const int pad = p.number == 0 ? 1 : p.number;
    eng::Input::QueuePadDown(pad, PadFor(picks, act));
    eng::Input::QueuePadUp(pad, PadFor(picks, act));
  } else {
    const eng::KeyCode k = KeyFor(p.number, picks, act);
    eng::Input::QueueKeyDown(k);
    eng::Input::QueueKeyUp(k);
  }
  play::Frames(3);
}

// Walks the player's focus onto the first control that `wanted` accepts among those the player
// may focus, by direction presses towards it; whether it got there.
inline bool WalkTo(Player p, const std::function<bool(eng::Control*)>& wanted, int steps = 16) {
  KeyFocus* focus = Focus(p.number);
  if (!focus) return false;
  for (int i = 0; i < steps; ++i) {
    // The focus counts while its control is still one the player may focus.
    const auto candidates = focus->Candidates();
    eng::Control* at = nullptr;
    eng::Control* target = nullptr;
    for (eng::Control* c : candidates) {
      if (c == focus->focused()) at = c;
      if (!target && wanted(c)) target = c;
    }
    if (at && wanted(at)) return true;
    if (!target) return false;
    if (!at) {
      Do(p, Act::Right);  // the first move shows the focus
      continue;
    }
    const eng::Vector2 d = *target->ScreenCenter() - *at->ScreenCenter();
    if (std::abs(d.x) >= std::abs(d.y))
      Do(p, d.x > 0 ? Act::Right : Act::Left);
    else
      Do(p, d.y > 0 ? Act::Down : Act::Up);
  }
  for (eng::Control* c : focus->Candidates())
    if (c == focus->focused()) return wanted(c);
  return false;
}

// The control bound to op (and arg, when given).
inline std::function<bool(eng::Control*)> Bound(std::string op,
                                                std::optional<int> arg = std::nullopt) {
  return [op, arg](eng::Control* c) { return c->BoundTo(op, arg); };
}

// The control on the object of that name.
inline std::function<bool(eng::Control*)> Named(std::string name) {
  return [name](eng::Control* c) {
    auto* component = dynamic_cast<eng::Component*>(c);
    return component && component->gameObject()->name == name;
  };
}

// Walks onto the control and presses it; whether the walk got there.
inline bool PressOn(Player p, const std::function<bool(eng::Control*)>& wanted) {
  if (!WalkTo(p, wanted)) return false;
  Do(p, Act::Press);
  return true;
}

}  // namespace keys
