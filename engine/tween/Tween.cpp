/*
 * Runs the object-bound tweens. A starter packs a getter and setter, or a shake path, into a
 * TweenState; Register adds it to the layer's list and returns a handle sharing that state, so
 * chained settings reach the running tween. Once a frame the World's Tweens phase calls
 * Tween::Advance, and Step takes each live state through its delay, the reading of its start, its
 * cycles and its completion. Ending a tween only clears `active`; the entry leaves the list at the
 * end of a pass, which lets setters and completions start or kill tweens while the list is being
 * walked.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/tween/NamedTween.h"
#include "engine/tween/ShakePath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace detail {

// One tween: the settings its handle writes, its progress, and (in subclasses) how to read and
// write its value. Shared by the handle and the layer's list.
struct TweenState {
  virtual ~TweenState() = default;

  // Reads the start value and works out the change (at the first update after the delay).
  virtual void ReadStart() = 0;
  // Size of the change, for speed-based durations; negative when the kind has no speed.
  virtual float ChangeSize() const { return -1; }
  // Writes the value at `fraction` (0..1 of a cycle, already reversed on backward yoyo cycles)
  // of a cycle that begins `base` whole changes past the start (incremental loops).
  virtual void Show(int base, float fraction) = 0;

  // hasTarget tells a tween started without a target, which can never lose one, from a tween whose
  // reference has since gone empty.
  bool TargetGone() const { return hasTarget && !target; }

  Ref<Object> target;
  bool hasTarget = false;
  // Only compared, never dereferenced. Kill also checks TargetGone, so a new object at a reused
  // address does not match an old tween.
  Object* key = nullptr;  // the starter's target, for Kill(target)

  Ease ease = kDefaultEase;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  float delay = 0;
  bool speedBased = false;
  bool unscaled = false;
  bool relative = false;
  std::function<void()> onComplete;
  float duration = 0;  // a speed until the start when speedBased

  bool active = true;
  // Set once by Begin; from then on the handle ignores changes to delay, speedBased and relative.
  bool started = false;
  double waited = 0;   // time spent in the delay
  double elapsed = 0;  // time into the current cycle
  // Counts from 0: odd cycles run backwards under Yoyo, and Incremental shifts the value by this
  // many changes.
  int cycle = 0;
};

}  // namespace detail

namespace {

using detail::TweenState;

// Frame deltas are floats; this much slack keeps 60 steps of 1/60 s from missing a 1 s end.
constexpr double kEps = 1e-5;

// Arithmetic over the tweened value types.
float Add(float a, float b) { return a + b; }
Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
float Sub(float a, float b) { return a - b; }
Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
float Mul(float a, float s) { return a * s; }
Vector3 Mul(Vector3 a, float s) { return a * s; }
Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
float Size(float a) { return std::fabs(a); }
float Size(Vector3 a) { return a.Length(); }
// The four channels count as one vector for speeds: changes of 0.3 in r and 0.4 in a make a size
// of 0.5.
float Size(Color a) { return std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b + a.a * a.a); }

// A value eased from its start to an end through a getter and a setter.
template <class V>
struct ValueTween : TweenState {
  std::function<V()> get;
  std::function<void(V)> set;
  V endArg{};  // as given: an end, or a change when relative
  // Change for start -> end when it is not simply the difference (short-way rotations).
  std::function<V(V, V)> changeFor;
  V start{}, end{}, change{};

  // `relative` is tested before changeFor, so a relative rotation turns by the full angles given:
  // 270 stays 270 and is not shortened to -90.
  void ReadStart() override {
    start = get();
    if (relative) {
      change = endArg;
      end = Add(start, change);
    } else if (changeFor) {
      // The end may differ from endArg: from 350 to 10 the short way is +20, so the tween ends at
      // 370 and the values between keep rising.
      change = changeFor(start, endArg);
      end = Add(start, change);
    } else {
      end = endArg;
      change = Sub(end, start);
    }
  }
  float ChangeSize() const override { return Size(change); }
  // For an incremental loop with start 2 and change 3, base 2 at an eased 0.5 gives 2 + 3 * 2.5 =
  // 9.5.
  void Show(int base, float fraction) override {
    float e = Evaluate(ease, fraction);
    // The plain cycle lands exactly on its ends (start + change may be off by a rounding).
    if (base == 0 && e == 1.0f)
      set(end);
    else if (base == 0 && e == 0.0f)
      set(start);
    else
      set(Add(start, Mul(change, static_cast<float>(base) + e)));
  }
};

// A shake or punch of one transform channel around its start value.
struct ShakeTween : TweenState {
  enum class Channel { Position, Rotation, Scale };
  Channel channel = Channel::Position;
  // A raw pointer to the same transform that Register stores as the target; Advance and
  // CompleteNow test TargetGone before they use it.
  Transform* t = nullptr;
  std::function<ShakeKeys(float duration)> make;  // the path, drawn when the tween starts
  bool punch = false;
  bool snapping = false;
  // Drawn once in ReadStart, so further loops replay the same path.
  ShakeKeys keys;
  Vector3 start;
  Quaternion startRotation;

  // The path is built from `duration` as given. ChangeSize is not overridden here, so
  // SetSpeedBased leaves a shake's duration in seconds.
  void ReadStart() override {
    switch (channel) {
      case Channel::Position:
        start = t->localPosition();
        break;
      case Channel::Rotation:
        start = t->localEulerAngles();
        startRotation = t->localRotation();
        break;
      case Channel::Scale:
        start = t->localScale();
        break;
    }
    keys = make(duration);
  }
  // Base and ease play no part: an incremental loop repeats around the same start and SetEase has
  // no effect. Backward yoyo cycles play the path in reverse.
  void Show(int, float fraction) override {
    Vector3 off = SampleShake(keys, fraction * duration, punch, snapping);
    switch (channel) {
      case Channel::Position:
        t->setLocalPosition(start + off);
        break;
      case Channel::Rotation:
        // At rest put back the rotation itself, not its Euler round trip.
        if (off == Vector3::zero())
          t->setLocalRotation(startRotation);
        else
          t->setLocalEulerAngles(start + off);
        break;
      case Channel::Scale:
        t->setLocalScale(start + off);
        break;
    }
  }
};

struct Layer {
  std::vector<std::shared_ptr<TweenState>> tweens;
  // While set, KillAll only marks tweens. Emptying the list during a pass would let newly started
  // tweens take low indices and be stepped in the same frame.
  bool advancing = false;
  bool installed = false;
};

// Built on first use, so static initialisers that reach it do not depend on their order.
Layer& L() {
  static Layer layer;
  return layer;
}

// Nothing reads the variable; its initialiser registers KillAll with RunState at program start.
[[maybe_unused]] const bool kTweenReset = RunState::Register(
    "Tween", [] { Tween::KillAll(); }, RunState::Phase::Engine);

// Fills the fields common to all kinds and shares the state between list and handle. The tween
// does nothing until a later Advance, so settings chained onto the returned handle are in place
// before its start value is read.
TweenHandle Register(std::shared_ptr<TweenState> s, Object* target, float duration) {
  Tween::Install();
  s->key = target;
  s->target = target;
  s->hasTarget = target != nullptr;
  s->duration = duration;
  L().tweens.push_back(s);
  return TweenHandle(std::move(s));
}

template <class V>
TweenHandle AddValue(Object* target, std::function<V()> get, std::function<void(V)> set, V end,
                     float duration, std::function<V(V, V)> changeFor = {}) {
  // Without both functions the caller gets an empty handle, whose methods do nothing.
  if (!get || !set) return {};
  auto s = std::make_shared<ValueTween<V>>();
  s->get = std::move(get);
  s->set = std::move(set);
  s->endArg = end;
  s->changeFor = std::move(changeFor);
  return Register(std::move(s), target, duration);
}

// Turn from a to b per axis: the short way (at most 180 degrees) or exactly b - a.
std::function<Vector3(Vector3, Vector3)> RotationChange(RotateMode mode) {
  if (mode == RotateMode::FastBeyond360) return [](Vector3 a, Vector3 b) { return b - a; };
  return [](Vector3 a, Vector3 b) {
    Vector3 d = b - a;
    for (int i = 0; i < 3; ++i) {
      // fmod drops whole turns and keeps the sign, then one correction is enough: from 350 to 10,
      // -340 becomes 20; a difference of 270 becomes -90, and 720 becomes no turn at all.
      float v = std::fmod(d[i], 360.0f);
      if (v > 180.0f) v -= 360.0f;
      if (v < -180.0f) v += 360.0f;
      d[i] = v;
    }
    return d;
  };
}

// ReadStart has to come first, since ChangeSize measures the change it works out. A change of 10
// at speed 4 then lasts 2.5 s. A speed of 0 or less gives duration 0, so the end is shown at once.
void Begin(TweenState& s) {
  s.started = true;
  s.ReadStart();
  if (s.speedBased) {
    float size = s.ChangeSize();
    if (size >= 0) s.duration = s.duration > 0 ? size / s.duration : 0;
  }
}

// In yoyo cycle 1 a fraction of 0.25 is shown as 0.75. The reversal happens before easing, so the
// way back retraces the way there, and an even number of loops ends on the start value.
void ShowCycle(TweenState& s, float fraction) {
  bool backwards = s.loopType == LoopType::Yoyo && s.cycle % 2 == 1;
  int base = s.loopType == LoopType::Incremental ? s.cycle : 0;
  s.Show(base, backwards ? 1.0f - fraction : fraction);
}

// The tween is inactive before the action runs, so killing or completing it from inside does
// nothing more. Moving the action out also frees what it captured when this returns, even if a
// handle keeps the state alive.
void Finish(TweenState& s) {
  s.active = false;
  // Taken out first: the action may set a new one on this very handle.
  auto action = std::move(s.onComplete);
  s.onComplete = nullptr;
  if (action) action();
}

// Advances one tween by dt seconds. Time beyond the delay or beyond a cycle's end is carried on,
// so long frames do not slow a tween down.
void Step(TweenState& s, double dt) {
  if (!s.started) {
    s.waited += dt;
    if (s.waited + kEps < s.delay) return;
    // With a delay of 0.5 and 0.6 waited, the first cycle begins 0.1 s in.
    dt = std::max(0.0, s.waited - s.delay);
    Begin(s);
  }
  s.elapsed += dt;
  // One frame can finish several cycles: with duration 0.1 and 0.25 elapsed, two cycles show their
  // ends and the third is shown at 0.5.
  while (s.active) {
    if (s.elapsed + kEps < s.duration) {
      ShowCycle(s, static_cast<float>(s.elapsed / s.duration));
      return;
    }
    // The end of each cycle is shown even when the frame overshoots it, so the setter does receive
    // the end value.
    ShowCycle(s, 1.0f);
    if (!s.active) return;  // the setter killed it
    if (s.loops >= 0 && s.cycle + 1 >= s.loops) {
      Finish(s);
      return;
    }
    ++s.cycle;
    // kEps may end a cycle slightly early, which would leave a small negative time here.
    s.elapsed = std::max(0.0, s.elapsed - s.duration);
    // Without this return an endless tween of zero duration would never leave the loop.
    if (s.duration <= kEps) return;  // an empty cycle at most once per frame
  }
}

// Jumps to the end, skipping what is left of the delay but still reading the start, as the change
// depends on it. A tween whose target is gone ends without calling its setter or its action.
void CompleteNow(TweenState& s) {
  if (!s.active) return;
  if (s.TargetGone()) {
    s.active = false;
    return;
  }
  if (!s.started) Begin(s);
  // The last cycle decides the final value: two yoyo loops end back at the start, three
  // incremental ones at start + 3 * change. An endless tween ends with its current cycle.
  if (s.loops >= 0) s.cycle = s.loops - 1;
  ShowCycle(s, 1.0f);
  Finish(s);
}

// Reading and writing one axis of a transform vector.
using VecGet = Vector3 (Transform::*)() const;
using VecSet = void (Transform::*)(Vector3);

TweenHandle AxisTween(Transform* t, VecGet get, VecSet set, int axis, float end, float duration) {
  if (!t) return {};
  return AddValue<float>(
      t, [t, get, axis] { return (t->*get)()[axis]; },
      [t, get, set, axis](float v) {
        // The whole vector is read again on each write, so the other two axes keep what other code
        // or another axis tween gave them.
        Vector3 p = (t->*get)();
        p[axis] = v;
        (t->*set)(p);
      },
      end, duration);
}

// Writes all three axes at each step, so it overrides an axis tween of the same channel that was
// stepped before it.
TweenHandle VectorTween(Transform* t, VecGet get, VecSet set, Vector3 end, float duration,
                        std::function<Vector3(Vector3, Vector3)> changeFor = {}) {
  if (!t) return {};
  return AddValue<Vector3>(
      t, [t, get] { return (t->*get)(); }, [t, set](Vector3 v) { (t->*set)(v); }, end, duration,
      std::move(changeFor));
}

TweenHandle AddShake(Transform* t, ShakeTween::Channel channel, float duration, bool punch,
                     bool snapping, std::function<ShakeKeys(float)> make) {
  if (!t) return {};
  auto s = std::make_shared<ShakeTween>();
  s->channel = channel;
  s->t = t;
  s->punch = punch;
  s->snapping = snapping;
  s->make = std::move(make);
  return Register(std::move(s), t, duration);
}

template <class S>
std::function<ShakeKeys(float)> ShakeMaker(S strength, int vibrato, float randomness,
                                           bool fadeOut) {
  // The arguments are captured by value because the path is drawn later, when the tween starts; S
  // selects the float or the Vector3 overload of MakeShake.
  return [=](float duration) {
    std::function<float()> random01 = [] { return Random::Value01Exclusive(); };
    return MakeShake(duration, strength, vibrato, randomness, fadeOut, random01);
  };
}

}  // namespace

// ---- handle ------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (state_) {
    // 0 becomes a single cycle, and a negative count becomes -1, which Step treats as endless.
    state_->loops = count < 0 ? -1 : std::max(1, count);
    state_->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Can still be changed while waiting, as Step compares the time waited with the current delay.
  // Negative values count as no delay.
  if (state_ && !state_->started) state_->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool on) {
  // Ignored after the start, when `duration` has already been turned from a speed into seconds.
  if (state_ && !state_->started) state_->speedBased = on;
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  // Takes effect even in mid-run, as Advance picks the clock anew for each step.
  if (state_) state_->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  if (state_ && state_->active) state_->onComplete = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool on) {
  if (state_ && !state_->started) state_->relative = on;
  return *this;
}

// Without `complete` the value stays where it is and onComplete is not called.
void TweenHandle::Kill(bool complete) {
  if (!state_) return;
  if (complete)
    CompleteNow(*state_);
  else
    state_->active = false;
}

void TweenHandle::Complete() {
  if (state_) CompleteNow(*state_);
}

// Also true during the delay, unlike IsPlaying, which needs the start to have been read.
bool TweenHandle::IsActive() const { return state_ && state_->active && !state_->TargetGone(); }

bool TweenHandle::IsPlaying() const { return IsActive() && state_->started; }

// ---- starters ----------------------------------------------------------------------------

TweenHandle Tween::To(Object* target, std::function<float()> get, std::function<void(float)> set,
                      float end, float duration) {
  return AddValue<float>(target, std::move(get), std::move(set), end, duration);
}

TweenHandle Tween::To(Object* target, std::function<Vector3()> get,
                      std::function<void(Vector3)> set, Vector3 end, float duration) {
  return AddValue<Vector3>(target, std::move(get), std::move(set), end, duration);
}

// Colour types are written ::eng::Color because inside Tween the plain name means the starter
// function.
TweenHandle Tween::To(Object* target, std::function<::eng::Color()> get,
                      std::function<void(::eng::Color)> set, ::eng::Color end, float duration) {
  return AddValue<::eng::Color>(target, std::move(get), std::move(set), end, duration);
}

TweenHandle Tween::Move(Transform* t, Vector3 end, float duration) {
  return VectorTween(t, &Transform::position, &Transform::setPosition, end, duration);
}
TweenHandle Tween::MoveX(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::position, &Transform::setPosition, 0, end, duration);
}
TweenHandle Tween::MoveY(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::position, &Transform::setPosition, 1, end, duration);
}
TweenHandle Tween::MoveZ(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::position, &Transform::setPosition, 2, end, duration);
}
TweenHandle Tween::LocalMove(Transform* t, Vector3 end, float duration) {
  return VectorTween(t, &Transform::localPosition, &Transform::setLocalPosition, end, duration);
}
TweenHandle Tween::LocalMoveX(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::localPosition, &Transform::setLocalPosition, 0, end, duration);
}
TweenHandle Tween::LocalMoveY(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::localPosition, &Transform::setLocalPosition, 1, end, duration);
}
TweenHandle Tween::LocalMoveZ(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::localPosition, &Transform::setLocalPosition, 2, end, duration);
}
TweenHandle Tween::Scale(Transform* t, Vector3 end, float duration) {
  return VectorTween(t, &Transform::localScale, &Transform::setLocalScale, end, duration);
}
TweenHandle Tween::Scale(Transform* t, float end, float duration) {
  return Scale(t, Vector3{end, end, end}, duration);
}
TweenHandle Tween::ScaleX(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::localScale, &Transform::setLocalScale, 0, end, duration);
}
TweenHandle Tween::ScaleY(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::localScale, &Transform::setLocalScale, 1, end, duration);
}
TweenHandle Tween::ScaleZ(Transform* t, float end, float duration) {
  return AxisTween(t, &Transform::localScale, &Transform::setLocalScale, 2, end, duration);
}

// Eases the three Euler angles separately; RotationChange decides which way round each one goes.
TweenHandle Tween::Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return VectorTween(t, &Transform::eulerAngles, &Transform::setEulerAngles, endEuler, duration,
                     RotationChange(mode));
}

TweenHandle Tween::LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return VectorTween(t, &Transform::localEulerAngles, &Transform::setLocalEulerAngles, endEuler,
                     duration, RotationChange(mode));
}

// Moves the local position, so the shake is relative to the parent.
TweenHandle Tween::ShakePosition(Transform* t, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
  return AddShake(t, ShakeTween::Channel::Position, duration, false, snapping,
                  ShakeMaker(strength, vibrato, randomness, fadeOut));
}

TweenHandle Tween::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
  return AddShake(t, ShakeTween::Channel::Position, duration, false, snapping,
                  ShakeMaker(strength, vibrato, randomness, fadeOut));
}

TweenHandle Tween::ShakeRotation(Transform* t, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
  return AddShake(t, ShakeTween::Channel::Rotation, duration, false, snapping,
                  ShakeMaker(strength, vibrato, randomness, fadeOut));
}

TweenHandle Tween::ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
  return AddShake(t, ShakeTween::Channel::Rotation, duration, false, snapping,
                  ShakeMaker(strength, vibrato, randomness, fadeOut));
}

// Uses no random numbers, so the same arguments give the same path.
TweenHandle Tween::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato,
                              float elasticity) {
  return AddShake(t, ShakeTween::Channel::Scale, duration, true, false,
                  [=](float d) { return MakePunch(d, punch, vibrato, elasticity); });
}

TweenHandle Tween::Color(Colored* c, ::eng::Color end, float duration) {
  if (!c) return {};
  // The tween is bound to the component as an Object. If the cast yields null it has no target,
  // and Kill(target) cannot find it.
  return AddValue<::eng::Color>(
      dynamic_cast<Object*>(c), [c] { return c->color(); }, [c](::eng::Color v) { c->setColor(v); },
      end, duration);
}

TweenHandle Tween::Fade(Colored* c, float alpha, float duration) {
  if (!c) return {};
  return AddValue<float>(
      dynamic_cast<Object*>(c), [c] { return c->color().a; },
      [c](float a) {
        ::eng::Color k = c->color();
        k.a = a;
        c->setColor(k);
      },
      alpha, duration);
}

// ---- the layer ---------------------------------------------------------------------------

int Tween::Kill(Object* target, bool complete) {
  // Null is refused, so tweens started without a target cannot be ended this way.
  if (!target) return 0;
  int n = 0;
  // Over a copy: a completion may start or kill tweens.
  auto tweens = L().tweens;
  for (auto& s : tweens) {
    // Activity is tested at each turn, since an earlier completion may have killed this one.
    // Tweens that completions start are not in the copy and live on.
    if (!s->active || s->key != target || s->TargetGone()) continue;
    ++n;
    if (complete)
      CompleteNow(*s);
    else
      s->active = false;
  }
  return n;
}

// Calls no completions and leaves values where they are. During a pass the entries stay for
// Advance to remove.
void Tween::KillAll() {
  auto& l = L();
  for (auto& s : l.tweens) s->active = false;
  if (!l.advancing) l.tweens.clear();
}

int Tween::ActiveCount() {
  int n = 0;
  for (auto& s : L().tweens)
    if (s->active && !s->TargetGone()) ++n;
  return n;
}

// Called by each Register, so the hook exists from the first tween on; later calls do nothing.
void Tween::Install() {
  auto& l = L();
  if (l.installed) return;
  l.installed = true;
  // One hook for both layers keeps their order fixed: object-bound first, then by-name.
  World::Get().AddSystem(World::Phase::Tweens, [] {
    Tween::Advance();
    NamedTween::Advance();
  });
}

void Tween::Advance() {
  auto& l = L();
  l.advancing = true;
  // Tweens started during this pass (from completions) wait for the next frame.
  size_t n = l.tweens.size();
  // The second bound covers a list that becomes shorter during the pass.
  for (size_t i = 0; i < n && i < l.tweens.size(); ++i) {
    // Copied, not referenced: a callback that starts a tween may reallocate the list while this
    // state is being stepped.
    std::shared_ptr<TweenState> s = l.tweens[i];
    if (!s->active) continue;
    if (s->TargetGone()) {
      s->active = false;
      continue;
    }
    Step(*s, s->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  l.advancing = false;
  // Removal waits until the walk is over so that indices stay valid; a handle may keep a removed
  // state alive.
  std::erase_if(l.tweens, [](const auto& s) { return !s->active; });
}

}  // namespace eng
