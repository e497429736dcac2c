// The object-bound tween layer: a value moves from where it is to a target over a time, with an
// ease curve, and an action may run when it ends. A tween is started on the thing it animates
// (a transform, anything `Colored`, or any value through the generic `To`) and returns a
// TweenHandle that takes its settings before the tween's first update.
//
// Timing: all tweens advance once per frame in the World's Tweens phase (after the timed
// routines). A tween started before that phase (between frames, in an update, in a routine)
// takes its first step in the same frame; one started inside the Tweens phase (from another
// tween's completion) takes its first step next frame. The delay runs first; at the first
// update after it the start value is read (so changes made during the delay count), a
// speed-based duration is worked out, and the value starts moving.
//
// Other targets use the generic `To` with a getter and a setter. A UI rectangle's anchored x:
//   Tween::To(rect, [rect] { return rect->anchoredPosition().x; },
//             [rect](float x) { rect->setAnchoredPosition({x, rect->anchoredPosition().y}); },
//             120.0f, 0.3f)
//       .SetUpdate(true);
// Slider values, audio volume and a camera's orthographic size follow the same pattern; the
// first argument is the object the tween belongs to (Kill(target) finds it by that, and the
// tween ends quietly once that object is destroyed).
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace eng {

class Colored;
class Transform;

// How a looping tween repeats: Restart runs start -> end every cycle; Yoyo runs every other
// cycle backwards (there and back); Incremental starts each cycle where the last one ended, so
// the value keeps going by the same change.
enum class LoopType { Restart, Yoyo, Incremental };

// Rotation tweens interpolate Euler angles. Fast takes the short way (each axis moves at most
// 180 degrees); FastBeyond360 moves by exactly end - start, so 720 spins twice.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
struct TweenState;
}

// A small shared handle to one tween. An empty or finished handle ignores every call.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  TweenHandle& SetEase(Ease ease);
  // count: cycles to run (0 and 1 both mean once), -1 (any negative) for ever.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // Seconds (in the tween's own time mode) before it reads its start value and moves.
  // Only the first cycle waits. Has no effect once the tween has started.
  TweenHandle& SetDelay(float seconds);
  // Reads the duration given to the starter as a speed: duration = |change| / speed, worked out
  // when the tween starts. A speed of 0 or less finishes at once. Shakes and punches ignore it.
  TweenHandle& SetSpeedBased(bool on = true);
  // True: advance by the real frame delta (runs while the time scale is 0); false: game time.
  TweenHandle& SetUpdate(bool unscaled);
  // Runs once when the last cycle ends (never for an endless tween, unless completed by hand).
  TweenHandle& OnComplete(std::function<void()> action);
  // The end value given to the starter is read as a change from the start value. Relative
  // rotations turn by exactly the given angles. Shakes and punches ignore it.
  TweenHandle& SetRelative(bool on = true);

  // Stops the tween. complete=false leaves the value where it is and runs no completion;
  // complete=true is Complete().
  void Kill(bool complete = false);
  // Jumps to the final value (for an endless tween: the end of the current cycle), runs the
  // completion action, and ends the tween. During the delay the start value is read first.
  void Complete();
  // Not yet finished, killed or dead with its target.
  bool IsActive() const;
  // Active and past its delay (the value is moving).
  bool IsPlaying() const;

 private:
  std::shared_ptr<detail::TweenState> state_;
};

class Tween {
 public:
  // Generic tweens: `get` is read once when the tween starts, `set` gets every new value.
  // `target` is the object the tween belongs to (may be null: then nothing ends it early).
  static TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set,
                        float end, float duration);
  static TweenHandle To(Object* target, std::function<Vector3()> get,
                        std::function<void(Vector3)> set, Vector3 end, float duration);
  static TweenHandle To(Object* target, std::function<::eng::Color()> get,
                        std::function<void(::eng::Color)> set, ::eng::Color end, float duration);

  // Transform tweens; a null transform gives an empty handle.
  static TweenHandle Move(Transform* t, Vector3 end, float duration);  // world position
  static TweenHandle MoveX(Transform* t, float end, float duration);
  static TweenHandle MoveY(Transform* t, float end, float duration);
  static TweenHandle MoveZ(Transform* t, float end, float duration);
  static TweenHandle LocalMove(Transform* t, Vector3 end, float duration);
  static TweenHandle LocalMoveX(Transform* t, float end, float duration);
  static TweenHandle LocalMoveY(Transform* t, float end, float duration);
  static TweenHandle LocalMoveZ(Transform* t, float end, float duration);
  static TweenHandle Scale(Transform* t, Vector3 end, float duration);  // local scale
  static TweenHandle Scale(Transform* t, float end, float duration);    // all three axes
  static TweenHandle ScaleX(Transform* t, float end, float duration);
  static TweenHandle ScaleY(Transform* t, float end, float duration);
  static TweenHandle ScaleZ(Transform* t, float end, float duration);
  // Euler angles in degrees: world rotation, and rotation relative to the parent.
  static TweenHandle Rotate(Transform* t, Vector3 endEuler, float duration,
                            RotateMode mode = RotateMode::Fast);
  static TweenHandle LocalRotate(Transform* t, Vector3 endEuler, float duration,
                                 RotateMode mode = RotateMode::Fast);

  // Shakes of the local position (units) or local Euler angles (degrees) around the start
  // value; they always end exactly on it. A float strength shakes in every direction with
  // that length; a Vector3 strength bounds each axis (a zero z keeps the shake flat).
  // Shakes and punches follow their own segment timing and ignore the ease.
  static TweenHandle ShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                                   float randomness = 90, bool snapping = false,
                                   bool fadeOut = true);
  static TweenHandle ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                   float randomness = 90, bool snapping = false,
                                   bool fadeOut = true);
  static TweenHandle ShakeRotation(Transform* t, float duration, float strength, int vibrato = 10,
                                   float randomness = 90, bool snapping = false,
                                   bool fadeOut = true);
  static TweenHandle ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                   float randomness = 90, bool snapping = false,
                                   bool fadeOut = true);
  // Bounces the local scale by +punch, -punch * elasticity, ... shrinking back to the start.
  static TweenHandle PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                                float elasticity = 1);

  // Colour (all four channels) and alpha alone of a sprite, image or text.
  static TweenHandle Color(Colored* c, ::eng::Color end, float duration);
  static TweenHandle Fade(Colored* c, float alpha, float duration);

  // Ends every tween started on `target` (the exact object given to the starter: a transform,
  // a sprite...). complete=false leaves values where they are and runs no completion action.
  // Returns how many tweens it ended.
  static int Kill(Object* target, bool complete = false);
  // Ends every tween without completing it (tests, scene resets).
  static void KillAll();
  // Tweens not yet finished or killed.
  static int ActiveCount();

  // Hooks the tween layers into the World's Tweens phase, once; every starter calls it.
  static void Install();
  // Engine side: one step of every object-bound tween (the Tweens phase calls it).
  static void Advance();
};

}  // namespace eng
