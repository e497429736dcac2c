// The by-name tween layer: tweens started on a scene object from named parameters, the way
// scene data and the game's tween wrapper describe them, reporting completion by calling an
// operation by its name on a target object.
//
//   NamedTween::MoveTo(hand, {.x = 2, .y = -1, .time = 0.5f, .ease = NamedEaseFromIndex(21),
//                             .isLocal = true, .oncomplete = "PlayerHand2Anim",
//                             .oncompletetarget = controller});
//
// Rules: parameters not given take the defaults below. The delay is waited (in scaled time)
// before every cycle, and at the first update after the first delay the start values are read
// (and a speed becomes a duration). The tween runs on scaled time and advances in the World's
// Tweens phase, after the object-bound layer. Starting a tween of a kind (move, rotate, scale,
// fade) on an object replaces the one of that kind it runs; Stop leaves values where they are.
// A tween whose object is destroyed ends quietly; one on an inactive object keeps running.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// None: once. Loop: start -> end every cycle. PingPong: there, then back, ... (each way is one
// cycle: it waits the delay and reports completion).
enum class NamedLoopType { None, Loop, PingPong };

// "none", "loop", "pingPong" (letter case ignored); nullopt for any other name.
std::optional<NamedLoopType> NamedLoopTypeFromName(std::string_view name);

struct TweenArgs {
  // Target per axis (position, Euler degrees or scale); an axis not given keeps its value.
  std::optional<float> x{}, y{}, z{};
  std::optional<float> time{};   // seconds; default 1
  std::optional<float> speed{};  // units (degrees) per second; wins over time when above 0
  float delay = 0;               // scaled seconds before every cycle
  // Default: out-exponential, fades linear. By number: NamedEaseFromIndex(21); by name:
  // NamedEaseFromName("easeOutSine").
  std::optional<NamedEase> ease{};
  NamedLoopType loopType = NamedLoopType::None;
  bool isLocal = false;          // world space unless set
  std::optional<float> alpha{};  // FadeTo's target alpha; default 0
  std::string oncomplete{};      // operation called by name after every cycle; empty: none
  GameObject* oncompletetarget = nullptr;  // whose components get it; default the tweened object
  std::function<void()> onComplete{};      // for engine users; runs after every cycle too
};

class NamedTween {
 public:
  // Position (world unless isLocal) to x, y, z.
  static void MoveTo(GameObject* target, const TweenArgs& args);
  // Euler angles (world unless isLocal) to x, y, z. Each axis target is corrected once against
  // its start: below start - 180 it gains 360, above start + 180 it loses 360, no more. So from
  // 0 a target of -1080 turns to -720 (two full turns) and from 350 a target of 20 goes to 380.
  static void RotateTo(GameObject* target, const TweenArgs& args);
  // Local scale to x, y, z.
  static void ScaleTo(GameObject* target, const TweenArgs& args);
  // Alpha of every `Colored` component on the object and under it (inactive children too) to
  // args.alpha, each from its own start. With a speed, the largest change sets the duration.
  static void FadeTo(GameObject* target, const TweenArgs& args);

  // Ends the object's by-name tweens: values stay where they are, nothing is called.
  static void Stop(GameObject* target);
  static void StopAll();
  // Running by-name tweens on `target` (all objects when null).
  static int Count(GameObject* target = nullptr);

  // Engine side: one step of every by-name tween (the Tweens phase calls it).
  static void Advance();
};

}  // namespace eng
