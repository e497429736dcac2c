// Animator state machines: transitions on parameters and exit times, clip events, layer
// blending, cross-fades and the time scale.
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr const char* kHand = "Arm_R/Hand_R";

// Counts the animation events it receives, the way the fighter's event script does.
class EventProbe : public Component {
 public:
  int counts = 0;
  int lastInt = -1;
  std::string lastText;
  // Takes no argument, so it shows only that the event arrived and how often.
  void Counts() { ++counts; }
  void WithInt(int v) { lastInt = v; }
  void WithText() {
    auto* a = GetComponent<Animator>();
    // The handler has no parameter, so it reads the argument from the event the animator is firing
    // at this moment. std::get throws if the argument holds another type, so only events with a
    // string may name this op.
    if (a && a->firingEvent()) lastText = std::get<std::string>(a->firingEvent()->arg);
  }
  const OpTable* Ops() const override {
    // Built on the first call and shared by all probes, so the returned pointer stays valid for
    // the rest of the run.
    static const OpTable t = OpTable()
                                 .Add("Counts", &EventProbe::Counts)
                                 .Add("WithInt", &EventProbe::WithInt)
                                 .Add("WithText", &EventProbe::WithText);
    return &t;
  }
};

// A clip holding the hand at one rotation about z.
AnimationClipPtr Pose(const std::string& name, float z, float length = 1, bool loop = true) {
  auto c = std::make_shared<AnimationClip>(name, length, loop);
  // A single key gives the same rotation at every time. The length therefore does not change the
  // pose, only when exit times and loops come round.
  c->RotationKey(kHand, 0, {0, 0, z});
  return c;
}

float HandZ(GameObject* fighter) {
  // Needs the Arm_R/Hand_R hierarchy that SetUp builds, since neither Find result is checked.
  float z = fighter->transform()->Find("Arm_R")->Find("Hand_R")->localEulerAngles().z;
  // Maps angles above 180 to negative ones, so a pose set to -20 and read back as 340 compares as
  // -20.
  return z > 180 ? z - 360 : z;
}

class AnimatorTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    Trace::StartCapture();
    fighter = GameObject::Create("Fighter");
    // The names must match kHand, because clips address the joint by its path below the animator's
    // object.
    GameObject* arm = GameObject::Create("Arm_R", fighter);
    GameObject::Create("Hand_R", arm);
    probe = fighter->AddComponent<EventProbe>();
    animator = fighter->AddComponent<Animator>();
  }
  void TearDown() override { play::FreshRun::TearDown(); }
  static void Frames(int n, double dt = kFrame) {
    // Steps the world by hand with a fixed dt, so the timing in these tests does not depend on the
    // machine's speed.
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
  // Counts the captured state changes into one state, over all layers and objects.
  size_t AnimRecords(const std::string& state) const {
    size_t n = 0;
    for (auto& r : Trace::OfKind("anim"))
      if (r["state"] == state) ++n;
    return n;
  }

  GameObject* fighter = nullptr;
  EventProbe* probe = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TransitionNeedsEveryCondition) {
  struct Case {
    bool swing, fail;
    const char* expected;
  } cases[] = {
      {false, false, "Idle"}, {true, false, "Swing"}, {true, true, "Idle"}, {false, true, "Idle"}};
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddBool("swing");
  ctl->AddBool("fail");
  AnimatorLayer& base = ctl->AddLayer("Base Layer");
  base.AddState("Idle", Pose("idle", 0));
  base.AddState("Swing", Pose("swing", 40));
  // Both conditions must hold at once: swing true and fail false. Of the four combinations below
  // only the second meets them.
  base.AddTransition("Idle", "Swing", {{"swing", true}, {"fail", false}});
  for (Case c : cases) {
    SCOPED_TRACE(std::string("swing ") + (c.swing ? "T" : "F") + " fail " + (c.fail ? "T" : "F"));
    // Setting the controller again starts over from the first state added. Nothing leads out of
    // Swing, so without this the third case would still be in Swing from the second one.
    animator->setController(ctl);
    Frames(1);
    animator->SetBool("swing", c.swing);
    animator->SetBool("fail", c.fail);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(0), c.expected);
  }
}

TEST_F(AnimatorTest, StateChangesAreTracedOncePerChange) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddBool("swing");
  AnimatorLayer& base = ctl->AddLayer("Base Layer");
  base.AddState("Idle", Pose("idle", 0));
  base.AddState("Swing", Pose("swing", 40));
  base.AddTransition("Idle", "Swing", {{"swing", true}});
  // This condition still holds once Idle has been reached, so for the remaining frames the
  // animator must not enter Idle again. The count of three records below would grow if it did.
  base.AddAnyStateTransition("Idle", {{"swing", false}});
  animator->setController(ctl);
  animator->SetBool("swing", true);
  Frames(20);
  animator->SetBool("swing", false);
  Frames(20);
  auto rec = Trace::OfKind("anim");
  ASSERT_EQ(rec.size(), 3u);  // entry, then one record per change
  EXPECT_EQ(rec[0]["state"], "Idle");
  EXPECT_EQ(rec[1]["state"], "Swing");
  EXPECT_EQ(rec[1]["object"], "Fighter");
  EXPECT_EQ(rec[1]["layer"], "Base Layer");
  EXPECT_EQ(rec[2]["state"], "Idle");
}

TEST_F(AnimatorTest, ExitTimeTransitions) {
  struct Case {
    const char* name;
    bool loop;
    float speed, exitTime;
    // Exit time counts in clip lengths. The 0.5 s clip takes 30 frames at speed 1, so 1.0 falls at
    // frame 30, 0.5 at frame 15 and 1.5 at frame 45; double speed brings 1.0 to frame 15. The
    // bounds leave two or three frames on either side for rounding.
    int stayFrames, switchedBy;  // still in Slap after stayFrames; left by switchedBy
  } cases[] = {
      {"end of a one-shot", false, 1, 1.0f, 27, 33},  // 0.5 s clip
      {"double speed", false, 2, 1.0f, 13, 17},
      {"half-way", false, 1, 0.5f, 13, 17},
      {"second pass of a loop", true, 1, 1.5f, 42, 48},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    auto ctl = std::make_shared<AnimatorController>();
    AnimatorLayer& base = ctl->AddLayer("Base Layer");
    base.AddState("Slap", Pose("slap", 60, 0.5f, c.loop), c.speed);
    base.AddState("Idle", Pose("idle", 0));
    // There is no condition, so the exit time alone triggers the change.
    base.AddTransition("Slap", "Idle").WithExitTime(c.exitTime);
    animator->setController(ctl);
    Frames(c.stayFrames);
    EXPECT_EQ(animator->CurrentStateName(), "Slap");
    Frames(c.switchedBy - c.stayFrames);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
  }
}

TEST_F(AnimatorTest, LoopingExitTimeWaitsForTheNextPassWhenTheConditionComesLate) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddBool("done");
  AnimatorLayer& base = ctl->AddLayer("Base Layer");
  base.AddState("Swing", Pose("swing", 30, 1.0f, true));
  base.AddState("Idle", Pose("idle", 0));
  // An exit time below 1 on a looping clip comes round in each pass, here at 0.5 and 1.5. The
  // transition needs the condition to hold when the point is crossed, not merely some time after
  // it.
  base.AddTransition("Swing", "Idle", {{"done", true}}).WithExitTime(0.5f);
  animator->setController(ctl);
  Frames(42);  // 0.7 of the first pass: past the exit point
  animator->SetBool("done", true);
  // Frame 87 in all. The condition has been true since 0.7, but the next crossing is at 1.5.
  Frames(45);  // 1.45
  EXPECT_EQ(animator->CurrentStateName(), "Swing");
  Frames(6);  // 1.55: the second pass crossed 0.5
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPass) {
  struct Case {
    const char* name;
    bool loop;
    int frames;
    double dt;
    // The event sits at 0.5 s. A single 0.8 s step jumps over it and must still fire it once, and
    // a one-shot clip held at its end must not fire it again. A looping step of 2.25 s crosses 0.5
    // and 1.5 but stops short of 2.5, which gives 2. Twenty-nine small frames reach only 0.483 s,
    // which gives 0.
    int expected;
  } cases[] = {
      {"small steps", false, 120, kFrame, 1},
      {"one step over it", false, 1, 0.8, 1},
      {"one step, then more", false, 3, 0.8, 1},
      {"looping, small steps", true, 192, kFrame, 3},  // 3.2 s: passes 0.5, 1.5, 2.5
      {"looping, one long step", true, 1, 2.25, 2},
      {"stopping short of it", false, 29, kFrame, 0},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = std::make_shared<AnimationClip>("arm_swing", 1.0f, c.loop);
    clip->RotationKey("Arm_R", 0, {0, 0, 0}).RotationKey("Arm_R", 1, {0, 0, 90});
    clip->AddEvent(0.5f, "Counts");
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddLayer("Arm Swing").AddState("Swing", clip);
    // The probe outlives each case, so its count has to start from zero again.
    probe->counts = 0;
    animator->setController(ctl);
    Frames(c.frames, c.dt);
    EXPECT_EQ(probe->counts, c.expected);
  }
}

TEST_F(AnimatorTest, EventArgumentsReachTheReceiver) {
  auto clip = std::make_shared<AnimationClip>("slap", 0.5f);
  // An event at time 0 has no earlier moment to be crossed from, so it must fire as playback
  // starts.
  clip->AddEvent(0, "WithInt", 7)
      .AddEvent(0.2f, "WithText", std::string("face"))
      .AddEvent(0.3f, "Missing");
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddLayer("Base Layer").AddState("Slap", clip);
  animator->setController(ctl);
  // Covers the whole 0.5 s, so all three events come due.
  Frames(30);
  EXPECT_EQ(probe->lastInt, 7);
  EXPECT_EQ(probe->lastText, "face");
  // The current event is set only while a handler runs; between frames there is none.
  EXPECT_EQ(animator->firingEvent(), nullptr);
  EXPECT_EQ(Trace::OfKind("log").size(), 1u);  // the event nobody takes warns once
}

TEST_F(AnimatorTest, LayerWeightMovesTheJointThatFarFromTheLayersBelow) {
  struct Case {
    // The result is 30 + weight × (90 - 30), so 0.5 gives 60. Weights are clamped to 0..1, which
    // makes 1.2 act as 1 and -0.1 act as 0.
    float weight, expectedZ;
  } cases[] = {{0, 30}, {0.5f, 60}, {1, 90}, {1.2f, 90}, {-0.1f, 30}};
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddLayer("Base Layer").AddState("Rock", Pose("rock", 30));
  // The second argument is the starting weight, so this layer is invisible until SetLayerWeight
  // raises it.
  ctl->AddLayer("Paper", 0).AddState("Paper", Pose("paper", 90));
  animator->setController(ctl);
  for (Case c : cases) {
    animator->SetLayerWeight(animator->GetLayerIndex("Paper"), c.weight);
    Frames(1);
    EXPECT_NEAR(HandZ(fighter), c.expectedZ, 0.01f) << "weight " << c.weight;
  }
}

TEST_F(AnimatorTest, ZeroWeightLayerRunsButLeavesOtherChannelsAlone) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddLayer("Base Layer").AddState("Rock", Pose("rock", 30));
  ctl->AddLayer("Swing", 0).AddState("Swing", Pose("swing", 90, 1.0f, true));
  animator->setController(ctl);
  Transform* arm = fighter->transform()->Find("Arm_R");
  arm->setLocalPosition({1, 2, 3});  // animated by no clip: the animator never writes it
  Frames(30);
  // The hidden layer's clock still ran: 30 frames are 0.5 s of a 1 s clip. If its weight were
  // raised now, it would join in mid-swing instead of at the start.
  EXPECT_NEAR(animator->normalizedTime(1), 0.5f, 1e-3f);
  EXPECT_NEAR(HandZ(fighter), 30, 0.01f);
  // Exact equality is right here, as nothing may write this position at all, not even the same
  // value with rounding.
  EXPECT_EQ(arm->localPosition(), Vector3(1, 2, 3));
}

TEST_F(AnimatorTest, CrossFadeBlendsBetweenStates) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddBool("slappos");
  AnimatorLayer& base = ctl->AddLayer("Base Layer");
  base.AddState("Idle", Pose("idle", 0));
  base.AddState("SlapIdle", Pose("slapidle", 80));
  base.AddTransition("Idle", "SlapIdle", {{"slappos", true}}).WithDuration(0.5f);
  animator->setController(ctl);
  Frames(1);
  animator->SetBool("slappos", true);
  // This frame starts the fade, and from here on the target counts as the current state although
  // the hand has barely moved.
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "SlapIdle");
  // Fifteen frames are half of the 0.5 s fade, hence 40 of 80 degrees. A single frame is worth
  // about 2.7 degrees, so the 0.5 tolerance also fixes where the fade starts: the frame that made
  // the switch adds nothing to it.
  Frames(15);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_NEAR(HandZ(fighter), 40, 0.5f);
  // Thirty-one frames after the switch, one more than the fade needs.
  Frames(16);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(HandZ(fighter), 80, 0.01f);
}

TEST_F(AnimatorTest, StateFadingOutStillFiresItsEvents) {
  auto slap = std::make_shared<AnimationClip>("slap", 1.0f);
  slap->RotationKey(kHand, 0, {0, 0, 0}).AddEvent(0.9f, "Counts");
  auto ctl = std::make_shared<AnimatorController>();
  AnimatorLayer& base = ctl->AddLayer("Base Layer");
  base.AddState("Slap", slap);
  base.AddState("Idle", Pose("idle", 0));
  // The fade starts at 0.8 s and lasts until about 1.1 s, so the event at 0.9 s falls inside it.
  // Slap is no longer the current state by then, but its clip has to keep advancing for the event
  // to fire.
  base.AddTransition("Slap", "Idle").WithExitTime(0.8f).WithDuration(0.3f);
  animator->setController(ctl);
  Frames(51);  // 0.85 s: already fading into Idle
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(probe->counts, 0);
  // Reaches 0.95 s, past the event and before the fade is over.
  Frames(6);
  EXPECT_EQ(probe->counts, 1);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesUnlessOnRealTime) {
  struct Case {
    const char* name;
    float timeScale, speed;
    // The last column is the expected outcome and steers every check below: the pose, the clock,
    // the event and the transition either all proceed or all stand still.
    bool unscaled, moves;
  } cases[] = {
      {"time scale 0", 0, 1, false, false},
      {"animator speed 0", 1, 0, false, false},
      {"unscaled at time scale 0", 0, 1, true, true},
      {"running", 1, 1, false, true},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = std::make_shared<AnimationClip>("swing", 1.0f, true);
    clip->RotationKey(kHand, 0, {0, 0, 0})
        .RotationKey(kHand, 1, {0, 0, 90})
        .AddEvent(0.4f, "Counts");
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddBool("win");
    AnimatorLayer& base = ctl->AddLayer("Base Layer");
    base.AddState("Swing", clip);
    base.AddState("Win", Pose("win", -20));
    base.AddTransition("Swing", "Win", {{"win", true}});
    probe->counts = 0;
    animator->setController(ctl);
    // The previous case may have left the speed at 0, and the first 12 frames have to run normally
    // in each case.
    animator->speed = 1;
    animator->unscaledTime = c.unscaled;
    Frames(12);  // 0.2 s
    // Reference values from a running animator: normalised time 0.2 and the hand at about 18
    // degrees.
    float z = HandZ(fighter), t = animator->normalizedTime();
    Time::setTimeScale(c.timeScale);
    animator->speed = c.speed;
    // In the moving cases this adds 0.5 s and ends at 0.7, so the event at 0.4 is crossed exactly
    // once. The clip does not wrap, so the hand cannot land on its old angle by chance.
    Frames(30);
    EXPECT_EQ(HandZ(fighter) != z, c.moves);
    EXPECT_EQ(animator->normalizedTime() != t, c.moves);
    EXPECT_EQ(probe->counts, c.moves ? 1 : 0);
    // A frozen animator does not evaluate transitions either, so the parameter is set but Swing
    // stays current.
    animator->SetBool("win", true);
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), c.moves ? "Win" : "Swing");
    // Time scale is global, and the next case needs it back at 1 for its opening frames.
    Time::setTimeScale(1);
  }
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndUnknownNamesWarnOnce) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddBool("win");
  ctl->AddLayer("Base Layer").AddState("Idle", Pose("idle", 0));
  AnimatorLayer& hands = ctl->AddLayer("Hands");
  hands.AddState("Open", Pose("open", 0));
  hands.AddState("Fist", Pose("fist", 70, 2.0f));
  animator->setController(ctl);
  EXPECT_EQ(animator->GetLayerIndex("Hands"), 1);
  EXPECT_EQ(animator->GetLayerIndex("Feet"), -1);
  // Layer -1 means the state is looked up by name in the layers, and Fist is found in layer 1. The
  // start is a fraction of the clip, so 0.25 of 2 s is 0.5 s in.
  animator->Play("Fist", -1, 0.25f);
  // Checked before any frame has run: Play switches the state, sets its time and writes the trace
  // record on the spot.
  EXPECT_EQ(animator->CurrentStateName(1), "Fist");
  EXPECT_FLOAT_EQ(animator->normalizedTime(1), 0.25f);
  EXPECT_EQ(AnimRecords("Fist"), 1u);
  Frames(1);
  // Hands was added without a weight and still hides the base layer's 0 degrees completely, so a
  // layer starts at full weight by default.
  EXPECT_NEAR(HandZ(fighter), 70, 0.01f);

  // Drops earlier records so that only the warnings provoked below are counted.
  Trace::ClearCaptured();
  animator->SetBool("typo", true);
  animator->SetBool("typo", true);
  EXPECT_FALSE(animator->GetBool("typo"));
  animator->Play("Nowhere");
  // One warning for the unknown parameter, however often it is set or read, and one for the
  // unknown state. The failed Play leaves the running state as it was.
  EXPECT_EQ(Trace::OfKind("log").size(), 2u);
  EXPECT_EQ(animator->CurrentStateName(1), "Fist");
}

}  // namespace
}  // namespace eng
