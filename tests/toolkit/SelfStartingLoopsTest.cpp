// The self-starting loops: the fader's rate-or-duration rule and its end event, the rotator's
// swing and endless turn in every space and time mode, and the pulse that pauses when disabled.
#include "toolkit/UI_FaderImage.h"
#include "toolkit/UI_Rotator.h"
#include "toolkit/UI_Scale.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "tests/toolkit/ToolkitTestKit.h"

#include <cmath>

using namespace eng;
using toolkit_test::ToolkitFixture;

namespace {

// Counts calls instead of setting a flag, so that an end event fired twice shows up as 2.
class Listener : public Component {
 public:
  int ended = 0;
  void Ended() { ++ended; }
  const OpTable* Ops() const override {
    // The key "Ended" is what the EventAtEnd bindings below name, so the two strings must stay the
    // same. The table is a function-local static, built on the first call and shared by every
    // Listener.
    static OpTable t = OpTable().Add("Ended", &Listener::Ended);
    return &t;
  }
};

class SelfStartingLoopsTest : public ToolkitFixture {};

// On game time Speed is the duration; on unscaled time it is a rate in alpha per second.
TEST_F(SelfStartingLoopsTest, FaderTakesSpeedAsDurationOrRate) {
  // Going from alpha 1 to 0 at Speed 2 takes 2 s as a duration but 1 / 2 = 0.5 s as a rate. The
  // last row tells a rate from a fixed time: a change of 0.5 takes 0.5 / 2 = 0.25 s.
  struct Case {
    bool useImage, unscaled;
    float speed, from, to;
    double wantSeconds;
  } cases[] = {
      {true, false, 2, 1, 0, 2.0}, {true, true, 2, 1, 0, 0.5},     {false, false, 2, 1, 0, 2.0},
      {false, true, 2, 1, 0, 0.5}, {true, true, 2, 0.5f, 0, 0.25},  // half the change, half the
                                                                    // time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "image " << c.useImage << " unscaled " << c.unscaled);
    // The fixture's SetUp runs once for the whole test, not for each row, so the previous row's
    // objects are cleared here.
    World::Get().Clear();
    Listener* listener = GameObject::Create("listener")->AddComponent<Listener>();
    World::Get().BeginBuild();
    GameObject* canvas = UI::CreateCanvas("Canvas")->gameObject();
    GameObject* o = UI::CreateObject("fader", canvas);
    auto* img = o->AddComponent<Image>();
    auto* spr = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    // The cast gives both branches of the ?: the type Colored*, so one pointer serves to set and
    // read the alpha of either kind of target.
    Colored* target = c.useImage ? static_cast<Colored*>(img) : spr;
    target->setColor({1, 1, 1, c.from});
    auto* fader = o->AddComponent<UI_FaderImage>();
    fader->UseImage = c.useImage;
    // Both targets are set in every row, so UseImage alone decides which one fades.
    fader->image = img;
    fader->spriteimage = spr;
    fader->Speed = c.speed;
    fader->UnscaleTime = c.unscaled;
    fader->FadeAmmount = c.to;
    fader->EventAtEnd = {OpBinding{listener->gameObject(), "Ended", std::nullopt}};
    World::Get().EndBuild();
    // The wanted times are whole numbers of 1/60 s frames (120, 30 and 15), which is why so tight
    // a tolerance can hold. The 5 s limit only ends the wait if the event never comes.
    EXPECT_NEAR(SecondsUntil([&] { return listener->ended > 0; }, 5), c.wantSeconds, 1e-6);
    EXPECT_NEAR(target->color().a, c.to, 1e-6);
    // Half a second more, to show that the event does not fire again after the end.
    Frames(30);
    EXPECT_EQ(listener->ended, 1);
  }
}

TEST_F(SelfStartingLoopsTest, LoopingFaderSwingsForEverAndNeverEnds) {
  Listener* listener = GameObject::Create("listener")->AddComponent<Listener>();
  World::Get().BeginBuild();
  auto* spr = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
  auto* fader = spr->gameObject()->AddComponent<UI_FaderImage>();
  fader->spriteimage = spr;
  fader->Loop = true;
  fader->FadeAmmount = 0;
  // On game time this is the duration of one leg: 0.5 s, or 30 frames down to 0 and 30 frames back
  // to 1.
  fader->Speed = 0.5f;
  fader->EventAtEnd = {OpBinding{listener->gameObject(), "Ended", std::nullopt}};
  World::Get().EndBuild();
  Frames(30);
  EXPECT_NEAR(spr->color().a, 0, 1e-5);
  Frames(30);
  EXPECT_NEAR(spr->color().a, 1, 1e-5);
  // Ten more legs of 30 frames. The end event must still be silent and the single looping tween
  // still alive.
  Frames(300);
  EXPECT_EQ(listener->ended, 0);
  EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(SelfStartingLoopsTest, FaderWithoutTargetOrEventIsHarmless) {
  World::Get().BeginBuild();
  auto* spr = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
  // Two faders share this object: this one has no target, the next has a target but no end event.
  // The first must not disturb the second.
  spr->gameObject()->AddComponent<UI_FaderImage>()->UseImage = true;  // no image set
  auto* fader = spr->gameObject()->AddComponent<UI_FaderImage>();
  fader->spriteimage = spr;
  fader->FadeAmmount = 0.5f;
  fader->Speed = 0.1f;
  World::Get().EndBuild();
  // The fade lasts 0.1 s, which is 6 frames, so 10 frames are enough to finish it.
  Frames(10);
  EXPECT_NEAR(spr->color().a, 0.5f, 1e-6);
}

// With Loop the rotator swings between its start and RotationAngle, in each space and time mode.
TEST_F(SelfStartingLoopsTest, RotatorSwingsBetweenStartAndTarget) {
  struct Case {
    bool local, unscaled;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "local " << c.local << " unscaled " << c.unscaled);
    World::Get().Clear();
    // A looping tween does not finish by itself, so the last row's swing is stopped before a new
    // rotor is built.
    Tween::KillAll();
    World::Get().BeginBuild();
    GameObject* parent = GameObject::Create("parent");
    // The tilted parent makes local and world angles differ by 10 degrees. With an upright parent,
    // both space modes would give the same readings.
    parent->transform()->setEulerAngles({0, 0, 10});
    GameObject* o = GameObject::Create("rotor", parent);
    auto* rot = o->AddComponent<UI_Rotator>();
    rot->RotationAngle = {0, 0, 40};
    rot->Speed = 60;  // degrees per second
    rot->Loop = true;
    rot->Local = c.local;
    rot->UnscaleTime = c.unscaled;
    World::Get().EndBuild();
    // Stopped game time in the unscaled rows means that the rotor can turn only if it really runs
    // on unscaled time. Each row sets the scale anew, so a 0 does not leak into the next.
    Time::setTimeScale(c.unscaled ? 0 : 1);
    // Start: local 0 (world 10). Local target 40 is a 40 degree swing; world target 40 is 30.
    const float swing = c.local ? 40 : 30;
    // The first 60 is the speed and the second the frame rate, so 40 degrees take 40 frames and 30
    // degrees take 30. Rounding keeps a float just under a whole number from losing a frame.
    const int framesPerSwing = static_cast<int>(std::lround(swing / 60 * 60));
    auto z = [&] {
      return c.local ? o->transform()->localEulerAngles().z : o->transform()->eulerAngles().z;
    };
    const float start = c.local ? 0 : 10;
    // Out, back and out again: the third leg shows that the swing repeats and does not stop after
    // one return.
    Frames(framesPerSwing);
    EXPECT_NEAR(z(), 40, 1e-2);
    Frames(framesPerSwing);
    EXPECT_NEAR(z(), start, 1e-2);
    Frames(framesPerSwing);
    EXPECT_NEAR(z(), 40, 1e-2);
  }
}

TEST_F(SelfStartingLoopsTest, RotatorWithoutLoopKeepsTurning) {
  World::Get().BeginBuild();
  GameObject* o = GameObject::Create("rotor");
  o->AddComponent<UI_Rotator>();  // the defaults: (0, 0, 1) at one degree per second
  GameObject* fast = GameObject::Create("fast");
  auto* rot = fast->AddComponent<UI_Rotator>();
  rot->RotationAngle = {0, 0, 90};
  rot->Speed = 90;
  World::Get().EndBuild();
  // The slow rotor turns 1 * 2.5 = 2.5 degrees and the fast one 90 * 2.5 = 225. That is well past
  // its RotationAngle of 90, so without Loop the angle is not a place to stop.
  Frames(150);  // 2.5 s
  EXPECT_NEAR(o->transform()->eulerAngles().z, 2.5f, 1e-2);
  EXPECT_NEAR(fast->transform()->eulerAngles().z, 225, 1e-2);
  Time::setTimeScale(0);
  Frames(60);
  EXPECT_NEAR(fast->transform()->eulerAngles().z, 225, 1e-2) << "game time stops it";
}

TEST_F(SelfStartingLoopsTest, PulseRunsWhileEnabledAndPausesWhereItIsWhenDisabled) {
  GameObject* o = GameObject::Create("card");
  auto* pulse = o->AddComponent<UI_Scale>();
  pulse->NewScaleVector = {1.5f, 1, 1};
  pulse->Speed = 1;  // a change of 0.5 at one unit per second: 0.5 s each way
  // Switched off and on before the first frame, the pulse must still reach its peak in 0.5 s, as
  // if it had been started once.
  pulse->setEnabled(false);
  pulse->setEnabled(true);
  Frames(30);
  EXPECT_NEAR(o->transform()->localScale().x, 1.5f, 1e-5);
  // Halfway through the return leg: 1.5 - 0.25 = 1.25. The tolerance of 0.05 allows about three
  // frames, each worth 1/60.
  Frames(15);
  const float held = o->transform()->localScale().x;
  EXPECT_NEAR(held, 1.25f, 0.05f);
  pulse->setEnabled(false);
  Frames(30);
  // The comparison is exact because nothing may write the scale while the pulse is off.
  EXPECT_EQ(o->transform()->localScale().x, held);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  // Enabled again it pulses from where it stopped.
  pulse->setEnabled(true);
  // The pulse was shrinking when it was held, so a larger value here shows that it sets out
  // towards NewScaleVector again.
  Frames(1);
  EXPECT_GT(o->transform()->localScale().x, held);
  Frames(60);
  // Switching back on must leave one tween running, not one for each time it was enabled.
  EXPECT_EQ(Tween::ActiveCount(), 1);
}

}  // namespace
