// The tween presets for transforms, sprites and UI: kill-first or side by side, time modes,
// speed-based moves, two-step presets and their single completion.
#include "toolkit/PreAnimationsSP.h"
#include "toolkit/PreAnimationsUI.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "tests/toolkit/ToolkitTestKit.h"

#include <cmath>

using namespace eng;
using toolkit_test::ToolkitFixture;

namespace {

// Plays the tween presets on throw-away objects, moves time on frame by frame and checks both the
// value reached and how often the completion action ran. Tables feed several presets through one
// test body, so presets of a kind are held to the same rules. Lengths are turned into frames at 60
// per second. Most cases look at an effect part of the way through as well as at its end, since
// kills, pauses and the order of steps show only there. The world is cleared between table cases
// to keep objects apart.
class PreAnimationsTest : public ToolkitFixture {
 protected:
  Transform* Thing(Vector3 pos = {}) {
    GameObject* o = GameObject::Create("thing");
    o->transform()->setPosition(pos);
    return o->transform();
  }
  Image* UiImage(const std::string& name) {
    // The canvas is made when first needed and looked up by name each time, because clearing the
    // world between cases removes it.
    if (!GameObject::Find("Canvas")) UI::CreateCanvas("Canvas");
    return UI::CreateObject(name, GameObject::Find("Canvas"))->AddComponent<Image>();
  }
};

// Presets that kill first: the second call ends the first without completing it, so only the
// second action runs and the object ends at the second target.
TEST_F(PreAnimationsTest, KillFirstPresetsCalledTwiceRunOnlyTheSecond) {
  using Preset = std::function<void(Transform*, float, PreAnimationsSP::Action)>;
  struct Case {
    const char* label;
    // Each preset is wrapped to take one target number, so presets with different parameters fit
    // one table. The matching reader picks the coordinate that the preset moves.
    Preset preset;
    std::function<float(Transform*)> read;
  } cases[] = {
      {"StyleMoveX",
       [](Transform* t, float to, auto a) { PreAnimationsSP::StyleMoveX(t, to, 0.5f, false, a); },
       [](Transform* t) { return t->position().x; }},
      {"StyleMoveY",
       [](Transform* t, float to, auto a) { PreAnimationsSP::StyleMoveY(t, to, 0.5f, false, a); },
       [](Transform* t) { return t->position().y; }},
      {"StyleMove",
       [](Transform* t, float to, auto a) {
         PreAnimationsSP::StyleMove(t, {to, to, 0}, 0.5f, false, a);
       },
       [](Transform* t) { return t->position().x; }},
      {"StyleLocalMoveX",
       [](Transform* t, float to, auto a) {
         PreAnimationsSP::StyleLocalMoveX(t, to, 0.5f, false, a);
       },
       [](Transform* t) { return t->localPosition().x; }},
      {"StyleLocalMoveY",
       [](Transform* t, float to, auto a) {
         PreAnimationsSP::StyleLocalMoveY(t, to, 0.5f, false, a);
       },
       [](Transform* t) { return t->localPosition().y; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World::Get().Clear();
    GameObject* parent = GameObject::Create("parent");
    // The parent is far from the origin so that world and local coordinates differ by 100. World x
    // -2 is local x -102 here, and a preset that confused the two would miss its target clearly.
    parent->transform()->setPosition({100, 100, 0});
    Transform* t = GameObject::Create("thing", parent)->transform();
    int first = 0, second = 0;
    c.preset(t, 4, [&] { ++first; });
    // Ten frames are a third of the first move, so the second call interrupts it while it is still
    // running.
    Frames(10);
    c.preset(t, -2, [&] { ++second; });
    // One second is longer than either move needs, so a first move that had survived would have
    // run its action by now.
    Frames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(c.read(t), -2, 1e-4);
  }
}

TEST_F(PreAnimationsTest, StyleMoveFollowsItsTimeMode) {
  struct Case {
    bool unscaled;
    bool doneWhileStopped;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unscaled);
    World::Get().Clear();
    Transform* t = Thing();
    int done = 0;
    Time::setTimeScale(0);
    PreAnimationsSP::StyleMove(t, {3, 0, 0}, 0.25f, c.unscaled, [&] { ++done; });
    // 30 frames are twice the 0.25 s of the move. On unscaled time it is over by now; on game time
    // it has not advanced at all.
    Frames(30);
    EXPECT_EQ(done == 1, c.doneWhileStopped);
    Time::setTimeScale(1);
    // Here the game-time move gets its turn. For the unscaled one these frames check that its
    // action does not run a second time.
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t->position(), (Vector3{3, 0, 0}));
  }
}

TEST_F(PreAnimationsTest, StyleMoveSpReadsSecAsSpeedWithAnEvenPace) {
  Transform* t = Thing({1, 0, 0});
  int done = 0;
  // The third argument is a speed here: the distance of 10 units at 5 units per second takes 2 s.
  // After 60 frames x is 1 + 5 = 6, and one more second remains.
  PreAnimationsSP::StyleMoveSp(t, {11, 0, 0}, 5, false, [&] { ++done; });
  Frames(60);
  EXPECT_NEAR(t->position().x, 6, 1e-3) << "linear: half way after half the time";
  EXPECT_NEAR(SecondsUntil([&] { return done > 0; }, 3), 1.0, 1e-6);
  EXPECT_EQ(t->position(), (Vector3{11, 0, 0}));
}

TEST_F(PreAnimationsTest, SideBySidePresetsDoNotKillRunningTweens) {
  Transform* t = Thing();
  int moved = 0, scaled = 0;
  PreAnimationsSP::StyleLocalMove(t, {0, 5, 0}, 0.5f, false, [&] { ++moved; });
  PreAnimationsSP::StyleScaleSim(t, {2, 2, 2}, 0.5f, false, [&] { ++scaled; });
  // 0.5 s is 30 frames, plus one to spare. If either preset killed the other's tween, one of the
  // two counters would still be 0.
  Frames(31);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(t->localPosition(), (Vector3{0, 5, 0}));
  EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(PreAnimationsTest, StyleScalePulsesAndReturnsThenActsOnce) {
  Transform* t = Thing();
  int done = 0;
  PreAnimationsSP::StyleScale(t, {1, 1, 1}, {1.5f, 1.5f, 1}, 0.25f, true, [&] { ++done; });
  // 15 frames are one step of 0.25 s and reach the peak. The action must wait for the second step,
  // which returns the scale to its first value.
  Frames(15);
  EXPECT_NEAR(t->localScale().x, 1.5f, 1e-5);
  EXPECT_EQ(done, 0);
  EXPECT_NEAR(SecondsUntil([&] { return done > 0; }, 2), 0.25, 1e-6);
  EXPECT_EQ(t->localScale(), (Vector3{1, 1, 1}));
}

// Two-step fades: the action runs once, after both steps, 2 x Sec after the call.
TEST_F(PreAnimationsTest, TwoStepFadesOnSpritesAndImages) {
  enum Kind { OutAndIn, InAndOut, OutAndInDuel, InAndOutDuel };
  struct Case {
    const char* label;
    Kind kind;
    bool ui;
    // The single-target kinds leave the second object alone, so its expected end is the 0.5 it
    // starts with. In a duel the first object keeps the value of its step and the second one takes
    // the other step.
    float midA, endA, endB;  // alpha of the first target after one step and at the end;
                             // alpha of the second target at the end
  } cases[] = {
      {"sprite out and in", OutAndIn, false, 0, 1, 0.5f},
      {"sprite in and out", InAndOut, false, 1, 0, 0.5f},
      {"sprite duel out and in", OutAndInDuel, false, 0, 0, 1},
      {"sprite duel in and out", InAndOutDuel, false, 1, 1, 0},
      {"image out and in", OutAndIn, true, 0, 1, 0.5f},
      {"image in and out", InAndOut, true, 1, 0, 0.5f},
      {"image duel out and in", OutAndInDuel, true, 0, 0, 1},
      {"image duel in and out", InAndOutDuel, true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World::Get().Clear();
    // Colour is set and read through the common base, but the presets take the concrete type, so
    // typed pointers are kept beside the base ones.
    Colored *a, *b;
    SpriteRenderer *sa = nullptr, *sb = nullptr;
    Image *ia = nullptr, *ib = nullptr;
    if (c.ui) {
      a = ia = UiImage("a");
      b = ib = UiImage("b");
    } else {
      a = sa = GameObject::Create("a")->AddComponent<SpriteRenderer>();
      b = sb = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    }
    // 0.5 lies between the two ends of a fade, so a step in either direction shows up, and so does
    // a target that was not touched.
    a->setColor({1, 1, 1, 0.5f});
    b->setColor({1, 1, 1, 0.5f});
    int done = 0;
    auto act = [&] { ++done; };
    const float sec = 0.2f;
    switch (c.kind) {
      case OutAndIn:
        c.ui ? PreAnimationsUI::StyleFadeOutAndIn(ia, sec, false, act)
             : PreAnimationsSP::StyleFadeOutAndIn(sa, sec, false, act);
        break;
      case InAndOut:
        c.ui ? PreAnimationsUI::StyleFadeInAndOut(ia, sec, false, act)
             : PreAnimationsSP::StyleFadeInAndOut(sa, sec, false, act);
        break;
      case OutAndInDuel:
        c.ui ? PreAnimationsUI::StyleFadeOutAndInDuel(ia, ib, sec, false, act)
             : PreAnimationsSP::StyleFadeOutAndInDuel(sa, sb, sec, false, act);
        break;
      case InAndOutDuel:
        c.ui ? PreAnimationsUI::StyleFadeInAndOutDuel(ia, ib, sec, false, act)
             : PreAnimationsSP::StyleFadeInAndOutDuel(sa, sb, sec, false, act);
        break;
    }
    // 12 frames are 0.2 s, exactly the first step. The action then comes another 0.2 s later, 0.4
    // s after the call.
    Frames(12);
    EXPECT_NEAR(a->color().a, c.midA, 1e-5);
    EXPECT_NEAR(b->color().a, 0.5f, 1e-5) << "the second target waits for the first step";
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(SecondsUntil([&] { return done > 0; }, 2), sec, 1e-6);
    EXPECT_NEAR(a->color().a, c.endA, 1e-5);
    EXPECT_NEAR(b->color().a, c.endB, 1e-5);
    Frames(30);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(PreAnimationsTest, SingleFadesAndColoursReachTheirValues) {
  auto* spr = GameObject::Create("spr")->AddComponent<SpriteRenderer>();
  Image* img = UiImage("img");
  int done = 0;
  auto act = [&] { ++done; };
  PreAnimationsSP::StyleFadeOut(spr, 0.2f, 0.25f, false, act);
  PreAnimationsUI::StyleFadeIn(img, 0.2f, 0.75f, false, act);
  Frames(12);
  EXPECT_NEAR(spr->color().a, 0.25f, 1e-6);
  EXPECT_NEAR(img->color().a, 0.75f, 1e-6);
  const Color red{1, 0, 0, 1};
  PreAnimationsSP::StyleColor(spr, 0.2f, red, true, act);
  // The same preset exists with the length and the colour in either order; both forms are called
  // with the same goal, and both must run their action.
  PreAnimationsSP::StyleColor(spr, red, 0.2f, true, act);
  PreAnimationsUI::StyleColor(img, red, 0.2f, true, act);
  // Stopping game time after the start lets only tweens on unscaled time finish, which the three
  // colour changes asked for.
  Time::setTimeScale(0);
  Frames(12);
  EXPECT_EQ(spr->color(), red);
  EXPECT_EQ(img->color(), red);
  // Two fades and three colour changes, with one action each.
  EXPECT_EQ(done, 5);
}

TEST_F(PreAnimationsTest, RectMovesKillTheRectanglesTweensAndReachTheAnchoredValue) {
  Image* img = UiImage("panel");
  RectTransform* rect = img->rectTransform();
  rect->setAnchoredPosition({10, 20});
  int first = 0, second = 0;
  PreAnimationsUI::StyleRecMoveX(rect, 300, 0.5f, false, [&] { ++first; });
  Frames(6);
  // The vertical move ends the sideways one although they change different axes, because the kill
  // covers the whole rectangle. Two such calls therefore do not add up to a diagonal move.
  PreAnimationsUI::StyleRecMoveY(rect, -40, 0.5f, true, [&] { ++second; });
  const float xAtKill = rect->anchoredPosition().x;
  // Having passed 10 shows that the first move was really under way, so the kill below has
  // something to stop.
  EXPECT_GT(xAtKill, 10);
  EXPECT_NEAR(SecondsUntil([&] { return second > 0; }, 2), 0.5, 1e-6);
  EXPECT_EQ(first, 0);
  EXPECT_NEAR(rect->anchoredPosition().x, xAtKill, 1e-4) << "x stays where the kill left it";
  EXPECT_NEAR(rect->anchoredPosition().y, -40, 1e-4);
}

TEST_F(PreAnimationsTest, EmptyTargetsAreIgnored) {
  int done = 0;
  auto act = [&] { ++done; };
  PreAnimationsSP::StyleMove(nullptr, {1, 1, 1}, 0.1f, false, act);
  PreAnimationsSP::StyleScale(nullptr, {}, {}, 0.1f, false, act);
  PreAnimationsSP::StyleFadeOutAndInDuel(nullptr, nullptr, 0.1f, false, act);
  PreAnimationsUI::StyleRecMoveX(nullptr, 1, 0.1f, false, act);
  PreAnimationsUI::StyleFadeOut(nullptr, 0.1f, 0, false, act);
  // 20 frames are over three times the 0.1 s asked for. Without a target the action does not run
  // either, so a caller must not wait for it.
  Frames(20);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
