// Keyframe curves and clip time.
#include "engine/anim/AnimationClip.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// A fresh run for every case (play::FreshRun).
using AnimationClipTest = play::FreshRun;

TEST_F(AnimationClipTest, CurvesInterpolateLinearlyOrSmoothlyAndHoldOutside) {
  Curve c;
  c.AddKey(1, {0, 0, 0});
  c.AddKey(0, {10, 0, 0});  // out of order: kept sorted
  c.AddKey(2, {0, 360, 0});
  c.AddKey(2, {0, 400, 0});  // same time replaces
  // Smooth mode eases the fraction as 3f² - 2f³: at 0.25 that is 0.15625, so x goes from 10 to 10
  // × 0.84375 = 8.4375. At the middle of a span both modes agree, hence 200 twice. Angles are
  // plain numbers here, so 400 is not wrapped to 40.
  struct Case {
    float t;
    Interpolation mode;
    Vector3 expected;
  } cases[] = {
      {-1, Interpolation::Linear, {10, 0, 0}},         {0.25f, Interpolation::Linear, {7.5f, 0, 0}},
      {0.25f, Interpolation::Smooth, {8.4375f, 0, 0}}, {1.5f, Interpolation::Linear, {0, 200, 0}},
      {1.5f, Interpolation::Smooth, {0, 200, 0}},      {5, Interpolation::Smooth, {0, 400, 0}},
  };
  ASSERT_EQ(c.keys().size(), 3u);
  for (Case k : cases) {
    Vector3 v = c.Evaluate(k.t, k.mode);
    EXPECT_NEAR(v.x, k.expected.x, 1e-4f) << k.t;
    EXPECT_NEAR(v.y, k.expected.y, 1e-4f) << k.t;
  }
}

TEST_F(AnimationClipTest, LocalTimeWrapsWhenLoopingAndHoldsTheEndOtherwise) {
  AnimationClip clip("swing", 0.5f);
  EXPECT_FLOAT_EQ(clip.LocalTime(0.75, true), 0.25f);
  EXPECT_FLOAT_EQ(clip.LocalTime(0.75, false), 0.5f);
  // With length 0 the later of the last key (0.4) and the last event (0.6) sets the length.
  AnimationClip open("open", 0);  // runs to its last key or event
  open.RotationKey("Hand", 0.4f, {}).AddEvent(0.6f, "Done");
  EXPECT_FLOAT_EQ(open.length(), 0.6f);
}

TEST_F(AnimationClipTest, EventsBetweenTimesKeepTheirOrderAcrossLoops) {
  AnimationClip clip("swing", 1.0f, true);
  clip.AddEvent(0.7f, "B").AddEvent(0.2f, "A");
  std::string seen;
  // The window spans three passes: B at 0.7, A at 1.2, B at 1.7 and A at 2.2.
  clip.ForEachEventBetween(0.5, 2.3, true, [&](const AnimationEvent& e) { seen += e.op; });
  EXPECT_EQ(seen, "BABA");
}

}  // namespace
}  // namespace eng
