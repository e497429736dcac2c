// The by-name tween layer driven through whole frames: defaults, rotate-to correction,
// completions by operation name, loops with their delays, replacement and stopping, fades.
#include "engine/tween/NamedTween.h"

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/tween/Tween.h"

#include "tests/engine/tween/TweenTestSupport.h"
#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace eng;
using tween_test::AngleGap;
using tween_test::Tint;

namespace {

// Counts calls of its named operation "Done".
class Probe : public Component {
 public:
  int done = 0;
  void Done() { ++done; }
  const OpTable* Ops() const override {
    static const OpTable t = OpTable().Add("Done", &Probe::Done);
    return &t;
  }
};

class NamedTweenTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    obj = GameObject::Create("obj");
    t = obj->transform();
    probe = obj->AddComponent<Probe>();
    calls = 0;
  }
  void TearDown() override { play::FreshRun::TearDown(); }
  static void Frames(int n) { play::Frames(n); }

  GameObject* obj = nullptr;
  Transform* t = nullptr;
  Probe* probe = nullptr;
  int calls = 0;  // engine-side completion actions
};

TEST_F(NamedTweenTest, DefaultsAreOneSecondWorldSpaceOutExpoOnGameTime) {
  auto* parent = GameObject::Create("parent")->transform();
  parent->setPosition({100, 0, 0});
  parent->setLocalScale({2, 2, 2});
  t->SetParent(parent, false);
  t->setLocalPosition({0, 1, 1.5f});  // world (100, 2, 3)

  NamedTween::MoveTo(obj, {.x = 110});
  NamedTween::ScaleTo(obj, {.x = 3, .y = 4});
  Frames(30);
  EXPECT_NEAR(t->position().x, EvaluateNamed(NamedEase::OutExpo, 100, 110, 0.5f), 1e-3f);
  EXPECT_NEAR(t->position().y, 2, 1e-5f);  // axes not given keep their values
  EXPECT_NEAR(t->position().z, 3, 1e-5f);
  EXPECT_NEAR(t->localScale().y, EvaluateNamed(NamedEase::OutExpo, 1, 4, 0.5f), 1e-3f);
  Frames(29);
  EXPECT_EQ(NamedTween::Count(obj), 2);
  Frames(1);
  EXPECT_EQ(NamedTween::Count(obj), 0);
  EXPECT_NEAR(t->localPosition().x, 5, 1e-4f);   // world 110 under the parent's scale of 2
  EXPECT_EQ(t->localScale(), Vector3(3, 4, 1));  // scale-to is local

  // Fades default to linear and to alpha 0; nothing moves while the time scale is 0.
  auto* tint = obj->AddComponent<Tint>();
  NamedTween::FadeTo(obj, {.delay = 0.25f});
  Time::setTimeScale(0);
  Frames(60);
  EXPECT_EQ(tint->c.a, 1.0f);
  Time::setTimeScale(1);
  Frames(15 + 30);
  EXPECT_NEAR(tint->c.a, 0.5f, 1e-3f);
  Frames(30);
  EXPECT_EQ(tint->c.a, 0.0f);
}

TEST_F(NamedTweenTest, RotateToCorrectsEachAxisOnceAgainstItsStart) {
  struct Case {
    float start, target, corrected;
  };
  const Case cases[] = {
      {0, -1080, -720}, {350, 20, 380}, {10, 350, -10},  {0, 180, 180},
      {0, -180, -180},  {0, 900, 540},  {200, -300, 60}, {90, 90, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.target));
    SetUp();
    t->setEulerAngles({0, 0, c.start});
    NamedTween::RotateTo(obj, {.z = c.target, .ease = NamedEaseFromName("linear")});
    for (float quarter : {0.25f, 0.5f, 0.75f}) {
      Frames(15);
      EXPECT_LT(AngleGap(t->eulerAngles().z, c.start + (c.corrected - c.start) * quarter), 0.05f)
          << quarter;
    }
    Frames(15);
    EXPECT_LT(AngleGap(t->eulerAngles().z, c.corrected), 0.01f);
    EXPECT_EQ(NamedTween::Count(obj), 0);
  }

  // With a speed the corrected turn sets the time: 720 degrees at 360 per second, in local
  // space under a turned parent.
  SetUp();
  auto* parent = GameObject::Create("parent")->transform();
  parent->setEulerAngles({0, 0, 45});
  t->SetParent(parent, false);
  NamedTween::RotateTo(obj, {.z = -1080, .speed = 360, .isLocal = true});
  Frames(119);
  EXPECT_EQ(NamedTween::Count(obj), 1);
  Frames(1);
  EXPECT_EQ(NamedTween::Count(obj), 0);
  EXPECT_LT(AngleGap(t->localEulerAngles().z, 0), 0.01f);
  EXPECT_LT(AngleGap(t->eulerAngles().z, 45), 0.01f);
}

TEST_F(NamedTweenTest, CompletionCallsTheOperationByNameOnItsTarget) {
  struct Case {
    std::string name;
    std::string op;
    bool toOther;  // completion target: the other object, or (not given) the tweened one
    bool otherActive;
    int otherCalls, selfCalls;  // per Probe
  };
  const Case cases[] = {
      {"on the other object's every component", "Done", true, true, 1, 0},
      {"default target", "Done", false, true, 0, 1},
      {"inactive target", "Done", true, false, 0, 0},
      {"unknown operation", "Missing", true, true, 0, 0},
      {"no operation", "", false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto* other = GameObject::Create("other");
    auto* p1 = other->AddComponent<Probe>();
    other->AddComponent<Tint>();  // has no operations
    auto* p2 = other->AddComponent<Probe>();
    other->SetActive(c.otherActive);
    NamedTween::ScaleTo(obj, {.x = 2,
                              .time = 0.5f,
                              .oncomplete = c.op,
                              .oncompletetarget = c.toOther ? other : nullptr,
                              .onComplete = [this] { ++calls; }});
    Frames(29);
    EXPECT_EQ(p1->done + p2->done + probe->done, 0);
    Frames(31);
    EXPECT_EQ(p1->done, c.otherCalls);
    EXPECT_EQ(p2->done, c.otherCalls);
    EXPECT_EQ(probe->done, c.selfCalls);
    EXPECT_EQ(calls, 1);  // the engine-side action runs whatever the target
  }
}

TEST_F(NamedTweenTest, LoopsCompleteAfterEveryCycle) {
  for (std::string name : {"loop", "PINGPONG", "pingPong"}) {
    SCOPED_TRACE(name);
    SetUp();
    auto loop = NamedLoopTypeFromName(name);
    ASSERT_TRUE(loop);
    NamedTween::MoveTo(obj, {.x = 10,
                             .time = 0.5f,
                             .ease = NamedEaseFromIndex(21),
                             .loopType = *loop,
                             .oncomplete = "Done"});
    Frames(40);  // a third into the second cycle: again from the start, or on the way back
    float expected = *loop == NamedLoopType::Loop ? 10 / 3.0f : 20 / 3.0f;
    EXPECT_NEAR(t->position().x, expected, 1e-3f);
    Frames(80);
    EXPECT_EQ(probe->done, 4);
    EXPECT_NEAR(t->position().x, 0, 1e-3f);  // the fifth cycle sets off from the start
    EXPECT_EQ(NamedTween::Count(obj), 1);
  }
  EXPECT_FALSE(NamedLoopTypeFromName("bounce"));
}

TEST_F(NamedTweenTest, DelayIsWaitedBeforeEveryCycleAndStartIsReadAfterTheFirst) {
  NamedTween::MoveTo(obj, {.x = 10,
                           .delay = 0.5f,
                           .ease = NamedEase::Linear,
                           .loopType = NamedLoopType::Loop,
                           .oncomplete = "Done"});
  Frames(20);
  t->setPosition({2, 0, 0});  // during the first delay: the tween starts from here
  Frames(10 + 30);            // half way through the first cycle
  EXPECT_NEAR(t->position().x, 6, 1e-3f);
  Frames(29);
  EXPECT_EQ(probe->done, 0);
  Frames(1);  // 1.5 s
  EXPECT_EQ(probe->done, 1);
  Frames(29);  // waiting again: held at the end
  EXPECT_FLOAT_EQ(t->position().x, 10);
  Frames(1 + 15);  // a quarter into the second cycle, from the same start
  EXPECT_NEAR(t->position().x, 4, 1e-3f);
  Frames(45);
  EXPECT_EQ(probe->done, 2);
  Frames(90);
  EXPECT_EQ(probe->done, 3);
}

TEST_F(NamedTweenTest, StartingTheSameKindReplacesTheRunningOne) {
  auto* other = GameObject::Create("other");
  NamedTween::MoveTo(obj, {.x = 10, .ease = NamedEase::Linear, .oncomplete = "Done"});
  NamedTween::ScaleTo(obj, {.x = 3, .ease = NamedEase::Linear, .oncomplete = "Done"});
  NamedTween::MoveTo(other, {.x = 5});
  Frames(30);
  NamedTween::MoveTo(obj, {.x = -10, .time = 0.5f, .ease = NamedEase::Linear});
  EXPECT_EQ(NamedTween::Count(obj), 2);  // the new move and the scale
  EXPECT_EQ(NamedTween::Count(), 3);
  Frames(15);
  EXPECT_NEAR(t->position().x, -2.5f, 1e-3f);  // from 5, where the first move was replaced
  Frames(15);
  EXPECT_FLOAT_EQ(t->position().x, -10);
  EXPECT_EQ(probe->done, 1);  // only the scale's; the replaced move never completes
  EXPECT_FLOAT_EQ(t->localScale().x, 3);
  EXPECT_FLOAT_EQ(other->transform()->position().x, 5);

  // A completion may start the next tween of the same kind on the same object.
  NamedTween::ScaleTo(obj, {.x = 1, .time = 0.5f, .onComplete = [this] {
                              ++calls;
                              if (calls == 1) NamedTween::ScaleTo(obj, {.x = 2, .time = 0.5f});
                            }});
  Frames(60);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(t->localScale().x, 2);
}

TEST_F(NamedTweenTest, StopLeavesValuesWhereTheyAreAndCallsNothing) {
  auto* tint = obj->AddComponent<Tint>();
  auto* other = GameObject::Create("other");
  NamedTween::MoveTo(obj, {.x = 10, .oncomplete = "Done", .onComplete = [this] { ++calls; }});
  NamedTween::RotateTo(obj, {.z = 90, .oncomplete = "Done"});
  NamedTween::FadeTo(obj, {.alpha = 0, .oncomplete = "Done"});
  NamedTween::MoveTo(other, {.y = 4});
  Frames(20);
  NamedTween::Stop(obj);
  const Vector3 pos = t->position();
  const float z = t->eulerAngles().z, a = tint->c.a;
  Frames(90);
  EXPECT_EQ(t->position(), pos);
  EXPECT_EQ(t->eulerAngles().z, z);
  EXPECT_EQ(tint->c.a, a);
  EXPECT_EQ(probe->done, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(other->transform()->position().y, 4);  // not stopped

  // A tween whose object is destroyed ends quietly too.
  NamedTween::MoveTo(other, {.y = 0, .oncomplete = "Done", .oncompletetarget = obj});
  Frames(10);
  GameObject::Destroy(other);
  Frames(90);
  EXPECT_EQ(NamedTween::Count(), 0);
  EXPECT_EQ(probe->done, 0);
}

TEST_F(NamedTweenTest, FadeToReachesEveryColouredComponentUnderTheObject) {
  auto* own = obj->AddComponent<Tint>();
  auto* childObj = GameObject::Create("child", obj);
  auto* child = childObj->AddComponent<Tint>();
  child->c = {1, 0, 0, 0.5f};
  auto* hiddenObj = GameObject::Create("hidden", childObj);
  auto* hidden = hiddenObj->AddComponent<Tint>();
  hiddenObj->SetActive(false);
  auto* outside = GameObject::Create("outside")->AddComponent<Tint>();

  NamedTween::FadeTo(obj, {.time = 2, .alpha = 0.2f});
  Frames(60);
  EXPECT_NEAR(own->c.a, 0.6f, 1e-3f);
  EXPECT_NEAR(child->c.a, 0.35f, 1e-3f);  // each from its own start
  EXPECT_NEAR(hidden->c.a, 0.6f, 1e-3f);
  EXPECT_EQ(child->c.r, 1.0f);  // colour untouched
  Frames(60);
  EXPECT_EQ(own->c.a, 0.2f);
  EXPECT_EQ(child->c.a, 0.2f);
  EXPECT_EQ(hidden->c.a, 0.2f);
  EXPECT_EQ(outside->c.a, 1.0f);
}

TEST_F(NamedTweenTest, SpeedSetsTheDurationFromTheDistanceAndPunchEndsAtTheStart) {
  // 6-8-0 triangle: 10 units at 5 per second; the speed wins over a time.
  NamedTween::MoveTo(obj, {.x = 6, .y = 8, .time = 0.1f, .speed = 5});
  Frames(119);
  EXPECT_EQ(NamedTween::Count(obj), 1);
  Frames(1);
  EXPECT_EQ(NamedTween::Count(obj), 0);
  EXPECT_EQ(t->position(), Vector3(6, 8, 0));

  NamedTween::MoveTo(obj, {.x = 10, .ease = NamedEase::Punch});
  float peak = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    peak = std::max(peak, std::fabs(t->position().x - 6));
  }
  EXPECT_GT(peak, 1.0f);
  EXPECT_EQ(t->position(), Vector3(6, 8, 0));
}

}  // namespace
