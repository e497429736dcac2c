// Ease curves for both tween layers.
// The object-bound layer picks a curve from `Ease` and maps a fraction 0..1 to an eased
// fraction. The by-name layer picks from `NamedEase`, whose numeric order is fixed because
// scene data and game code store the number, and eases start/end values directly.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

// Curves of the object-bound tween layer.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The object-bound layer eases with this unless a tween asks for another curve.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased fraction for `t`; t is clamped to 0..1 and the ends are exact (0 -> 0, 1 -> 1).
// Back overshoots by 1.70158 (in-out: x1.525); elastic has period 0.3 (in-out: 0.45, the
// usual stretch so each half rings like the one-sided curves).
float Evaluate(Ease ease, float t);

// Eases of the by-name tween layer, in their stored numeric order 0..32.
enum class NamedEase {
  InQuad,        // 0
  OutQuad,       // 1
  InOutQuad,     // 2
  InCubic,       // 3
  OutCubic,      // 4
  InOutCubic,    // 5
  InQuart,       // 6
  OutQuart,      // 7
  InOutQuart,    // 8
  InQuint,       // 9
  OutQuint,      // 10
  InOutQuint,    // 11
  InSine,        // 12
  OutSine,       // 13
  InOutSine,     // 14
  InExpo,        // 15
  OutExpo,       // 16
  InOutExpo,     // 17
  InCirc,        // 18
  OutCirc,       // 19
  InOutCirc,     // 20
  Linear,        // 21
  Spring,        // 22
  InBounce,      // 23
  OutBounce,     // 24
  InOutBounce,   // 25
  InBack,        // 26
  OutBack,       // 27
  InOutBack,     // 28
  InElastic,     // 29
  OutElastic,    // 30
  InOutElastic,  // 31
  Punch,         // 32
};

inline constexpr int kNamedEaseCount = 33;

// The by-name layer eases with this unless told otherwise (its fades use Linear).
inline constexpr NamedEase kDefaultNamedEase = NamedEase::OutExpo;

// Value between `start` and `end` at fraction `t` (clamped to 0..1).
// Punch is the exception: it returns only the shake-and-settle offset
// (end - start) * 2^(-10t) * sin(2*pi*t / 0.3), which is exactly 0 at both ends; `start`
// is not added, so a caller wanting a punch around a value adds that value itself.
float EvaluateNamed(NamedEase ease, float start, float end, float t);

// Ease stored as a number; numbers outside 0..32 read as Linear.
NamedEase NamedEaseFromIndex(int index);
inline constexpr int NamedEaseIndex(NamedEase ease) { return static_cast<int>(ease); }

// Camel-case name as scene data writes it: "easeInQuad" ... "easeInOutCirc", "linear",
// "spring", "easeInBounce" ... "easeInOutElastic", "punch".
std::string_view NamedEaseName(NamedEase ease);
// Inverse of NamedEaseName; letter case is ignored ("easeoutsine" works too).
std::optional<NamedEase> NamedEaseFromName(std::string_view name);

}  // namespace eng
