// The object-bound tween layer driven through whole frames: start values after the delay,
// loops, kills, time modes, speed, shakes and punches, and rotation paths.
#include "engine/tween/Tween.h"

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/tween/NamedTween.h"

#include "tests/engine/tween/TweenTestSupport.h"
#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace eng;
using tween_test::AngleGap;
using tween_test::Tint;

namespace {

class TweenTest : public play::FreshRun {
 protected:
  void SetUp() override {
    // Tests with a table call SetUp again for each case, so it has to renew the object and clear
    // the counters itself; otherwise one case would see the values and completions of the case
    // before.
    play::FreshRun::SetUp();
    obj = GameObject::Create("obj");
    t = obj->transform();
    tint = obj->AddComponent<Tint>();
    value = 0;
    completions = 0;
  }
  void TearDown() override { play::FreshRun::TearDown(); }
  static void Frames(int n) { play::Frames(n); }

  GameObject* obj = nullptr;
  Transform* t = nullptr;
  Tint* tint = nullptr;
  float value = 0;  // for the generic tween
  int completions = 0;
};

TEST_F(TweenTest, OneSecondTweenEndsOnFrameSixtyWithTheDefaultEase) {
  Tween::Install();  // also called by every starter; must not double the speed
  auto h = Tween::MoveX(t, 10, 1).OnComplete([this] { ++completions; });
  Tween::Install();
  Frames(30);
  // Out-quad at half time is 1 - 0.5 x 0.5 = 0.75 of the way. If the second Install added another
  // update per frame, the tween would already be at 10 here.
  EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);  // out-quadratic at half time
  EXPECT_TRUE(h.IsPlaying());
  Frames(29);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(t->position().x, 10.0f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  // Another second of frames shows that a finished tween does not run its completion again.
  Frames(60);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValuesAreReadAfterTheDelay) {
  struct Case {
    std::string name;
    std::function<TweenHandle()> start;
    std::function<void()> changeDuringDelay;
    std::function<float()> read;
    float changed;  // what the change wrote (the tween must leave it alone during the delay)
    float mid;      // linear, half way through the tween proper
  };
  // The functions reach the object through the fixture's members when they are called, so they use
  // the one made by the latest SetUp although the table is built before it. Each mid value lies
  // halfway between the changed start and the target: 4 to 10 gives 7. For the relative case the
  // target is the changed start plus 3, so 4 to 7 gives 5.5.
  const Case cases[] = {
      {"MoveX", [&] { return Tween::MoveX(t, 10, 1); },
       [&] {
         t->setPosition({4, 1, 0});
       },
       [&] { return t->position().x; }, 4, 7},
      {"LocalMove",
       [&] {
         return Tween::LocalMove(t, {10, 10, 10}, 1);
       },
       [&] {
         t->setLocalPosition({2, 2, 2});
       },
       [&] { return t->localPosition().y; }, 2, 6},
      {"Scale", [&] { return Tween::Scale(t, 3.0f, 1); },
       [&] {
         t->setLocalScale({2, 2, 2});
       },
       [&] { return t->localScale().z; }, 2, 2.5f},
      {"LocalRotate",
       [&] {
         return Tween::LocalRotate(t, {0, 0, 90}, 1);
       },
       [&] {
         t->setLocalEulerAngles({0, 0, 30});
       },
       [&] { return t->localEulerAngles().z; }, 30, 60},
      {"Fade", [&] { return Tween::Fade(tint, 0, 1); }, [&] { tint->c.a = 0.5f; },
       [&] { return tint->c.a; }, 0.5f, 0.25f},
      {"To",
       [&] {
         return Tween::To(
             obj, [&] { return value; }, [&](float v) { value = v; }, 10, 1);
       },
       [&] { value = 20; }, [&] { return value; }, 20, 15},
      {"Relative", [&] { return Tween::MoveX(t, 3, 1).SetRelative(); },
       [&] {
         t->setPosition({4, 0, 0});
       },
       [&] { return t->position().x; }, 4, 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto h = c.start().SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    EXPECT_FALSE(h.IsPlaying());
    c.changeDuringDelay();
    // Frame 29 is the last one inside the 30-frame delay. A tween that wrote its value while
    // waiting would have overwritten the change by now.
    Frames(14);
    EXPECT_NEAR(c.read(), c.changed, 1e-4f);
    Frames(31);  // 0.5 s delay + 0.5 s of the tween
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_NEAR(c.read(), c.mid, 1e-3f);
  }
}

TEST_F(TweenTest, LoopModesAfterTheirCycles) {
  struct Case {
    LoopType type;
    int loops;
    float atOneAndAQuarter;  // 1.25 s: a quarter into the second cycle
    float atEnd;
  };
  // In the second cycle Restart runs from 0 again (2.5), Yoyo comes back from 10 (7.5) and
  // Incremental goes on from 10 towards 20 (12.5). At the end an even number of Yoyo cycles is
  // back at 0 and an odd number is at 10, while Incremental stands at 10 per cycle.
  const Case cases[] = {
      {LoopType::Restart, 2, 2.5f, 10},      {LoopType::Yoyo, 2, 7.5f, 0},
      {LoopType::Incremental, 2, 12.5f, 20}, {LoopType::Yoyo, 3, 7.5f, 10},
      {LoopType::Incremental, 3, 12.5f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    SetUp();
    auto h =
        Tween::MoveX(t, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([this] {
          ++completions;
        });
    Frames(75);
    EXPECT_NEAR(t->position().x, c.atOneAndAQuarter, 1e-3f);
    // Stops one frame before the end: for two loops 75 + 44 = 119 of 120 frames, so the next
    // single frame has to finish the tween.
    Frames(60 * c.loops - 75 - 1);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(t->position().x, c.atEnd);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
    SCOPED_TRACE(static_cast<int>(type));
    SetUp();
    auto h = Tween::MoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(-1, type).OnComplete([this] {
      ++completions;
    });
    // The range is tracked on every frame, since the position at the end alone would not show an
    // overshoot on the way. One frame moves 10 / 30 = 0.33 units, which is why the upper limit is
    // checked with a tolerance of 0.4.
    float lo = 0, hi = 0;
    for (int i = 0; i < 600; ++i) {
      Frames(1);
      lo = std::min(lo, t->position().x);
      hi = std::max(hi, t->position().x);
    }
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_GE(lo, -1e-3f);
    // 10 s are 20 cycles: the incremental one has kept going. (A restart frame that crosses a
    // cycle end shows the next cycle, so the top is a step short of 10.)
    EXPECT_NEAR(hi, type == LoopType::Incremental ? 200.0f : 10.0f, 0.4f);
  }
}

TEST_F(TweenTest, KillingWithoutCompletingLeavesTheValueAndRunsNothing) {
  auto* other = GameObject::Create("other")->transform();
  Tween::MoveX(t, 10, 1).OnComplete([this] { ++completions; });
  Tween::Scale(t, 2.0f, 1).OnComplete([this] { ++completions; });
  auto kept = Tween::MoveX(other, 10, 1);
  Frames(30);
  float x = t->position().x;
  float s = t->localScale().x;
  // Kill returns how many tweens it ended: the move and the scale on this transform, but not the
  // one on the other object.
  EXPECT_EQ(Tween::Kill(t), 2);
  Frames(60);
  EXPECT_EQ(t->position().x, x);
  EXPECT_EQ(t->localScale().x, s);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(kept.IsActive());  // the other target's tween ran to its end meanwhile
  EXPECT_EQ(other->position().x, 10.0f);

  // Killing with completion jumps to the end and runs the action once.
  auto h = Tween::MoveY(t, 5, 1).SetLoops(3, LoopType::Yoyo).OnComplete([this] { ++completions; });
  Frames(10);
  // Completing skips the remaining loops and goes to the value after the last one. Three Yoyo
  // cycles end at the far side, hence 5; two would end at 0.
  EXPECT_EQ(Tween::Kill(t, true), 1);
  EXPECT_EQ(t->position().y, 5.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
  // The handle outlives its tween, and completing through it afterwards must have no effect.
  h.Complete();
  EXPECT_EQ(completions, 1);

  // Completing during the delay reads the start first; killing through the handle stops it.
  t->setPosition({1, 0, 0});
  // The end is start plus change, 1 + 4 = 5. Without reading the start first, the jump would use a
  // position from before the tween had begun.
  Tween::MoveX(t, 4, 1).SetDelay(2).SetRelative().OnComplete([this] { ++completions; }).Complete();
  EXPECT_EQ(t->position().x, 5.0f);
  EXPECT_EQ(completions, 2);
  auto z = Tween::MoveZ(t, 8, 1).OnComplete([this] { ++completions; });
  Frames(20);
  // Unlike Complete, killing through the handle leaves the value where it is and runs no action.
  z.Kill();
  float zNow = t->position().z;
  Frames(60);
  EXPECT_EQ(t->position().z, zNow);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, GameTimeFreezesAtTimeScaleZeroWhileUnscaledRuns) {
  auto* other = GameObject::Create("other")->transform();
  int scaledDone = 0, unscaledDone = 0;
  // Delay and duration make 1.2 s, or 72 frames. The unscaled twin completes within those frames
  // at time scale 0, and the scaled one then needs all 72 again, which proves that none of its
  // delay had elapsed.
  auto scaled = Tween::MoveX(t, 10, 1).SetDelay(0.2f).OnComplete([&] { ++scaledDone; });
  auto unscaled =
      Tween::MoveX(other, 10, 1).SetDelay(0.2f).SetUpdate(true).OnComplete([&] { ++unscaledDone; });
  Time::setTimeScale(0);
  Frames(72);
  EXPECT_EQ(unscaledDone, 1);
  EXPECT_EQ(other->position().x, 10.0f);
  EXPECT_EQ(scaledDone, 0);
  EXPECT_EQ(t->position().x, 0.0f);
  EXPECT_FALSE(scaled.IsPlaying());  // not even its delay moved
  Time::setTimeScale(1);
  Frames(71);
  EXPECT_EQ(scaledDone, 0);
  Frames(1);
  EXPECT_EQ(scaledDone, 1);
  EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheChangeAtTheStart) {
  struct Case {
    float startX;  // written during the delay
    int framesToEnd;
  };
  // 0.5 s delay, then 10 units at 5 per second, or 5 units once the start moved to 5.
  const Case cases[] = {{0, 30 + 120}, {5, 30 + 60}, {15, 30 + 60}, {10, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startX);
    SetUp();
    auto h = Tween::MoveX(t, 10, 5).SetSpeedBased().SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(10);
    t->setPosition({c.startX, 0, 0});
    Frames(c.framesToEnd - 10 - 1);
    if (c.framesToEnd > 30) {
      EXPECT_TRUE(h.IsActive());
      // One frame before the end the value is 5 / 60, about 0.083, short of 10: below it when
      // coming from 0 or 5, above it when coming from 15. The case without distance is skipped, as
      // it is still in its delay then.
      EXPECT_NEAR(t->position().x, 10 - (c.startX < 10 ? 1 : -1) * 5.0f / 60, 1e-3f);
    }
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(t->position().x, 10.0f);
  }

  // A speed-based endless incremental turn keeps going at its rate: one degree per second.
  SetUp();
  Tween::LocalRotate(t, {0, 0, 1}, 1)
      .SetSpeedBased()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Frames(600);
  EXPECT_NEAR(t->localEulerAngles().z, 10.0f, 1e-2f);
  // 190 more seconds bring the total to 200 degrees. Passing 180 matters: a turn that took the
  // short way to its accumulated angle would go backwards from there.
  Frames(60 * 190);
  EXPECT_NEAR(t->localEulerAngles().z, 200.0f, 1e-1f);
}

TEST_F(TweenTest, ShakesAndPunchesEndExactlyWhereTheyStarted) {
  struct Case {
    std::string name;
    std::function<TweenHandle()> start;
    float duration;
  };
  const Case cases[] = {
      {"position", [&] { return Tween::ShakePosition(t, 0.5f, 0.3f); }, 0.5f},
      {"position flat, no fade",
       [&] {
         return Tween::ShakePosition(t, 0.7f, Vector3{0.4f, 0.2f, 0}, 12, 60, false, false);
       },
       0.7f},
      {"position snapping", [&] { return Tween::ShakePosition(t, 0.6f, 3.0f, 10, 90, true); },
       0.6f},
      {"rotation", [&] { return Tween::ShakeRotation(t, 0.3f, 20.0f); }, 0.3f},
      {"rotation z",
       [&] {
         return Tween::ShakeRotation(t, 0.4f, Vector3{0, 0, 15});
       },
       0.4f},
      {"punch",
       [&] {
         return Tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.2f);
       },
       0.2f},
      {"punch yoyo",
       [&] {
         // Each of the two loops lasts 0.4 s, so the whole tween takes the 0.8 s given below.
         return Tween::PunchScale(t, {0.15f, 0.3f, 0}, 0.4f, 10, 1).SetLoops(2, LoopType::Yoyo);
       },
       0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The starting pose differs from the defaults on purpose. A tween that ended at zero position,
    // unit scale or no rotation instead of at its start would fail.
    const Vector3 pos{1.25f, -2, 3}, scale{1.5f, 0.5f, 2};
    t->setLocalPosition(pos);
    t->setLocalEulerAngles({10, 20, 30});
    t->setLocalScale(scale);
    const Quaternion rot = t->localRotation();
    int done = 0;
    auto h = c.start().OnComplete([&] { ++done; });
    float moved = 0;
    // Rounded to the nearest frame, so that 0.7 s is 42 frames and the final single frame is
    // really the one that ends the tween.
    int frames = static_cast<int>(std::lround(c.duration * 60));
    for (int i = 0; i < frames - 1; ++i) {
      Frames(1);
      // Keeps the largest change of position, scale or rotation, whichever the case affects, so
      // that a tween that does nothing cannot pass. The dot product is taken without its sign
      // because a quaternion and its negative are the same rotation.
      moved = std::max({moved, Vector3::Distance(t->localPosition(), pos),
                        Vector3::Distance(t->localScale(), scale),
                        1 - std::fabs(Quaternion::Dot(t->localRotation(), rot))});
    }
    EXPECT_GT(moved, 1e-4f);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
    // Position and scale must match bit for bit. The rotation gets a small tolerance and, as
    // above, ignores the sign.
    EXPECT_EQ(t->localPosition(), pos);
    EXPECT_EQ(t->localScale(), scale);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(t->localRotation(), rot)), 1.0f, 1e-6f);
  }
}

TEST_F(TweenTest, FlatShakeStaysInsideItsStrengthAndRunsOnRealTime) {
  t->setLocalPosition({0, 0, -10});
  Time::setTimeScale(0);
  auto h = Tween::ShakePosition(t, 0.5f, Vector3{0.2f, 0.1f, 0}).SetUpdate(true);
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    Vector3 p = t->localPosition();
    EXPECT_LE(std::fabs(p.x), 0.2f + 1e-5f);
    EXPECT_LE(std::fabs(p.y), 0.1f + 1e-5f);
    // Zero strength on z must leave the depth exactly as it was, not merely close to it.
    EXPECT_EQ(p.z, -10.0f);
  }
  Frames(1);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(t->localPosition(), Vector3(0, 0, -10));
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessToldToSpin) {
  struct Case {
    float from, to;
    RotateMode mode;
    float atQuarter, atHalf, atEnd;
  };
  // Fast takes the smaller turn: 350 to 10 is +20, passing 355 and 0, and 0 to 270 is -90, passing
  // 337.5 and 315. FastBeyond360 covers the full difference, so 0 to 270 passes 67.5 and 135, and
  // 720 is two whole turns that read 180 after a quarter and 0 at half time.
  const Case cases[] = {
      {350, 10, RotateMode::Fast, 355, 0, 10},
      {10, 350, RotateMode::Fast, 5, 0, 350},
      {0, 270, RotateMode::Fast, 337.5f, 315, 270},
      {0, 90, RotateMode::Fast, 22.5f, 45, 90},
      {0, 270, RotateMode::FastBeyond360, 67.5f, 135, 270},
      {0, 720, RotateMode::FastBeyond360, 180, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    SetUp();
    t->setLocalEulerAngles({0, 0, c.from});
    Tween::LocalRotate(t, {0, 0, c.to}, 1, c.mode).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_LT(AngleGap(t->localEulerAngles().z, c.atQuarter), 0.05f);
    Frames(15);
    EXPECT_LT(AngleGap(t->localEulerAngles().z, c.atHalf), 0.05f);
    Frames(30);
    EXPECT_LT(AngleGap(t->localEulerAngles().z, c.atEnd), 0.01f);
  }

  // World rotation under a turned parent.
  SetUp();
  auto* parent = GameObject::Create("parent")->transform();
  parent->setLocalEulerAngles({0, 0, 90});
  t->SetParent(parent, false);
  // The target is a world angle. Halfway is 90 - 75 = 15, and the local angle ends at 300 - 90 =
  // 210 because the parent contributes 90.
  Tween::Rotate(t, {0, 0, 300}, 1).SetEase(Ease::Linear);  // from 90 the short way is -150
  Frames(30);
  EXPECT_LT(AngleGap(t->eulerAngles().z, 15), 0.05f);
  Frames(30);
  EXPECT_LT(AngleGap(t->eulerAngles().z, 300), 0.01f);
  EXPECT_LT(AngleGap(t->localEulerAngles().z, 210), 0.01f);
}

TEST_F(TweenTest, ColourTweensAllChannelsAndFadeOnlyAlpha) {
  tint->c = {1, 0, 0, 1};
  Tween::Color(tint, Color{0, 0, 1, 0.5f}, 1).SetEase(Ease::Linear);
  Frames(30);
  // Halfway from (1, 0, 0, 1) to (0, 0, 1, 0.5), alpha included: 1 to 0.5 gives 0.75.
  EXPECT_NEAR(tint->c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(tint->c.b, 0.5f, 1e-3f);
  EXPECT_NEAR(tint->c.a, 0.75f, 1e-3f);
  Frames(30);
  EXPECT_EQ(tint->c, (Color{0, 0, 1, 0.5f}));

  Tween::Fade(tint, 1, 1);
  Frames(10);
  // Fade must write alpha onto the current colour each frame. Writing back a colour remembered
  // from its start would undo this change.
  tint->c.g = 0.7f;  // someone else recolours it meanwhile
  Frames(50);
  EXPECT_EQ(tint->c, (Color{0, 0.7f, 1, 1}));
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
  auto move = Tween::Move(t, {5, 5, 5}, 1).OnComplete([this] { ++completions; });
  auto fade = Tween::Fade(tint, 0, 1).OnComplete([this] { ++completions; });
  // The getter and setter touch no object, so only the tint given as the target ties this tween to
  // the destroyed object.
  auto generic = Tween::To(
                     tint, [] { return Vector3{}; }, [](Vector3) {}, Vector3{1, 1, 1}, 1)
                     .OnComplete([this] { ++completions; });
  Frames(10);
  GameObject::Destroy(obj);
  // One frame is enough for the layer to notice the lost targets and drop their tweens without
  // completing them, so the Kill below finds nothing to count.
  Frames(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(generic.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_EQ(Tween::Kill(t), 0);
  Frames(60);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompletionsMayChainAndKillTweens) {
  // A pulse and return, like a two-step preset: the second step starts in the first's completion
  // and gets a whole second of its own.
  Tween::Scale(t, 2.0f, 1).OnComplete([this] {
    // Starts on frame 60 while the first tween is completing, and must end on frame 120. If that
    // frame's time also counted for the new tween, it would be finished after 119.
    Tween::Scale(t, 1.0f, 1).OnComplete([this] { ++completions; });
  });
  Frames(119);
  EXPECT_EQ(completions, 0);
  // With the default out-quad one frame is still missing: 1 + 1 / 3600, about 1.0003, so the
  // comparison is strict and has no tolerance.
  EXPECT_GT(t->localScale().x, 1.0f);
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(t->localScale(), Vector3::one());

  // A completion that kills another running tween of the same target.
  auto slow = Tween::MoveY(t, 10, 2).OnComplete([this] { ++completions; });
  // This Kill runs while the layer is still handling the tween that has just ended, so the set of
  // tweens changes in the middle of an update. It does not ask for completion, so the slow tween's
  // action stays unrun and the count remains at 1.
  Tween::MoveX(t, 1, 0.5f).OnComplete([this] { Tween::Kill(t); });
  Frames(30);
  EXPECT_FALSE(slow.IsActive());
  float y = t->position().y;
  // Long enough for the slow tween to have reached 10 if it were still running.
  Frames(120);
  EXPECT_EQ(t->position().y, y);
  EXPECT_EQ(completions, 1);
}

}  // namespace
