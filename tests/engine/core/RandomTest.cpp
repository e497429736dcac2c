#include "engine/core/Random.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

namespace eng {
namespace {

std::vector<uint64_t> Draws(uint64_t seed, int n) {
  Random::Seed(seed);
  std::vector<uint64_t> out;
  for (int i = 0; i < n; ++i) {
    // Mix every kind of draw so all of them come from the one seeded source.
    out.push_back(Random::Next());
    out.push_back(static_cast<uint64_t>(Random::Range(0, 1000)));
    out.push_back(std::bit_cast<uint32_t>(Random::Range(-3.f, 3.f)));
    Vector2 p = Random::insideUnitCircle();
    out.push_back(std::bit_cast<uint32_t>(p.x) ^ (uint64_t(std::bit_cast<uint32_t>(p.y)) << 32));
  }
  return out;
}

// A fresh run for every case (play::FreshRun).
using RandomTest = play::FreshRun;

TEST_F(RandomTest, SameSeedSameSequence) {
  EXPECT_EQ(Draws(7, 100), Draws(7, 100));
  EXPECT_NE(Draws(7, 100), Draws(8, 100));
}

TEST_F(RandomTest, IntRangeIsHalfOpen) {
  Random::Seed(1);
  const struct {
    int min, max, lo, hi;
  } cases[] = {
      {5, 5, 5, 5},  // empty range returns min
      {5, 3, 5, 5},  // reversed too
      {0, 1, 0, 0},  // one value only
      {-2, 1, -2, 0},
      {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},  // span wider than int
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Range(" << c.min << ", " << c.max << ")");
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      sawLo |= v == c.lo;
      sawHi |= v == c.hi;
    }
    if (int64_t(c.hi) - c.lo < 10) {
      EXPECT_TRUE(sawLo && sawHi) << "both ends of a small range come up";
    }
  }
}

TEST_F(RandomTest, UnitMappingsReachTheirEnds) {
  EXPECT_EQ(Random::ToUnitInclusive(0), 0.f);
  EXPECT_EQ(Random::ToUnitInclusive(UINT64_MAX), 1.f);
  EXPECT_EQ(Random::ToUnitExclusive(0), 0.f);
  EXPECT_LT(Random::ToUnitExclusive(UINT64_MAX), 1.f);
  // Low bits alone do not move the result (only the top 24 count), so no rounding up.
  EXPECT_EQ(Random::ToUnitExclusive((uint64_t(1) << 40) - 1), 0.f);
}

TEST_F(RandomTest, FloatRangeStaysInsideEitherOrder) {
  Random::Seed(3);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  int hugeNegative = 0;
  for (int i = 0; i < 5000; ++i) {
    float a = Random::Range(-1.f, 4.f);
    ASSERT_GE(a, -1.f);
    ASSERT_LE(a, 4.f);
    float b = Random::Range(4.f, -1.f);
    ASSERT_GE(b, -1.f);
    ASSERT_LE(b, 4.f);
    float huge = Random::Range(-3e38f, 3e38f);  // the span itself overflows a float
    ASSERT_GE(huge, -3e38f);
    ASSERT_LE(huge, 3e38f);
    hugeNegative += huge < 0;
    float v = Random::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    float e = Random::Value01Exclusive();
    ASSERT_GE(e, 0.f);
    ASSERT_LT(e, 1.f);
  }
  EXPECT_NEAR(hugeNegative, 2500, 250) << "an overflowing span would pile up at one end";
}

// Chi-square over ten buckets: fails for a skewed mapping (say an end bucket lost or
// doubled), passes for a fair one with a wide margin.
TEST_F(RandomTest, DrawsAreRoughlyUniform) {
  Random::Seed(11);
  constexpr int kBuckets = 10, kDraws = 100000;
  auto chiSquare = [](const int(&counts)[kBuckets]) {
    double expected = double(kDraws) / kBuckets, chi = 0;
    for (int c : counts) chi += (c - expected) * (c - expected) / expected;
    return chi;
  };
  int ints[kBuckets] = {}, floats[kBuckets] = {}, exclusive[kBuckets] = {};
  for (int i = 0; i < kDraws; ++i) {
    ++ints[Random::Range(0, kBuckets)];
    ++floats[std::min(kBuckets - 1, int(Random::value() * kBuckets))];
    ++exclusive[int(Random::Value01Exclusive() * kBuckets)];
  }
  // 9 degrees of freedom: 30 is far past the 0.1% point (27.9).
  EXPECT_LT(chiSquare(ints), 30.0);
  EXPECT_LT(chiSquare(floats), 30.0);
  EXPECT_LT(chiSquare(exclusive), 30.0);

  // The disc: every point inside, and the four quadrants and the inner/outer halves
  // of the area equally filled.
  int quadrant[4] = {}, inner = 0;
  for (int i = 0; i < 40000; ++i) {
    Vector2 p = Random::insideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.f);
    ++quadrant[(p.x >= 0) + 2 * (p.y >= 0)];
    inner += p.x * p.x + p.y * p.y < 0.5f;  // radius 1/sqrt(2) holds half the area
  }
  for (int q : quadrant) EXPECT_NEAR(q, 10000, 500);
  EXPECT_NEAR(inner, 20000, 600);
}

}  // namespace
}  // namespace eng
