/*
 * Checks two sets of easing curves against fixed numbers. Evaluate turns a time fraction into a
 * progress fraction, while EvaluateNamed takes a start and an end and returns the eased value
 * itself, except for punch, which returns an offset. The named curves are also reached through a
 * stored number or a text name, so the tests pin both mappings as well as the shapes. The tests
 * share no data and can run in any order.
 */
#include "engine/tween/Ease.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

// The curves are computed in float and the references are rounded, so exact equality is only asked
// for at the ends.
constexpr float kTol = 1e-5f;

// Reference values worked out from the textbook formulas, independently of the code.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// A fresh run for every case (play::FreshRun).
using EaseTest = play::FreshRun;

TEST_F(EaseTest, CurvesHitKnownValues) {
  // Many in-out curves are the in curve at double time and half height: InOutQuad at 0.25 is 0.5 *
  // 0.5^2 = 0.125. Back and elastic are not: InOutBack at 0.25 gives -0.0997, not half of InBack's
  // -0.0877, because its overshoot constant is larger, and InOutElastic has a longer period.
  // Sharing the in curve's constants would fail here.
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.13397460f},
      {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::InOutCirc, 0.25f, 0.06698730f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::OutElastic, 0.25f, 0.91161165f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.01196944f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.09968184f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.8f, 0.94f},
      {Ease::OutBounce, 0.95f, 0.98453125f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, kTol)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST_F(EaseTest, EveryCurveIsExactAtTheEndsAndClampsOutside) {
  // The loop relies on the values running from 0 without gaps and on InOutBounce being the last; a
  // curve added after it would not be visited.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << i;
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << i;
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << i;
    // Time past the end has to stay at 1 even for curves that overshoot on the way, such as
    // OutBack and OutElastic.
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << i;
    // Just inside the ends the curves meet the pinned values (elastic and expo drift if
    // written carelessly; circ is steep there, hence the tiny step).
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 2e-3f) << i;
    // The tolerance leaves room for two curves: InCirc is still sqrt(2e-6) = 0.0014 short of 1
    // here, and a plain 2^(-10) term in expo leaves about 0.001.
    EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 2e-3f) << i;
  }
}

TEST_F(EaseTest, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

// The stored numbers are data: these anchors must never move.
using NamedEaseTest = play::FreshRun;

TEST_F(NamedEaseTest, AnchoredIndicesAndNames) {
  // The numbering is separate from that of Ease, so casting one enum to the other would pick the
  // wrong curve. Inserting a name in the middle would shift the later numbers and change the curve
  // that stored data refers to.
  const std::pair<int, const char*> anchors[] = {
      {0, "easeInQuad"},      {1, "easeOutQuad"},       {12, "easeInSine"},
      {13, "easeOutSine"},    {14, "easeInOutSine"},    {15, "easeInExpo"},
      {20, "easeInOutCirc"},  {21, "linear"},           {22, "spring"},
      {23, "easeInBounce"},   {26, "easeInBack"},       {29, "easeInElastic"},
      {30, "easeOutElastic"}, {31, "easeInOutElastic"}, {32, "punch"},
  };
  for (const auto& [index, name] : anchors) {
    EXPECT_EQ(NamedEaseName(NamedEaseFromIndex(index)), name) << index;
  }
  EXPECT_EQ(NamedEaseIndex(NamedEase::OutElastic), 30);
  // Punch is last, so the count is 33 and a new curve can only be added behind it, with this line
  // changed to match.
  EXPECT_EQ(NamedEaseIndex(NamedEase::Punch), kNamedEaseCount - 1);
}

TEST_F(NamedEaseTest, NameAndIndexRoundTripForAll) {
  for (int i = 0; i < kNamedEaseCount; ++i) {
    NamedEase e = NamedEaseFromIndex(i);
    EXPECT_EQ(NamedEaseIndex(e), i);
    std::string name(NamedEaseName(e));
    auto back = NamedEaseFromName(name);
    // The lookup gives an optional, so the test has to stop here when it is empty, before the
    // value is read.
    ASSERT_TRUE(back.has_value()) << name;
    EXPECT_EQ(*back, e) << name;
    // Names are unique: no other index answers to this one.
    for (int j = 0; j < kNamedEaseCount; ++j) {
      if (j != i) {
        EXPECT_NE(NamedEaseName(NamedEaseFromIndex(j)), name);
      }
    }
  }
}

TEST_F(NamedEaseTest, LookupIgnoresCaseAndRejectsUnknowns) {
  EXPECT_EQ(NamedEaseFromName("easeinoutsine"), NamedEase::InOutSine);
  EXPECT_EQ(NamedEaseFromName("EASEOUTELASTIC"), NamedEase::OutElastic);
  EXPECT_EQ(NamedEaseFromName("Linear"), NamedEase::Linear);
  // Only letter case is forgiven. A missing "ease", a missing direction or curve, a trailing space
  // or an extra letter makes the name unknown.
  for (const char* bad : {"", "easeInOut", "easeOutSine ", "outSine", "easeInOutSineX"}) {
    EXPECT_FALSE(NamedEaseFromName(bad).has_value()) << '"' << bad << '"';
  }
  // A number out of range falls back to linear, unlike an unknown name, which gives no value and
  // leaves the choice to the caller.
  EXPECT_EQ(NamedEaseFromIndex(-1), NamedEase::Linear);
  EXPECT_EQ(NamedEaseFromIndex(kNamedEaseCount), NamedEase::Linear);
}

// Every stored number, eased from 10 to 6: reference values from the textbook formulas.
TEST_F(NamedEaseTest, EachStoredNumberEasesWithItsCurve) {
  // The position in the table is the stored number. Entry 0 is easeInQuad: 10 - 4 * 0.3^2 = 9.64.
  // Values above 10 are right for in-back and in-elastic, which first pull away from the target,
  // and the last entry is punch, which swings around 0.
  const float at03[kNamedEaseCount] = {
      9.640000f,  7.960000f,  9.280000f, 9.892000f, 7.372000f, 9.568000f,  9.967600f,
      6.960400f,  9.740800f,  9.990280f, 6.672280f, 9.844480f, 9.564026f,  8.184038f,
      9.175571f,  9.968750f,  6.500000f, 9.875000f, 9.815757f, 7.143429f,  9.600000f,
      8.800000f,  6.954320f,  9.722500f, 7.277500f, 9.820000f, 10.320798f, 6.371471f,
      10.315334f, 10.015625f, 6.500000f, 9.904244f, 0.000000f};
  // A second time tells apart curves that happen to be close at 0.3. Results below 6 are
  // overshoots past the target, as in easeOutBack.
  const float at07[kNamedEaseCount] = {
      8.040000f, 6.360000f, 6.720000f, 8.628000f, 6.108000f, 6.432000f, 9.039600f,
      6.032400f, 6.259200f, 9.327720f, 6.009720f, 6.155520f, 7.815962f, 6.435974f,
      6.824429f, 9.500000f, 6.031250f, 6.125000f, 8.856571f, 6.184243f, 6.400000f,
      7.200000f, 5.911680f, 8.722500f, 6.277500f, 6.180000f, 9.628529f, 5.679202f,
      5.684666f, 9.500000f, 5.984375f, 6.095756f, -0.027063f};
  for (int i = 0; i < kNamedEaseCount; ++i) {
    NamedEase e = NamedEaseFromIndex(i);
    EXPECT_NEAR(EvaluateNamed(e, 10.0f, 6.0f, 0.3f), at03[i], 1e-4f) << NamedEaseName(e);
    EXPECT_NEAR(EvaluateNamed(e, 10.0f, 6.0f, 0.7f), at07[i], 1e-4f) << NamedEaseName(e);
    // Punch returns to 0 at both ends instead of running from start to end, so it has its own
    // test.
    if (e != NamedEase::Punch) {
      EXPECT_EQ(EvaluateNamed(e, 10.0f, 6.0f, 0.0f), 10.0f) << NamedEaseName(e);
      EXPECT_NEAR(EvaluateNamed(e, 10.0f, 6.0f, 1.0f), 6.0f, 1e-6f) << NamedEaseName(e);
    }
  }
  // Stored number 13 (out-sine), from 10 to 20 at half time.
  EXPECT_NEAR(EvaluateNamed(NamedEaseFromIndex(13), 10.0f, 20.0f, 0.5f), 17.0710678f, 1e-4f);
}

TEST_F(NamedEaseTest, SpringOvershootsThenSettles) {
  // The second number is the share of the change covered. At half time that is 1.051, so going
  // from 2 to 4 gives 2 + 2 * 1.051 = 4.102, past the target; at 0.75 it has swung back to 3.973.
  const std::pair<float, float> points[] = {
      {0.0f, 0.0f}, {0.25f, 0.66333671f}, {0.5f, 1.05101580f}, {0.75f, 0.98634514f}, {1.0f, 1.0f}};
  for (const auto& [t, fraction] : points) {
    EXPECT_NEAR(EvaluateNamed(NamedEase::Spring, 2.0f, 4.0f, t), 2.0f + 2.0f * fraction, 1e-4f)
        << t;
  }
}

TEST_F(NamedEaseTest, PunchIsZeroAtBothEndsAndScalesWithTheChange) {
  EXPECT_EQ(EvaluateNamed(NamedEase::Punch, 5.0f, 7.0f, 0.0f), 0.0f);
  EXPECT_EQ(EvaluateNamed(NamedEase::Punch, 5.0f, 7.0f, 1.0f), 0.0f);
  // amplitude (end - start) = 2; start itself is not added.
  EXPECT_NEAR(EvaluateNamed(NamedEase::Punch, 5.0f, 7.0f, 0.075f), 1.18920712f, 1e-5f);
  // The swing is the change times 2^(-10t) times a sine with a period of 0.3: 2 * 0.5 * sin 120 =
  // 0.866. At 0.5 it has faded to 2 / 32 and the sine is at 600 degrees, hence the small negative
  // value.
  EXPECT_NEAR(EvaluateNamed(NamedEase::Punch, 5.0f, 7.0f, 0.1f), 0.86602540f, 1e-5f);
  EXPECT_NEAR(EvaluateNamed(NamedEase::Punch, 5.0f, 7.0f, 0.5f), -0.05412659f, 1e-5f);
  // Swapping start and end makes the change -2, which mirrors the swing.
  EXPECT_NEAR(EvaluateNamed(NamedEase::Punch, 7.0f, 5.0f, 0.1f), -0.86602540f, 1e-5f);
}

}  // namespace
}  // namespace eng
