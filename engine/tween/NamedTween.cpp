#include "engine/tween/NamedTween.h"

#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

namespace eng {
namespace {

// Frame deltas are floats; this much slack keeps 60 steps of 1/60 s from missing a 1 s end.
constexpr double kEps = 1e-5;

enum class Kind { Move, Rotate, Scale, Fade };

// One faded component and the alpha it had when the fade started.
struct Fader {
  Colored* colored = nullptr;
  Ref<Object> life;
  bool tracked = false;  // false: not an engine object, nothing tells when it goes
  float start = 1;
};

struct Named {
  Kind kind = Kind::Move;
  Ref<GameObject> object;
  TweenArgs args;
  Ref<GameObject> completeTarget;
  NamedEase ease = kDefaultNamedEase;

  bool alive = true;
  bool started = false;
  bool waiting = true;  // in the delay before a cycle
  double clock = 0;     // time into the current delay or cycle
  float duration = 0;
  int cycle = 0;

  Vector3 start, end;  // move, rotate, scale
  std::vector<Fader> faders;
  float alphaEnd = 0;
};

struct Layer {
  std::vector<std::unique_ptr<Named>> tweens;
  bool advancing = false;
};

Layer& L() {
  static Layer layer;
  return layer;
}

[[maybe_unused]] const bool kNamedTweenReset = RunState::Register(
    "NamedTween", [] { NamedTween::StopAll(); }, RunState::Phase::Engine);

Vector3 Read(const Named& n) {
  Transform* t = n.object->transform();
  switch (n.kind) {
    case Kind::Move:
      return n.args.isLocal ? t->localPosition() : t->position();
    case Kind::Rotate:
      return n.args.isLocal ? t->localEulerAngles() : t->eulerAngles();
    case Kind::Scale:
    case Kind::Fade:
      break;
  }
  return t->localScale();
}

void Write(const Named& n, Vector3 v) {
  Transform* t = n.object->transform();
  switch (n.kind) {
    case Kind::Move:
      if (n.args.isLocal)
        t->setLocalPosition(v);
      else
        t->setPosition(v);
      return;
    case Kind::Rotate:
      if (n.args.isLocal)
        t->setLocalEulerAngles(v);
      else
        t->setEulerAngles(v);
      return;
    case Kind::Scale:
      t->setLocalScale(v);
      return;
    case Kind::Fade:
      return;
  }
}

// Eased value with exact ends; the punch curve gives only an offset around the start.
float Eased(NamedEase ease, float start, float end, float t) {
  bool punch = ease == NamedEase::Punch;
  if (t >= 1.0f) return punch ? start : end;
  if (t <= 0.0f) return start;
  float v = EvaluateNamed(ease, start, end, t);
  return punch ? start + v : v;
}

void Begin(Named& n) {
  n.started = true;
  float distance = 0;
  if (n.kind == Kind::Fade) {
    n.alphaEnd = n.args.alpha.value_or(0.0f);
    for (Colored* c : n.object->GetComponentsInChildren<Colored>(true)) {
      Object* o = dynamic_cast<Object*>(c);
      Fader f{c, Ref<Object>(o), o != nullptr, c->color().a};
      distance = std::max(distance, std::fabs(n.alphaEnd - f.start));
      n.faders.push_back(std::move(f));
    }
  } else {
    n.start = Read(n);
    n.end = n.start;
    const std::optional<float>* axes[3] = {&n.args.x, &n.args.y, &n.args.z};
    for (int i = 0; i < 3; ++i) {
      if (!*axes[i]) continue;
      float e = **axes[i];
      if (n.kind == Kind::Rotate) {
        // One correction against the start, no further wrapping.
        if (e - n.start[i] < -180.0f)
          e += 360.0f;
        else if (e - n.start[i] > 180.0f)
          e -= 360.0f;
      }
      n.end[i] = e;
    }
    distance = (n.end - n.start).Length();
  }
  if (n.args.speed && *n.args.speed > 0)
    n.duration = distance / *n.args.speed;
  else
    n.duration = std::max(0.0f, n.args.time.value_or(1.0f));
}

void Show(const Named& n, float t) {
  // Ping-pong runs every other cycle backwards.
  if (n.args.loopType == NamedLoopType::PingPong && n.cycle % 2 == 1) t = 1.0f - t;
  if (n.kind == Kind::Fade) {
    for (const Fader& f : n.faders) {
      if (f.tracked && !f.life) continue;
      Color c = f.colored->color();
      c.a = Eased(n.ease, f.start, n.alphaEnd, t);
      f.colored->setColor(c);
    }
    return;
  }
  Vector3 v;
  for (int i = 0; i < 3; ++i) v[i] = Eased(n.ease, n.start[i], n.end[i], t);
  Write(n, v);
}

// The completion after a cycle: the named operation on the target's components, then the
// engine user's action.
void Report(const Named& n) {
  Ref<GameObject> to = n.completeTarget;
  std::function<void()> action = n.args.onComplete;
  if (!n.args.oncomplete.empty() && to) to->SendMessage(n.args.oncomplete);
  if (action) action();
}

void Step(Named& n, double dt) {
  n.clock += dt;
  while (n.alive) {
    if (n.waiting) {
      if (n.clock + kEps < n.args.delay) return;
      n.clock = std::max(0.0, n.clock - n.args.delay);
      n.waiting = false;
      if (!n.started) Begin(n);
    }
    if (n.clock + kEps < n.duration) {
      Show(n, static_cast<float>(n.clock / n.duration));
      return;
    }
    Show(n, 1.0f);
    bool again = n.args.loopType != NamedLoopType::None;
    // Marked first, so the completion may start a tween of the same kind on this object.
    if (!again) n.alive = false;
    Report(n);
    if (!again || !n.alive) return;
    ++n.cycle;
    n.clock = std::max(0.0, n.clock - n.duration);
    n.waiting = true;
    if (n.duration + n.args.delay <= kEps) return;  // an empty cycle at most once per frame
  }
}

void Start(Kind kind, GameObject* target, const TweenArgs& args) {
  if (!target || target->destroyed()) return;
  Tween::Install();
  auto& l = L();
  for (auto& other : l.tweens)
    if (other->alive && other->kind == kind && other->object == target) other->alive = false;
  auto n = std::make_unique<Named>();
  n->kind = kind;
  n->object = target;
  n->args = args;
  n->args.oncompletetarget = nullptr;  // kept as a Ref below
  n->completeTarget = args.oncompletetarget ? args.oncompletetarget : target;
  n->ease = args.ease.value_or(kind == Kind::Fade ? NamedEase::Linear : kDefaultNamedEase);
  n->args.delay = std::max(0.0f, args.delay);
  l.tweens.push_back(std::move(n));
}

}  // namespace

std::optional<NamedLoopType> NamedLoopTypeFromName(std::string_view name) {
  auto same = [name](std::string_view want) {
    return name.size() == want.size() &&
           std::equal(name.begin(), name.end(), want.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  if (same("none")) return NamedLoopType::None;
  if (same("loop")) return NamedLoopType::Loop;
  if (same("pingPong")) return NamedLoopType::PingPong;
  return std::nullopt;
}

void NamedTween::MoveTo(GameObject* target, const TweenArgs& args) {
  Start(Kind::Move, target, args);
}
void NamedTween::RotateTo(GameObject* target, const TweenArgs& args) {
  Start(Kind::Rotate, target, args);
}
void NamedTween::ScaleTo(GameObject* target, const TweenArgs& args) {
  Start(Kind::Scale, target, args);
}
void NamedTween::FadeTo(GameObject* target, const TweenArgs& args) {
  Start(Kind::Fade, target, args);
}

void NamedTween::Stop(GameObject* target) {
  if (!target) return;
  for (auto& n : L().tweens)
    if (n->object == target) n->alive = false;
}

void NamedTween::StopAll() {
  auto& l = L();
  for (auto& n : l.tweens) n->alive = false;
  if (!l.advancing) l.tweens.clear();
}

int NamedTween::Count(GameObject* target) {
  int count = 0;
  for (auto& n : L().tweens)
    if (n->alive && n->object && (!target || n->object == target)) ++count;
  return count;
}

void NamedTween::Advance() {
  auto& l = L();
  l.advancing = true;
  double dt = Time::deltaTime();
  // Tweens started during this pass (from completions) wait for the next frame.
  size_t count = l.tweens.size();
  for (size_t i = 0; i < count && i < l.tweens.size(); ++i) {
    Named* n = l.tweens[i].get();
    if (!n->alive) continue;
    if (!n->object) {
      n->alive = false;
      continue;
    }
    Step(*n, dt);
  }
  l.advancing = false;
  std::erase_if(l.tweens, [](const auto& n) { return !n->alive; });
}

}  // namespace eng
