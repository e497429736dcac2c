#include "toolkit/KeyFocus.h"

#include "engine/core/Input.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "toolkit/PreAction.h"

#include <algorithm>
#include <cmath>

using eng::Input;
using eng::KeyCode;
using eng::PadButton;

namespace {

constexpr float kHalf = 640;

bool PadDown(int player, PadButton b) {
  if (player != 0) return Input::GetPadButtonDown(player, b);
  for (int pad = 1; pad <= Input::kMaxPads; ++pad)
    if (Input::GetPadButtonDown(pad, b)) return true;
  return false;
}

bool AnyKeyDown(std::initializer_list<KeyCode> keys) {
  return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}

// A tap at the control's centre would reach it: a UI button must be the topmost UI there, a
// world control must have no UI above it.
bool Reachable(eng::Control* c, eng::Vector2 at) {
  eng::GameObject* top = eng::UI::PointerTarget(at);
  if (auto* b = dynamic_cast<eng::Button*>(c)) return top == b->gameObject();
  return top == nullptr;
}

// The ring's size around a control: a UI control's rectangle, a world control's 2D collider as
// the main camera shows it, with a margin.
eng::Vector2 RingSize(eng::GameObject* o) {
  constexpr eng::Vector2 kMargin{28, 28};
  if (auto* rt = dynamic_cast<eng::RectTransform*>(o->transform()))
    return rt->ScreenRect().size() + kMargin;
  eng::Camera* camera = eng::Camera::main();
  auto* collider = o->GetComponent<eng::Collider2D>();
  if (camera && collider) {
    eng::Bounds b = collider->bounds();
    eng::Vector3 lo = camera->WorldToScreenPoint(b.min), hi = camera->WorldToScreenPoint(b.max);
    return eng::Vector2{std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)} + kMargin;
  }
  return {170, 170};
}

}  // namespace

std::vector<eng::Control*> KeyFocus::Candidates() const {
  std::vector<std::pair<eng::Vector2, eng::Control*>> all, mine;
  bool picksUp = false;
  for (eng::Control* c : eng::World::Get().FindObjectsOfType<eng::Control>()) {
    if (!c->interactable()) continue;
    auto at = c->ScreenCenter();
    if (!at || at->x < 0 || at->x > 1280 || at->y < 0 || at->y > 720 || !Reachable(c, *at))
      continue;
    all.push_back({*at, c});
    if ((player == 1) == (at->x < kHalf)) mine.push_back({*at, c});
    for (const PickOp& pick : picks) picksUp |= c->BoundTo(pick.op, pick.arg);
  }
  // Halves keep two players apart only while they pick side by side; a popup, a mode panel or
  // a result (the picks hidden or covered) is anyone's, so a player alone reaches all of it.
  const bool halves = player != 0 && !wholeScreen && picksUp;
  auto& list = !halves || mine.empty() ? all : mine;
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) {
    if (std::abs(a.first.x - b.first.x) > 1) return a.first.x < b.first.x;
    return a.first.y < b.first.y;
  });
  std::vector<eng::Control*> out;
  for (auto& [at, c] : list) out.push_back(c);
  return out;
}

void KeyFocus::SetFocus(eng::Control* c) {
  focused_ = c;
  auto* component = dynamic_cast<eng::Component*>(c);
  focusedObject_ = component ? component->gameObject() : nullptr;
  ringSize_ = component ? RingSize(component->gameObject()) : eng::Vector2{};
}

bool KeyFocus::FocusValid() const {
  eng::Control* c = focused();
  if (!c || !c->interactable()) return false;
  auto at = c->ScreenCenter();
  return at && at->x >= 0 && at->x <= 1280 && at->y >= 0 && at->y <= 720 && Reachable(c, *at);
}

void KeyFocus::Move(eng::Vector2 dir) {
  auto list = Candidates();
  if (list.empty()) return;
  shown_ = true;
  if (!FocusValid()) {
    SetFocus(list.front());
    return;
  }
  eng::Vector2 from = *focused_->ScreenCenter();
  eng::Control* best = nullptr;
  float bestScore = 0;
  for (eng::Control* c : list) {
    if (c == focused_) continue;
    eng::Vector2 d = *c->ScreenCenter() - from;
    float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1) continue;
    float across = std::abs(d.x * dir.y - d.y * dir.x);
    float score = along + 2 * across;
    if (!best || score < bestScore) best = c, bestScore = score;
  }
  if (best) SetFocus(best);
}

void KeyFocus::PressFocused() {
  auto list = Candidates();
  shown_ = true;
  if (!FocusValid()) {
    // Nothing focused yet (or it went away): the first press shows where the focus is.
    SetFocus(list.empty() ? nullptr : list.front());
    return;
  }
  eng::Trace::Emit("focus", {{"player", player}, {"press", true}});
  focused_->Press();
}

void KeyFocus::Pick(size_t index) {
  if (index >= picks.size()) return;
  for (eng::Control* c : Candidates()) {
    if (!c->BoundTo(picks[index].op, picks[index].arg)) continue;
    // The pick is pressed, not focused: the next press key slaps again.
    SetFocus(nullptr);
    shown_ = false;
    eng::Trace::Emit("focus", {{"player", player}, {"pick", index + 1}});
    c->Press();
    return;
  }
}

void KeyFocus::Update() {
  const bool picking = layout == Layout::Picks;
  const int p = player;
  // Moves.
  struct Dir {
    KeyCode p1, p2;
    PadButton pad;
    eng::Vector2 v;
  };
  const bool grid1 = !picking;
  for (const Dir& d :
       {Dir{KeyCode::W, KeyCode::Up, PadButton::Up, {0, -1}},
        Dir{grid1 ? KeyCode::S : KeyCode::X, KeyCode::Down, PadButton::Down, {0, 1}},
        Dir{grid1 ? KeyCode::A : KeyCode::Q, KeyCode::Left, PadButton::Left, {-1, 0}},
        Dir{grid1 ? KeyCode::D : KeyCode::E, KeyCode::Right, PadButton::Right, {1, 0}}}) {
    bool key = Input::GetKeyDown(p == 1 ? d.p1 : d.p2);
    if (key || PadDown(p, d.pad)) Move(d.v);
  }
  // Picks.
  if (picking) {
    const KeyCode keys1[] = {KeyCode::A, KeyCode::S, KeyCode::D};
    const KeyCode keys2[] = {KeyCode::J, KeyCode::K, KeyCode::L};
    const PadButton pads[] = {PadButton::X, PadButton::A, PadButton::B};
    for (size_t i = 0; i < 3; ++i) {
      bool key = (p == 1 && Input::GetKeyDown(keys1[i])) || (p == 2 && Input::GetKeyDown(keys2[i]));
      if (key || (p != 0 && PadDown(p, pads[i]))) Pick(i);
    }
  }
  // Press, slap and back.
  bool press = p == 1   ? Input::GetKeyDown(KeyCode::F)
               : p == 2 ? Input::GetKeyDown(KeyCode::Return)
                        : AnyKeyDown({KeyCode::Return, KeyCode::Space});
  bool padPress = PadDown(p, picking ? PadButton::Y : PadButton::A);
  bool trigger = PadDown(p, PadButton::LeftTrigger) || PadDown(p, PadButton::RightTrigger) ||
                 PadDown(p, PadButton::LeftShoulder) || PadDown(p, PadButton::RightShoulder);
  bool slap = slapPoint && trigger;
  if (press || padPress) {
    bool onControl = shown_ && FocusValid();
    if (slapPoint && !onControl)
      slap = true;
    else
      PressFocused();
  }
  if (slap && !PreAction::GameIsPause()) {
    eng::Trace::Emit("focus", {{"player", p}, {"slap", true}});
    Input::QueuePointerMove(*slapPoint);
    Input::QueuePointerDown(*slapPoint);
    Input::QueuePointerUp();
  }
  // B is the back key where it is no pick; the pad's back button is one everywhere.
  if ((!picking && PadDown(p, PadButton::B)) || PadDown(p, PadButton::Back)) {
    Input::QueueKeyDown(KeyCode::Escape);
    Input::QueueKeyUp(KeyCode::Escape);
  }
}

void KeyFocus::LateUpdate() {
  eng::Image* image = ring.get();
  if (!image) return;
  bool on = shown_ && FocusValid();
  if (image->gameObject()->activeSelf() != on) image->gameObject()->SetActive(on);
  if (!on) return;
  auto* rt = dynamic_cast<eng::RectTransform*>(image->transform());
  if (!rt) return;
  eng::Vector2 at = *focused()->ScreenCenter();
  rt->Anchor({0.5f, 0.5f}, {at.x - 640, 360 - at.y});
  rt->SetSize(ringSize_);
}
