/*
 * Builds the waypoints of shakes and punches and reads them back at a given time. Both builders
 * take their segment count n from ShakeSegmentCount, fill n - 1 offsets, close with a zero and let
 * SegmentTimes lay out the end times, so the two lists stay equally long. SampleShake then works
 * from those lists alone and keeps nothing between calls.
 */
#include "engine/tween/ShakePath.h"

#include <cmath>

namespace eng {
namespace {

// Cumulative end times: equal segments, or segment i weighted i + 1 (later ones longer).
std::vector<float> SegmentTimes(float duration, int n, bool growing) {
  // With duration 1, n = 4 and growing, the weights 1, 2, 3, 4 sum to 10 and the end times come
  // out as 0.1, 0.3, 0.6 and 1. n must be at least 1 for back() to exist.
  std::vector<float> times(static_cast<size_t>(n));
  double total = growing ? n * (n + 1) / 2.0 : n;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += growing ? i + 1 : 1;
    times[static_cast<size_t>(i)] = static_cast<float>(duration * (sum / total));
  }
  times.back() = duration;
  return times;
}

// Picks unit directions for a shake: the first at random, each next one the opposite of the
// previous turned by up to `randomness` degrees.
class DirectionWalk {
 public:
  DirectionWalk(float randomness, bool xyOnly, const std::function<float()>& random01)
      : randomness_(randomness), xyOnly_(xyOnly), random_(random01) {}

  Vector3 Next() {
    if (first_) {
      first_ = false;
      if (xyOnly_) {
        angle_ = random_() * 360.0f;
      } else {
        // Uniform on the sphere.
        float z = 1.0f - 2.0f * random_();
        float phi = 2.0f * kPi * random_();
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir_ = {r * std::cos(phi), r * std::sin(phi), z};
      }
    } else if (xyOnly_) {
      // With randomness 90 a draw of 0.75 adds 180 + 45 degrees. The angle is not wrapped, as it
      // only feeds cos and sin.
      angle_ += 180.0f + (2.0f * random_() - 1.0f) * randomness_;
    } else {
      // Tilt the opposite direction by up to `randomness` about a random perpendicular axis.
      Vector3 back = -dir_;
      // The cross product below vanishes for parallel vectors, so a direction close to the x axis
      // uses y instead.
      Vector3 helper = std::fabs(back.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
      Vector3 a = Vector3::Cross(back, helper).Normalized();
      Vector3 b = Vector3::Cross(back, a);
      float tilt = random_() * randomness_ * kDeg2Rad;
      float spin = random_() * 2.0f * kPi;
      Vector3 axis = a * std::cos(spin) + b * std::sin(spin);
      // The axis is perpendicular to back, so these two terms are the whole rotation; normalizing
      // keeps rounding from building up over the walk.
      dir_ = (back * std::cos(tilt) + Vector3::Cross(axis, back) * std::sin(tilt)).Normalized();
    }
    if (xyOnly_) dir_ = {std::cos(angle_ * kDeg2Rad), std::sin(angle_ * kDeg2Rad), 0};
    return dir_;
  }

 private:
  float randomness_;
  bool xyOnly_;
  // Held by reference: the function must outlive the walk, which MakeShake keeps local.
  const std::function<float()>& random_;
  bool first_ = true;
  float angle_ = 0;
  Vector3 dir_;
};

}  // namespace

int ShakeSegmentCount(float duration, int vibrato) {
  float product = static_cast<float>(vibrato) * duration;
  // Vibrato 10 over 0.05 s would give 0 segments; the minimum of 2 leaves one real offset before
  // the closing zero.
  return std::max(2, static_cast<int>(std::floor(product + 1e-4f)));
}

ShakeKeys MakeShake(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                    const std::function<float()>& random01, bool xyOnly) {
  int n = ShakeSegmentCount(duration, vibrato);
  ShakeKeys keys;
  keys.offsets.reserve(static_cast<size_t>(n));
  DirectionWalk walk(randomness, xyOnly, random01);
  for (int i = 0; i < n - 1; ++i) {
    float size = fadeOut ? 1.0f - static_cast<float>(i) / n : 1.0f;
    keys.offsets.push_back(Vector3::Scale(walk.Next(), strength) * size);
  }
  keys.offsets.push_back(Vector3::zero());
  keys.times = SegmentTimes(duration, n, fadeOut);
  return keys;
}

ShakeKeys MakeShake(float duration, float strength, int vibrato, float randomness, bool fadeOut,
                    const std::function<float()>& random01, bool xyOnly) {
  return MakeShake(duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut,
                   random01, xyOnly);
}

ShakeKeys MakePunch(float duration, Vector3 punch, int vibrato, float elasticity) {
  int n = ShakeSegmentCount(duration, vibrato);
  ShakeKeys keys;
  keys.offsets.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n - 1; ++i) {
    Vector3 p = punch * (1.0f - static_cast<float>(i) / n);
    // A punch of 1 with n = 4 and elasticity 0.5 gives 1, -0.375, 0.5 and then 0.
    keys.offsets.push_back(i % 2 == 0 ? p : -p * elasticity);
  }
  keys.offsets.push_back(Vector3::zero());
  keys.times = SegmentTimes(duration, n, true);
  return keys;
}

Vector3 SampleShake(const ShakeKeys& keys, float elapsed, bool outQuadWithinSegment,
                    bool snapping) {
  Vector3 v;
  if (keys.offsets.empty() || elapsed <= 0.0f) {
    v = Vector3::zero();
  } else if (elapsed >= keys.times.back()) {
    v = keys.offsets.back();
  } else {
    size_t i = 0;
    while (elapsed > keys.times[i]) ++i;  // stops before the end: elapsed < times.back()
    float t0 = i == 0 ? 0.0f : keys.times[i - 1];
    Vector3 from = i == 0 ? Vector3::zero() : keys.offsets[i - 1];
    float span = keys.times[i] - t0;
    // A segment of no length jumps to its offset instead of dividing by zero.
    float u = span > 0.0f ? (elapsed - t0) / span : 1.0f;
    if (outQuadWithinSegment) u = u * (2.0f - u);
    v = Vector3::Lerp(from, keys.offsets[i], u);
  }
  if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
  return v;
}

}  // namespace eng
