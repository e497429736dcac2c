/*
 * Computes eased values for both tween layers from one set of formulas. Evaluate maps a fraction
 * through an Ease curve; EvaluateNamed looks up the matching curve in a table and scales it
 * between start and end, handling spring and punch itself. The same table serves the conversions
 * between names and enum values, so its row order ties names, numbers and curves together.
 */
#include "engine/tween/Ease.h"

#include "engine/math/Math.h"

#include <array>
#include <cctype>
#include <cmath>

namespace eng {
namespace {

// Sets the depth of the overshoot: with this value InBack dips to about -0.1 near t = 0.42 before
// rising.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Powers 2..5 share one shape each for in, out and in-out.
float InPow(float t, int p) { return std::pow(t, static_cast<float>(p)); }
// The in-curve turned around in both time and value: for p = 2, t = 0.5 gives 1 - 0.25 = 0.75.
float OutPow(float t, int p) { return 1.0f - std::pow(1.0f - t, static_cast<float>(p)); }
float InOutPow(float t, int p) {
  float fp = static_cast<float>(p);
  // The factor 2^(p-1) makes the halves meet at 0.5. For p = 3, the first reaches 4 * 0.125 = 0.5
  // and the second starts at 1 - 1/2.
  return t < 0.5f ? std::pow(2.0f, fp - 1.0f) * std::pow(t, fp)
                  : 1.0f - std::pow(-2.0f * t + 2.0f, fp) / 2.0f;
}

struct NamedInfo {
  std::string_view name;
  std::optional<Ease> curve;  // empty for spring and punch, which have their own formulas
};

// Row i must describe the NamedEase whose number is i, as lookups go by position alone. A row left
// out at the end would still compile, as an entry with an empty name and no curve.
constexpr std::array<NamedInfo, kNamedEaseCount> kNamedEases = {{
    {"easeInQuad", Ease::InQuad},
    {"easeOutQuad", Ease::OutQuad},
    {"easeInOutQuad", Ease::InOutQuad},
    {"easeInCubic", Ease::InCubic},
    {"easeOutCubic", Ease::OutCubic},
    {"easeInOutCubic", Ease::InOutCubic},
    {"easeInQuart", Ease::InQuart},
    {"easeOutQuart", Ease::OutQuart},
    {"easeInOutQuart", Ease::InOutQuart},
    {"easeInQuint", Ease::InQuint},
    {"easeOutQuint", Ease::OutQuint},
    {"easeInOutQuint", Ease::InOutQuint},
    {"easeInSine", Ease::InSine},
    {"easeOutSine", Ease::OutSine},
    {"easeInOutSine", Ease::InOutSine},
    {"easeInExpo", Ease::InExpo},
    {"easeOutExpo", Ease::OutExpo},
    {"easeInOutExpo", Ease::InOutExpo},
    {"easeInCirc", Ease::InCirc},
    {"easeOutCirc", Ease::OutCirc},
    {"easeInOutCirc", Ease::InOutCirc},
    {"linear", Ease::Linear},
    {"spring", std::nullopt},
    {"easeInBounce", Ease::InBounce},
    {"easeOutBounce", Ease::OutBounce},
    {"easeInOutBounce", Ease::InOutBounce},
    {"easeInBack", Ease::InBack},
    {"easeOutBack", Ease::OutBack},
    {"easeInOutBack", Ease::InOutBack},
    {"easeInElastic", Ease::InElastic},
    {"easeOutElastic", Ease::OutElastic},
    {"easeInOutElastic", Ease::InOutElastic},
    {"punch", std::nullopt},
}};

// A sine wobble, damped by (1 - t)^2.2, is added to t and the sum is stretched by a factor that
// shrinks to 1. Both ends come out right: 0 at t = 0 and 1 at t = 1. Needs t <= 1, since a
// negative base with a fractional power gives NaN.
float Spring(float t) {
  float s = std::sin(kPi * t * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t;
  return s * (1.0f + 1.2f * (1.0f - t));
}

// Values cast in from outside 0..32 fall back to linear rather than reading past the table.
const NamedInfo& Info(NamedEase ease) {
  // The number passes through the range check and back: 40 becomes Linear, which is row 21.
  return kNamedEases[static_cast<size_t>(NamedEaseIndex(NamedEaseFromIndex(NamedEaseIndex(ease))))];
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// The lower test is written as !(t > 0) so that NaN also returns 0. Later formulas can then count
// on t lying strictly between 0 and 1, which keeps their square roots real.
float Evaluate(Ease ease, float t) {
  // Every curve starts at 0 and ends at 1; pinning the ends keeps expo and elastic exact.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // Without the pinned start this would begin at 2^-10, about 0.001, instead of 0.
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      // Both halves give 0.5 at the middle, where each power of two has exponent 0.
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic: {
      constexpr float w = 2.0f * kPi / kElasticPeriod;
      // The quarter-period shift puts the sine at -1 when t = 1, so the product ends at 1.
      // OutElastic uses the same shift to start at -1 + 1 = 0.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t - 1.0f - kElasticPeriod / 4) * w);
    }
    case Ease::OutElastic: {
      constexpr float w = 2.0f * kPi / kElasticPeriod;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - kElasticPeriod / 4) * w) + 1.0f;
    }
    case Ease::InOutElastic: {
      // Runs on u = 2t - 1 in -1..1, with the longer period per half.
      constexpr float w = 2.0f * kPi / kElasticInOutPeriod;
      float u = 2.0f * t - 1.0f;
      // At u = 0 the ring is -1, so the left half arrives at 0.5 and the right half leaves from
      // -0.5 + 1 = 0.5.
      float ring = std::sin((u - kElasticInOutPeriod / 4) * w);
      return u < 0.0f ? -0.5f * std::pow(2.0f, 10.0f * u) * ring
                      : 0.5f * std::pow(2.0f, -10.0f * u) * ring + 1.0f;
    }
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      float u = 2.0f * t;
      // The halves join at 0.5: u = 1 gives (kBackInOut + 1 - kBackInOut) / 2, and the second
      // half, starting at u = -1, gives (-1 + 2) / 2.
      if (u < 1.0f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
      u -= 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InBounce:
      // The bounce played backwards and upside down, so the small hops come first.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a number cast to Ease that matches no case; it then acts as linear.
  return t;
}

float EvaluateNamed(NamedEase ease, float start, float end, float t) {
  t = Clamp01(t);
  float change = end - start;
  if (ease == NamedEase::Punch) {
    // The sine is not at zero when t = 1, as 1 / 0.3 is not a whole number of swings, so the end
    // has to be pinned.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // For a change of 1, the first peak comes near t = 0.075: 2^-0.75 * sin(pi / 2), about 0.59.
    return change * std::pow(2.0f, -10.0f * t) * std::sin(2.0f * kPi * t / 0.3f);
  }
  if (ease == NamedEase::Spring) return start + change * Spring(t);
  // Spring and punch have returned by now, so the rows reached here have a curve.
  return start + change * Evaluate(Info(ease).curve.value_or(Ease::Linear), t);
}

NamedEase NamedEaseFromIndex(int index) {
  if (index < 0 || index >= kNamedEaseCount) return NamedEase::Linear;
  return static_cast<NamedEase>(index);
}

std::string_view NamedEaseName(NamedEase ease) { return Info(ease).name; }

std::optional<NamedEase> NamedEaseFromName(std::string_view name) {
  for (int i = 0; i < kNamedEaseCount; ++i) {
    // The row number is the enum value, so the index can be cast directly.
    if (SameIgnoringCase(kNamedEases[i].name, name)) return static_cast<NamedEase>(i);
  }
  // An unknown name gives an empty result, not Linear as an unknown number does, so the caller can
  // tell it from a real "linear".
  return std::nullopt;
}

}  // namespace eng
