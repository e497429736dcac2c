/*
 * Checks the waypoints behind shakes and punches as plain data, without running frames. MakeShake
 * and MakePunch turn a duration, a strength and a vibrato into offsets paired with the times at
 * which they are reached, and SampleShake reads the offset at an elapsed time. Most tests build
 * keys and check their count, lengths, directions or timing; the last two feed hand-written keys
 * to the sampler. Random draws come from a seeded generator, so shakes built from equal seeds can
 * be compared key by key.
 */
#include "engine/tween/ShakePath.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace eng {
namespace {

// Deterministic stand-in for the game's random source.
class ShakePathTest : public play::FreshRun {
 protected:
  std::function<float()> Random(uint32_t seed) {
    // The state lives inside the returned function, so each call of Random starts its own
    // sequence. Dropping the low 8 bits leaves 24, which a float holds exactly, and dividing by
    // 2^24 keeps the result in [0, 1).
    return [state = seed]() mutable {
      state = state * 1664525u + 1013904223u;
      return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
  }
  static float Angle(Vector3 a, Vector3 b) {
    float c = Vector3::Dot(a.Normalized(), b.Normalized());
    // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
    // returns NaN, hence the clamp.
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRad2Deg;
  }
};

TEST_F(ShakePathTest, SegmentCountIsVibratoTimesDurationButAtLeastTwo) {
  struct Case {
    float duration;
    int vibrato;
    int segments;
  };
  // Fractions are cut, so 1.25 x 10 = 12.5 gives 12, but a product that misses a whole number only
  // by float rounding must still count as that number. Zero and negative vibrato fall back to the
  // minimum of 2.
  const Case cases[] = {{1.0f, 10, 10}, {0.5f, 10, 5}, {0.7f, 10, 7},   {0.3f, 10, 3},
                        {0.19f, 10, 2}, {0.1f, 10, 2}, {1.0f, 1, 2},    {1.0f, 0, 2},
                        {0.0f, 10, 2},  {2.0f, 3, 6},  {1.25f, 10, 12}, {1.0f, -5, 2},
                        {2.1f, 30, 63}};  // 30 x 2.1f rounds to 62.999996 in float
  for (const auto& c : cases) {
    EXPECT_EQ(ShakeSegmentCount(c.duration, c.vibrato), c.segments)
        << c.vibrato << " x " << c.duration;
    auto shake = MakeShake(c.duration, 1.0f, c.vibrato, 90.0f, true, Random(1));
    EXPECT_EQ(shake.offsets.size(), static_cast<size_t>(c.segments));
    EXPECT_EQ(shake.times.size(), static_cast<size_t>(c.segments));
    EXPECT_EQ(MakePunch(c.duration, {1, 1, 1}, c.vibrato, 1.0f).offsets.size(),
              static_cast<size_t>(c.segments));
  }
}

TEST_F(ShakePathTest, ShakeEndsExactlyAtTheStartAndTimesCoverTheDuration) {
  for (bool fade : {true, false}) {
    for (bool xyOnly : {true, false}) {
      auto keys = MakeShake(0.8f, Vector3{0.3f, 0.7f, 0.2f}, 10, 90.0f, fade, Random(7), xyOnly);
      // Compared exactly, not within a tolerance: any remainder here would leave the shaken object
      // displaced.
      EXPECT_EQ(keys.offsets.back(), Vector3::zero());
      EXPECT_EQ(keys.times.back(), 0.8f);
      for (size_t i = 1; i < keys.times.size(); ++i) EXPECT_GT(keys.times[i], keys.times[i - 1]);
      EXPECT_EQ(SampleShake(keys, 0.8f, false), Vector3::zero());
      EXPECT_EQ(SampleShake(keys, 5.0f, false), Vector3::zero());
      EXPECT_EQ(SampleShake(keys, 0.0f, false), Vector3::zero());
    }
  }
}

TEST_F(ShakePathTest, OffsetsNeverExceedStrengthOnAnyAxis) {
  const Vector3 strengths[] = {{1, 1, 1}, {2, 0.5f, 0}, {0, 3, 0}, {0.1f, 0.2f, 4}};
  for (Vector3 s : strengths) {
    for (bool xyOnly : {true, false}) {
      // Fading is off so that every waypoint but the last has full strength, the hardest case for
      // the limit. A strength of 0 must keep its axis still.
      auto keys = MakeShake(2.0f, s, 20, 180.0f, false, Random(3), xyOnly);
      for (const Vector3& o : keys.offsets) {
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(o[a]), s[a] + 1e-6f);
        if (xyOnly) {
          EXPECT_EQ(o.z, 0.0f);
        }
      }
      // Sampled values between waypoints stay inside too (linear motion between them).
      for (float t = 0; t <= 2.0f; t += 0.013f) {
        // The 40 segments last 0.05 s each, so a step of 0.013 s lands three or four samples in
        // each one.
        Vector3 v = SampleShake(keys, t, false);
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::fabs(v[a]), s[a] + 1e-6f);
      }
    }
  }
}

TEST_F(ShakePathTest, UniformStrengthGivesExactLengthsAndFadeOutShrinksThem) {
  // 0.8 s x 10 gives 8 segments. The loops stop before the last offset, which is zero and has no
  // direction to normalise. Faded lengths fall by an eighth of the strength per waypoint: 0.5 at i
  // = 0, 0.25 at i = 4.
  const int n = 8;
  auto faded = MakeShake(0.8f, 0.5f, 10, 60.0f, true, Random(11));
  auto steady = MakeShake(0.8f, 0.5f, 10, 60.0f, false, Random(11));
  ASSERT_EQ(faded.offsets.size(), static_cast<size_t>(n));
  for (int i = 0; i < n - 1; ++i) {
    EXPECT_NEAR(faded.offsets[i].Length(), 0.5f * (1.0f - static_cast<float>(i) / n), 1e-5f) << i;
    EXPECT_NEAR(steady.offsets[i].Length(), 0.5f, 1e-5f) << i;
  }
  // Same random draws: fading only changes lengths, not directions.
  for (int i = 0; i < n - 1; ++i) {
    Vector3 gap = faded.offsets[i].Normalized() - steady.offsets[i].Normalized();
    EXPECT_LT(gap.Length(), 1e-5f) << i;
  }
}

TEST_F(ShakePathTest, FadeOutMakesLaterSegmentsLongerWithoutItAllAreEqual) {
  auto faded = MakeShake(1.0f, 1.0f, 4, 90.0f, true, Random(5));  // N = 4, weights 1:2:3:4
  // Running sums of the weights, 1, 3, 6 and 10, divided by their total of 10.
  const float fadedEnds[] = {0.1f, 0.3f, 0.6f, 1.0f};
  auto steady = MakeShake(1.0f, 1.0f, 4, 90.0f, false, Random(5));
  const float steadyEnds[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(faded.times[i], fadedEnds[i], 1e-6f) << i;
    EXPECT_NEAR(steady.times[i], steadyEnds[i], 1e-6f) << i;
  }
}

TEST_F(ShakePathTest, EachDirectionTurnsBackWithinTheRandomness) {
  for (float randomness : {0.0f, 30.0f, 90.0f}) {
    for (bool xyOnly : {true, false}) {
      auto keys = MakeShake(3.0f, 1.0f, 10, randomness, false, Random(42), xyOnly);
      for (size_t i = 1; i + 1 < keys.offsets.size(); ++i) {
        float turn = Angle(keys.offsets[i - 1], keys.offsets[i]);
        // A randomness of 30 allows turns from 150 to 180 degrees. The slack is needed because
        // acos is very sensitive near 180: an error of 1e-7 in the cosine already shifts the angle
        // by about 0.03 degrees.
        EXPECT_GE(turn, 180.0f - randomness - 0.05f) << randomness << " seg " << i;
      }
    }
  }
  // With no randomness the shake is a back-and-forth along one line.
  auto line = MakeShake(1.0f, 1.0f, 6, 0.0f, false, Random(9), true);
  for (size_t i = 1; i + 1 < line.offsets.size(); ++i) {
    Vector3 sum = line.offsets[i] + line.offsets[i - 1];
    EXPECT_NEAR(sum.Length(), 0.0f, 1e-5f) << i;
  }
}

TEST_F(ShakePathTest, DifferentSeedsGiveDifferentShakesSameSeedTheSame) {
  auto a = MakeShake(1.0f, 1.0f, 10, 90.0f, true, Random(1));
  auto b = MakeShake(1.0f, 1.0f, 10, 90.0f, true, Random(1));
  auto c = MakeShake(1.0f, 1.0f, 10, 90.0f, true, Random(2));
  EXPECT_EQ(a.offsets, b.offsets);
  // The seed must already matter for the first direction, not just for later turns.
  EXPECT_NE(a.offsets[0], c.offsets[0]);
}

TEST_F(ShakePathTest, PunchAlternatesShrinksAndEndsAtZero) {
  const Vector3 punch{0.4f, 0.2f, 0};
  const float elasticity = 0.5f;
  auto keys = MakePunch(0.5f, punch, 10, elasticity);  // N = 5
  ASSERT_EQ(keys.offsets.size(), 5u);
  // The punch shrinks by a fifth per waypoint: 0.4, 0.32, 0.24, 0.16. Odd waypoints swing to the
  // opposite side and are also scaled by the elasticity, and the last is zero. The y values are
  // half of x because the punch is (0.4, 0.2).
  const float expectedX[] = {0.4f, -0.32f * 0.5f, 0.24f, -0.16f * 0.5f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(keys.offsets[i].x, expectedX[i], 1e-6f) << i;
    EXPECT_NEAR(keys.offsets[i].y, expectedX[i] / 2, 1e-6f) << i;
    EXPECT_EQ(keys.offsets[i].z, 0.0f);
  }
  EXPECT_EQ(keys.offsets.back(), Vector3::zero());
  EXPECT_EQ(keys.times.back(), 0.5f);
  EXPECT_EQ(SampleShake(keys, 0.5f, true), Vector3::zero());
  // Timed like a faded shake: weights 1..5 over 15.
  EXPECT_NEAR(keys.times[0], 0.5f / 15, 1e-6f);
  // The first four weights add up to 10 of 15, so the fourth waypoint comes at a third of a
  // second.
  EXPECT_NEAR(keys.times[3], 0.5f * 10 / 15, 1e-6f);
}

TEST_F(ShakePathTest, SamplingIsLinearOrOutQuadWithinASegment) {
  ShakeKeys keys{{{2, 0, 0}, {-2, 4, 0}, {0, 0, 0}}, {1.0f, 2.0f, 3.0f}};
  struct Case {
    float elapsed;
    bool outQuad;
    Vector3 expected;
  };
  // Out-quad maps half a segment to 1 - 0.5 x 0.5 = 0.75. At 1.5 s that is three quarters of the
  // way from (2, 0) to (-2, 4), which is (-1, 3); at 0.5 s it is 0.75 x 2 = 1.5.
  const Case cases[] = {
      {0.5f, false, {1, 0, 0}},  {0.5f, true, {1.5f, 0, 0}},  // from the start value
      {1.0f, false, {2, 0, 0}},  {1.0f, true, {2, 0, 0}},     // waypoints are hit exactly
      {1.25f, false, {1, 1, 0}}, {1.5f, true, {-1, 3, 0}},    // between two waypoints
      {2.5f, false, {-1, 2, 0}}, {-1.0f, true, {0, 0, 0}},    // before the start
      {3.0f, false, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Vector3 v = SampleShake(keys, c.elapsed, c.outQuad);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(v[a], c.expected[a], 1e-6f) << c.elapsed;
  }
}

// Snapping goes to the nearest whole number on either side of zero, not towards zero: 0.6 becomes
// 1 and -1.8 becomes -2.
TEST_F(ShakePathTest, SnappingRoundsEachAxis) {
  ShakeKeys keys{{{3, -3, 1}, {0, 0, 0}}, {1.0f, 2.0f}};
  EXPECT_EQ(SampleShake(keys, 0.4f, false, true), Vector3(1, -1, 0));  // (1.2, -1.2, 0.4)
  EXPECT_EQ(SampleShake(keys, 0.6f, false, true), Vector3(2, -2, 1));  // (1.8, -1.8, 0.6)
  EXPECT_EQ(SampleShake(keys, 2.0f, false, true), Vector3::zero());
}

}  // namespace
}  // namespace eng
