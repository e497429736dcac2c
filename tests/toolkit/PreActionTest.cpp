// PreAction's own operations: random draws with memory, picking under the pointer, camera
// shakes, blinks, pulses and pops, the music cross-fade and destruction.
#include "toolkit/PreAction.h"
#include "toolkit/PreActionFlow.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "shell/BackGroundMusic.h"
#include "tests/toolkit/ToolkitTestKit.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace eng;
using toolkit_test::ToolkitFixture;

namespace {

// Runs PreAction's static operations against small scenes and watches what they do over simulated
// frames. Frames advance at 60 per second, so waits are written as frame counts and lengths are
// measured with SecondsUntil. The operations share state that outlives a single test: the memory
// of the random sequences, the running tweens, the time scale and the installed flow. Tests
// therefore start from reset lists, and table-driven ones clear the world between cases. A
// completion counter together with the number of active tweens shows that an effect ended once and
// left nothing running.
class PreActionTest : public ToolkitFixture {
 protected:
  // The two memory lists are static and each set-up call appends five sequences, so they are
  // cleared first. Without that, values drawn by an earlier test would count as used and the list
  // sizes would keep growing.
  void SetUp() override {
    ToolkitFixture::SetUp();
    PreAction::HelperUnique.clear();
    PreAction::HelperNonRepeating.clear();
    PreAction::SetElementsOfRandomBunbers();
  }

  // An orthographic main camera at (0, 0, -10): the screen centre is world (0, 0).
  static Camera* MainCamera() {
    GameObject* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform()->setPosition({0, 0, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    return cam;
  }
  static void PointerAt(Vector2 screen) {
    Input::QueuePointerMove(screen);
    // Queued input becomes readable only when it is sampled; doing it here makes the new position
    // count at once, without running a frame.
    Input::Sample();
  }
  // A 2x2 pickable sprite at the origin.
  static GameObject* Piece(const std::string& name, int order, int layer = 0) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    // The box reaches from -1 to 1 on both axes, so a pointer at the screen centre hits every
    // piece left at the origin, and stacked pieces compete by sorting order alone.
    o->AddComponent<BoxCollider2D>()->size = {2, 2};
    o->AddComponent<SpriteRenderer>()->setSortingOrder(order);
    return o;
  }
};

// ---- random draws -----------------------------------------------------------------------------

// Draws without repeats: every value at most once, then -1 for good. The bound counts from max
// alone (min 0 leaves one value out); with min above 1 the range runs dry before the count
// does, and the draw must then give -1 instead of searching for ever.
TEST_F(PreActionTest, UniqueDrawsHandOutEachValueOnceThenMinusOne) {
  struct Case {
    int min, max;
    // The number of values is the smaller of max - 1 and max - min, and not below 0. For [0, 5)
    // that is min(4, 5) = 4, for [3, 5) it is min(4, 2) = 2 and for [-3, 1) it is min(0, 4) = 0.
    size_t handedOut;
  } cases[] = {
      {1, 5, 4},   // 1..4 each once
      {0, 5, 4},   // four of 0..4, never the fifth
      {3, 5, 2},   // 3 and 4, then the range is used up
      {7, 8, 1},   // one value
      {5, 5, 0},   // empty range
      {-3, 1, 0},  // max - 1 = 0: used up from the start
  };
  int list = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    // Every case needs a fresh sequence, because a used-up one does not recover. Set-up provides
    // sequences 0 to 4, so the sixth case needs five more before it can use number 5.
    if (list == 5) {
      PreAction::SetElementsOfRandomBunbers();
    }
    std::set<int> seen;
    for (size_t i = 0; i < c.handedOut; ++i) {
      const int r = PreAction::RandomUniquePlusNonRepeating(c.min, c.max, list);
      EXPECT_GE(r, c.min);
      EXPECT_LT(r, c.max);
      // insert reports false in its second member when the value was already in the set, which is
      // how a repeat is caught.
      EXPECT_TRUE(seen.insert(r).second) << "repeated " << r;
    }
    // Several draws past the end check that exhaustion lasts, and that a draw returns at all when
    // no value is left to find.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(PreAction::RandomUniquePlusNonRepeating(c.min, c.max, list), -1);
    ++list;
  }
}

TEST_F(PreActionTest, UniqueDrawsOfOneToFiveCoverTheRangeAndSequencesAreSeparate) {
  std::set<int> first, second;
  for (int i = 0; i < 4; ++i) {
    // The two sequences are drawn in turn on purpose. With a shared memory only four of these
    // eight draws could give a value, and neither the two sets nor their sizes would come out
    // right.
    first.insert(PreAction::RandomUniquePlusNonRepeating(1, 5, 0));
    second.insert(PreAction::RandomUniquePlusNonRepeating(1, 5, 1));
  }
  EXPECT_EQ(first, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(second, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(PreAction::RandomUniquePlusNonRepeating(1, 5, 0), -1);
  // A used-up sequence stays used up; the others are untouched.
  EXPECT_EQ(PreAction::RandomUniquePlusNonRepeating(1, 5, 0), -1);
  EXPECT_NE(PreAction::RandomUniquePlusNonRepeating(1, 5, 2), -1);
}

TEST_F(PreActionTest, UniqueDrawLogsSequenceAndCountInColour) {
  PreAction::RandomUniquePlusNonRepeating(0, 9, 3);
  PreAction::RandomUniquePlusNonRepeating(0, 9, 3);
  const auto info = Lines("info");
  // Each draw writes two lines: the sequence number in red, then in yellow how many values that
  // sequence had handed out before, so 0 on the first draw and 1 on the second.
  EXPECT_EQ(info, (std::vector<std::string>{"<color=red>3</color>", "<color=yellow>0</color>",
                                            "<color=red>3</color>", "<color=yellow>1</color>"}));
}

TEST_F(PreActionTest, NonRepeatingNeverGivesThePreviousValueOfItsOwnSequence) {
  // Range of two: each sequence must alternate, whatever the other one does.
  int prev0 = PreAction::RandomNonRepeating(0, 2, 0);
  int prev1 = PreAction::RandomNonRepeating(0, 2, 1);
  for (int i = 0; i < 50; ++i) {
    const int a = PreAction::RandomNonRepeating(0, 2, 0);
    const int b = PreAction::RandomNonRepeating(0, 2, 1);
    EXPECT_EQ(a, 1 - prev0);
    EXPECT_EQ(b, 1 - prev1);
    prev0 = a;
    prev1 = b;
  }
  // A wider range: never twice in a row, and every value still comes up.
  std::set<int> seen;
  int prev = PreAction::RandomNonRepeating(10, 14, 2);
  for (int i = 0; i < 200; ++i) {
    const int r = PreAction::RandomNonRepeating(10, 14, 2);
    ASSERT_NE(r, prev);
    ASSERT_GE(r, 10);
    ASSERT_LT(r, 14);
    seen.insert(r);
    prev = r;
  }
  // The range [10, 14) holds four values. With evenly spread draws, 200 of them leave practically
  // no chance that one is missed.
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(PreActionTest, NonRepeatingOnTinyRangesReturnsAtOnce) {
  struct Case {
    // In [5, 6) there is nothing but 5, so the rule against repeats has to give way; looking for a
    // different value would never end. The empty range [4, 4) yields its lower bound.
    int min, max, want;
  } cases[] = {{5, 6, 5}, {0, 1, 0}, {4, 4, 4}};
  for (const Case& c : cases)
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(PreAction::RandomNonRepeating(c.min, c.max, 4), c.want) << c.min << "," << c.max;
}

TEST_F(PreActionTest, SequenceNumbersOutsideTheListsAreRefusedWithoutFailing) {
  // Only sequences 0 to 4 exist here. The unique draw refuses a bad number with -1, while the
  // non-repeating draw still gives a usable value in range, only without memory. Each of the three
  // calls logs one error.
  EXPECT_EQ(PreAction::RandomUniquePlusNonRepeating(0, 9, 5), -1);
  EXPECT_EQ(PreAction::RandomUniquePlusNonRepeating(0, 9, -1), -1);
  const int r = PreAction::RandomNonRepeating(0, 9, 17);
  EXPECT_GE(r, 0);
  EXPECT_LT(r, 9);
  EXPECT_EQ(Lines("error").size(), 3u);
  // Each set-up call adds five more sequences to both lists.
  PreAction::SetElementsOfRandomBunbers();
  EXPECT_EQ(PreAction::HelperUnique.size(), 10u);
  EXPECT_EQ(PreAction::HelperNonRepeating.size(), 10u);
  // A new sequence starts with -1 as its previous number, which stands for no draw yet.
  EXPECT_EQ(PreAction::HelperNonRepeating[9].PreviousNumber, -1);
  EXPECT_NE(PreAction::RandomUniquePlusNonRepeating(0, 9, 5), -1);
}

TEST_F(PreActionTest, PlainDrawsStayInTheirRanges) {
  for (int i = 0; i < 200; ++i) {
    // The whole-number draw leaves out its upper bound, whereas the float draw may return either
    // end; the checks differ for that reason.
    const int r = PreAction::Random(-2, 3);
    EXPECT_GE(r, -2);
    EXPECT_LT(r, 3);
    const float f = PreAction::RandomFloat(0.5f, 0.75f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 0.75f);
  }
  EXPECT_EQ(PreAction::FloatToVector3(0.25f), (Vector3{0.25f, 0.25f, 0.25f}));
}

// ---- picking ----------------------------------------------------------------------------------

// The sprite drawn on top wins whatever order the query reports; equal orders keep the first
// reported (the query lists the newest object first).
TEST_F(PreActionTest, SelectTopElementPicksTheHighestSortingOrder) {
  struct Case {
    const char* label;
    std::vector<int> orders;  // in creation order; objects are named "p0", "p1", ...
    int mask;
    const char* want;  // nullptr: none
  } cases[] = {
      {"3 then 5", {3, 5}, LayerMask::kEverything, "p1"},
      {"5 then 3", {5, 3}, LayerMask::kEverything, "p0"},
      {"middle highest", {1, 9, 4}, LayerMask::kEverything, "p1"},
      {"equal orders: first reported", {4, 4}, LayerMask::kEverything, "p1"},
      {"negative orders", {-5, -2}, LayerMask::kEverything, "p1"},
      {"nothing there", {}, LayerMask::kEverything, nullptr},
      {"mask leaves none", {2, 3}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Pieces of the previous case sit at the same spot and would still be hit, so the world is
    // emptied. That removes the camera too, which is why each case makes a new one.
    World::Get().Clear();
    MainCamera();
    for (size_t i = 0; i < c.orders.size(); ++i) Piece("p" + std::to_string(i), c.orders[i]);
    // The screen is 1280 x 720, so this is its centre, world (0, 0), where all the pieces lie.
    PointerAt({640, 360});
    GameObject* got = PreAction::Raycast2DSelectTopElement(c.mask);
    if (!c.want) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->name, c.want);
    }
  }
}

TEST_F(PreActionTest, SelectTopElementReadsCollectionSpritesToo) {
  MainCamera();
  GameObject* hand = GameObject::Create("hand");
  hand->AddComponent<BoxCollider2D>()->size = {2, 2};
  hand->AddComponent<CollectionSprite>()->setSortingOrder(6);
  Piece("table", 2);
  // It is created last and so reported first by the query. A search that simply began with the
  // first hit as its best would return this object in place of the hand.
  GameObject* bare = GameObject::Create("bare");  // no picture at all: never on top
  bare->AddComponent<BoxCollider2D>()->size = {2, 2};
  PointerAt({640, 360});
  EXPECT_EQ(PreAction::Raycast2DSelectTopElement(LayerMask::kEverything), hand);
}

TEST_F(PreActionTest, SelectTopElementOnlySeesTheClickableLayers) {
  // GetMask looks layers up by name, so layer 9 must be given its name before the mask is built.
  Layers::Define(9, "Clickable");
  MainCamera();
  Piece("under", 1, 9);
  Piece("cover", 8, 0);  // on top, but not clickable
  PointerAt({640, 360});
  // The layer filter has to act before the orders are compared: the cover has order 8 against 1
  // and would otherwise win.
  GameObject* got = PreAction::Raycast2DSelectTopElement(LayerMask::GetMask({"Clickable"}));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name, "under");
}

TEST_F(PreActionTest, PickItemFindsTheColliderUnderThePointerOrNone) {
  MainCamera();
  GameObject* item = Piece("item", 0);
  item->transform()->setPosition({3, 0, 0});
  // The item covers x from 2 to 4, so a pointer at world x 0 passes it by.
  PointerAt({640, 360});
  EXPECT_EQ(PreAction::Raycast2DPickItem(LayerMask::kEverything), nullptr);
  // 72 px per unit on a 720 px high view of 10 units.
  PointerAt({640 + 3 * 72, 360});
  EXPECT_EQ(PreAction::Raycast2DPickItem(LayerMask::kEverything), item);
  EXPECT_EQ(PreAction::Raycast2DPickItem(0), nullptr);
  // The pointer is at pixel 856, and (856 - 640) / 72 = 3 world units to the right of the centre.
  const Vector2 w = PreAction::CameraPostionVector2();
  EXPECT_NEAR(w.x, 3, 1e-3);
  EXPECT_NEAR(w.y, 0, 1e-3);
}

TEST_F(PreActionTest, PointerHelpersWithoutACameraGiveNothing) {
  PointerAt({100, 100});
  EXPECT_EQ(PreAction::GetCamera(), nullptr);
  EXPECT_EQ(PreAction::CameraPostionVector3(), (Vector3{0, 0, 0}));
  EXPECT_EQ(PreAction::Raycast2DPickItem(LayerMask::kEverything), nullptr);
  PreAction::ShakeCameraPostion(0.3f, 0.1f, true);
  PreAction::ShakeCameraRotation(0.3f, 0.1f, true);
  PreAction::CameraZoom(3, 1);
  // A count of 0 shows that the shakes and the zoom gave up before starting a tween, rather than
  // starting one with no camera to move.
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(PreActionTest, PointerOverUiFollowsRaycastTargets) {
  UI::Install();
  UI::CreateCanvas("Canvas");
  GameObject* button = UI::CreateObject("Button", GameObject::Find("Canvas"));
  button->AddComponent<Image>();
  button->GetComponent<RectTransform>()->SetSize({100, 100});
  // The 100 x 100 button lies over the screen centre, so this position hits it, while (10, 10)
  // near the corner is far outside.
  PointerAt({640, 360});
  EXPECT_TRUE(PreAction::IsPointerOverUIObject());
  PointerAt({10, 10});
  EXPECT_FALSE(PreAction::IsPointerOverUIObject());
}

// ---- shakes and zoom --------------------------------------------------------------------------

// The shakes run on unscaled time, so they play and finish while the game's time is stopped.
TEST_F(PreActionTest, CameraShakesRunAndFinishWhileTimeIsStopped) {
  struct Case {
    const char* label;
    bool rotation, reset;
    // The start poses differ from the home pose, which is (0, 0, -10) without a turn, so the two
    // modes end in different places. With reset the camera goes home from (2, 1, -8); without it
    // the shake hands back the pose it started from.
    Vector3 startPos, startEuler, wantPos, wantEuler;
  } cases[] = {
      {"position, reset", false, true, {2, 1, -8}, {0, 0, 0}, {0, 0, -10}, {0, 0, 0}},
      {"position, no reset", false, false, {2, 1, -8}, {0, 0, 0}, {2, 1, -8}, {0, 0, 0}},
      {"rotation, reset", true, true, {0, 0, -10}, {0, 0, 20}, {0, 0, -10}, {0, 0, 0}},
      {"rotation, no reset", true, false, {0, 0, -10}, {0, 0, 20}, {0, 0, -10}, {0, 0, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World::Get().Clear();
    // A tween left from the case before would be included in the ActiveCount check at the end of
    // this one.
    Tween::KillAll();
    Transform* t = MainCamera()->transform();
    t->setPosition(c.startPos);
    t->setEulerAngles(c.startEuler);
    Time::setTimeScale(0);
    if (c.rotation)
      PreAction::ShakeCameraRotation(0.3f, 5, c.reset);
    else
      PreAction::ShakeCameraPostion(0.3f, 0.1f, c.reset);
    float moved = 0;
    for (int i = 0; i < 12; ++i) {
      Frames(1);
      // The largest departure over twelve frames is kept, because a shake may pass close to its
      // start in a single frame. For turns the measure is how far the quaternion dot product is
      // from 1.
      moved = std::max(
          moved,
          c.rotation
              ? std::fabs(Quaternion::Dot(t->rotation(), Quaternion::Euler(c.startEuler)) - 1)
              : Vector3::Distance(t->position(), c.startPos));
    }
    EXPECT_GT(moved, 0) << "the shake should move the camera with time stopped";
    // Together with the twelve frames above this makes 36 frames or 0.6 s, against 0.3 s of
    // shaking plus 0.12 s of turning back.
    Frames(24);  // past the shake and the 0.12 s turn back
    EXPECT_EQ(Tween::ActiveCount(), 0);
    const Vector3 p = t->position();
    EXPECT_NEAR(p.x, c.wantPos.x, 1e-4);
    EXPECT_NEAR(p.y, c.wantPos.y, 1e-4);
    EXPECT_NEAR(p.z, c.wantPos.z, 1e-4);
    // A quaternion and its negative describe the same turn, so the sign of the dot product is
    // dropped before comparing with 1.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(t->rotation(), Quaternion::Euler(c.wantEuler))), 1, 1e-5);
  }
}

TEST_F(PreActionTest, ANewCameraShakeReplacesTheRunningOne) {
  Transform* t = MainCamera()->transform();
  PreAction::ShakeCameraPostion(1, 0.5f, true);
  Frames(5);
  PreAction::ShakeCameraPostion(0.2f, 0.1f, false);
  EXPECT_EQ(Tween::ActiveCount(), 1);
  // 30 frames are 0.5 s: enough for the second shake of 0.2 s, but still inside the 1 s the first
  // one would have lasted. The second shake began wherever the kill left the camera, which is away
  // from home.
  Frames(30);
  // Only the second shake finished: it ends where it began, and the first one's reset never ran.
  EXPECT_NE(t->position(), (Vector3{0, 0, -10}));
}

TEST_F(PreActionTest, PopupShakeEndsWhereItStartedOnUnscaledTime) {
  GameObject* popup = GameObject::Create("popup");
  popup->transform()->setPosition({1, 2, 0});
  Time::setTimeScale(0);
  PreAction::ShakePopupPostion(popup, 0.25f, 0.3f);
  Frames(3);
  EXPECT_NE(popup->transform()->position(), (Vector3{1, 2, 0}));
  // The final place is compared only when no tween is left, so a frame in the middle of the shake
  // cannot pass for its end.
  EXPECT_GT(SecondsUntil([] { return Tween::ActiveCount() == 0; }, 1), 0);
  EXPECT_EQ(popup->transform()->position(), (Vector3{1, 2, 0}));
}

TEST_F(PreActionTest, ZoomTweensTheOrthographicSize) {
  Camera* cam = MainCamera();
  PreAction::CameraZoom(3, 0.5f);
  // The predicate asks for exactly 3, so it holds only once the tween has written its end value,
  // after the full half second.
  EXPECT_NEAR(SecondsUntil([cam] { return cam->orthographicSize == 3; }, 1), 0.5, 1e-6);
}

// ---- blinking ---------------------------------------------------------------------------------

TEST_F(PreActionTest, SingleBlinkTakesSecWithStrongFadeAndTwiceSecWithout) {
  struct Case {
    bool strong, unscaled;
    float timeScale;
    // A strong fade jumps to the peak and spends its 0.5 s on the way down only. Otherwise there
    // is a fade up and a fade down of 0.5 s each, which makes 1.0 s.
    double wantSeconds;
  } cases[] = {
      {true, false, 1, 0.5},
      {false, false, 1, 1.0},
      {true, true, 0, 0.5},
      {false, true, 0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "strong " << c.strong << " unscaled " << c.unscaled);
    World::Get().Clear();
    Time::setTimeScale(c.timeScale);
    auto* spr = GameObject::Create("spr")->AddComponent<SpriteRenderer>();
    // The starting alpha 0.2 differs from both the peak 1 and the end 0.3, so a blink that skipped
    // a step would be seen.
    spr->setColor({1, 1, 1, 0.2f});
    int done = 0;
    PreAction::SingleBlinkSpr(spr, 0.5f, 1, 0.3f, c.strong, c.unscaled, [&] { ++done; });
    if (c.strong) {
      EXPECT_EQ(spr->color().a, 1) << "a strong fade jumps at once";
    }
    EXPECT_NEAR(SecondsUntil([&] { return done > 0; }, 3), c.wantSeconds, 1e-6);
    EXPECT_NEAR(spr->color().a, 0.3f, 1e-6);
    // The extra frames would expose an action that runs again after the blink has finished.
    Frames(10);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(PreActionTest, SingleBlinkOnGameTimeWaitsWhileTimeIsStopped) {
  UI::CreateCanvas("Canvas");
  auto* img = UI::CreateObject("img", GameObject::Find("Canvas"))->AddComponent<Image>();
  int done = 0;
  Time::setTimeScale(0);
  PreAction::SingleBlinkImg(img, 0.2f, 0.5f, 0, false, false, [&] { ++done; });
  // 60 frames are a full second of real time, well over the 0.4 s this blink needs. The alpha
  // still being 1 shows that the fade itself waited, and not just its action.
  Frames(60);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(img->color().a, 1);
  Time::setTimeScale(1);
  EXPECT_NEAR(SecondsUntil([&] { return done > 0; }, 2), 0.4, 1e-6);
}

TEST_F(PreActionTest, BlinkLoopSwingsUntilStoppedThenHoldsTheStopAlpha) {
  auto* spr = GameObject::Create("spr")->AddComponent<SpriteRenderer>();
  PreAction::BlinkLoopSpr(spr, 0.5f, 0.8f, false);
  EXPECT_EQ(spr->color().a, 0);
  Frames(30);  // 0.5 s: at the top
  EXPECT_NEAR(spr->color().a, 0.8f, 1e-5);
  Frames(30);  // and back down
  EXPECT_NEAR(spr->color().a, 0, 1e-5);
  // 45 frames are 0.75 s: up again for 0.5 s and then half of the way down. The loop is therefore
  // stopped in mid swing, where a tween that kept running would change the alpha.
  Frames(45);  // for ever
  EXPECT_EQ(Tween::ActiveCount(), 1);
  PreAction::BlinkStopSpr(spr, 0.6f);
  // Holding 0.6 for twenty more frames proves that the stop kills the loop before setting the
  // alpha; a live loop would overwrite the value in the next frame.
  Frames(20);
  EXPECT_EQ(spr->color().a, 0.6f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(PreActionTest, ImageBlinkLoopOnUnscaledTimeRunsWithTimeStopped) {
  UI::CreateCanvas("Canvas");
  auto* img = UI::CreateObject("img", GameObject::Find("Canvas"))->AddComponent<Image>();
  Time::setTimeScale(0);
  PreAction::BlinkLoopImag(img, 0.25f, 1, true);
  // 15 frames are 0.25 s, one upward swing, so the alpha is at its peak although game time stands
  // still.
  Frames(15);
  EXPECT_NEAR(img->color().a, 1, 1e-5);
  PreAction::BlinkStopImg(img, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// ---- pulses, pops, music and destruction ------------------------------------------------------

TEST_F(PreActionTest, PopsRunTheirActionAfterTheirWholeLength) {
  struct Case {
    const char* label;
    bool longScale;
    // The growing pop consists of four steps of 0.2 s, hence 0.8 s, and leaves the item at full
    // size. The shrinking one lasts 1.0 s and leaves it at scale 0.
    double wantSeconds;
    float endScale;
  } cases[] = {{"LongScale", true, 0.8, 1}, {"ShortScale", false, 1.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World::Get().Clear();
    GameObject* item = GameObject::Create("item");
    item->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
    PreAction::LoopItem(item);  // a running pulse is killed first
    Frames(3);
    int done = 0;
    if (c.longScale)
      PreAction::LongScale(item, [&] { ++done; });
    else
      PreAction::ShortScale(item, [&] { ++done; });
    if (c.longScale) {
      // The growing pop sets the scale to 0 at once, so the half-size item does not show for a
      // frame before it starts to grow.
      EXPECT_EQ(item->transform()->localScale(), (Vector3{0, 0, 0}));
    }
    EXPECT_NEAR(SecondsUntil([&] { return done > 0; }, 3), c.wantSeconds, 1e-6);
    EXPECT_NEAR(item->transform()->localScale().x, c.endScale, 1e-5);
    EXPECT_NEAR(item->transform()->localScale().z, c.endScale, 1e-5);
    // Half a second more would reveal a pulse that survived the pop or an action that ran twice;
    // both are ruled out by the two checks below.
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
  }
}

TEST_F(PreActionTest, LongScaleOvershootsTwiceOnTheWay) {
  GameObject* item = GameObject::Create("item");
  PreAction::LongScale(item, [] {});
  // These are the sizes at the end of each step: from 0 up to 1.1, back to 1, up to 1.1 again and
  // finally to rest at 1.
  const float want[] = {1.1f, 1.0f, 1.1f, 1.0f};
  for (float w : want) {
    Frames(12);  // 0.2 s per step
    EXPECT_NEAR(item->transform()->localScale().y, w, 1e-5);
  }
}

TEST_F(PreActionTest, LongScaleCutShortByAKillNeverRunsItsAction) {
  GameObject* item = GameObject::Create("item");
  int done = 0;
  PreAction::LongScale(item, [&] { ++done; });
  Frames(15);  // into the second step
  // UnLoopItem ends whatever tween runs on the item, here a pop and not a pulse, and sets the
  // scale to 1. A killed pop drops its action, so nothing a caller must have done may depend on
  // that action alone.
  PreAction::UnLoopItem(item);
  Frames(60);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(item->transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(PreActionTest, LoopItemPulsesUntilUnLoopItemPutsScaleOne) {
  GameObject* item = GameObject::Create("item");
  PreAction::LoopItem(item);
  Frames(15);
  EXPECT_NEAR(item->transform()->localScale().x, 1.05f, 1e-5);
  Frames(15);
  EXPECT_NEAR(item->transform()->localScale().x, 1.0f, 1e-5);
  // Seven frames stop the pulse part of the way up, so the scale of 1 found later was set by
  // UnLoopItem and is not just the low point of the swing.
  Frames(7);
  PreAction::UnLoopItem(item);
  Frames(10);
  EXPECT_EQ(item->transform()->localScale(), (Vector3{1, 1, 1}));
}

// One second of silence under a name.
AudioClipPtr Track(const std::string& name) {
  return std::make_shared<AudioClip>(name, std::vector<float>(AudioClip::kFrequency, 0.0f));
}

// Adds a music service with two silent tracks to the base set-up. The service is reached through a
// static instance, which is emptied before a new one is made and again on the way out, so that no
// test finds the service of another.
class SwitchMusicTest : public PreActionTest {
 protected:
  void SetUp() override {
    PreActionTest::SetUp();
    BackGroundMusic::instance.reset();
    GameObject* o = GameObject::Create("BackGroundMusic");
    auto* bgm = o->AddComponent<BackGroundMusic>();
    // The two lists run in parallel: flag i tells whether track i is playing. They must have the
    // same length, because a switch uses one index for both.
    bgm->OtherMusic = {Track("track0"), Track("track1")};
    bgm->CheckMusicPlaying = {false, false};
    music = bgm->Music.get();
    ASSERT_NE(music, nullptr);
  }
  void TearDown() override {
    BackGroundMusic::instance.reset();
    PreActionTest::TearDown();
  }
  // Borrowed from the service component, which lives in the world; it must not be used after the
  // service object has been destroyed.
  AudioSource* music = nullptr;
};

TEST_F(SwitchMusicTest, CrossFadesToTheTrackOnceOnly) {
  PreAction::SwitchMusic(1);
  Frames(6);  // 0.1 s: half way down
  EXPECT_LT(music->volume, 1);
  // Six more frames bring the total to 0.2 s, the low point of the volume. The clip is exchanged
  // there, where the cut cannot be heard, and the flag of the new track is set by then.
  Frames(6);
  EXPECT_EQ(music->clip->name(), "track1");
  EXPECT_TRUE(BackGroundMusic::instance->CheckMusicPlaying[1]);
  Frames(13);
  EXPECT_EQ(music->volume, 1);
  // The count is taken after the switch is complete, so any sound started by the repeated call
  // would raise it.
  const size_t plays = Trace::OfKind("sound").size();
  // The same track again: no fade and no restart.
  PreAction::SwitchMusic(1);
  // The volume is checked in every frame because a needless fade down and up would be over within
  // these 0.5 s, and one check at the end would miss it.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ASSERT_EQ(music->volume, 1);
  }
  EXPECT_EQ(Trace::OfKind("sound").size(), plays);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(SwitchMusicTest, MissingServiceOrTrackIsIgnored) {
  // Only tracks 0 and 1 exist, so both 2 and -1 are out of range. Each call gives a warning and
  // starts no fade.
  PreAction::SwitchMusic(2);
  PreAction::SwitchMusic(-1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_EQ(Lines("warning").size(), 2u);
  GameObject::Destroy(BackGroundMusic::instance->gameObject());
  // The service object is really gone only after this frame, so the call that follows meets an
  // empty instance and must not reach through it.
  Frames(1);
  PreAction::SwitchMusic(0);  // the service has gone
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(PreActionTest, PlayParticlesAtMovesTheEmitterThenPlaysIt) {
  auto* ps = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
  // With automatic play switched off, the emitter is known to be idle, so playing afterwards can
  // only come from PlayParticlesAt.
  ps->playOnAwake = false;
  Frames(1);
  ASSERT_FALSE(ps->isPlaying());
  PreAction::PlayParticlesAt(ps, {3, -1, 0});
  EXPECT_EQ(ps->transform()->position(), (Vector3{3, -1, 0}));
  EXPECT_TRUE(ps->isPlaying());
  // Particles near x 3 show that the emitter was moved before it started; in the opposite order
  // the first ones would appear around x 0.
  for (const auto& p : ps->particles()) EXPECT_NEAR(p.position.x, 3, 1e-3);
  PreAction::PlayParticlesAt(nullptr, {});
}

TEST_F(PreActionTest, DestoryItemRemovesTheObjectAtTheEndOfTheFrame) {
  GameObject* o = GameObject::Create("gone");
  Ref<GameObject> ref(o);
  PreAction::DestoryItem(o);
  PreAction::DestoryItem(nullptr);
  // The object still exists for the rest of the current frame, so code that runs later in the same
  // frame can still reach it.
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace

namespace {

// The toolkit knows the shell only through the scene flow it installs before main(); without
// one the popup, pause and music operations change nothing, and Open says so.
TEST_F(PreActionTest, WithoutASceneFlowThePopupPauseAndMusicOperationsDoNothing) {
  // The flow is shared by the whole test program, so it is remembered here and put back before the
  // checks. What the calls did is read into locals while no flow is installed.
  PreActionFlow* shell = PreAction::Flow();
  ASSERT_NE(shell, nullptr);
  PreAction::SetFlow(nullptr);
  GameObject* popup = GameObject::Create("Popup");
  popup->SetActive(false);
  PreAction::Open(popup);
  PreAction::Pause();
  PreAction::SwitchMusic(0);
  const bool shown = popup->activeSelf(), paused = PreAction::GameIsPause();
  PreAction::SetFlow(shell);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(paused);
  EXPECT_EQ(Time::timeScale(), 1);
  // Open is the one that warns; Pause and SwitchMusic stay silent without a flow.
  EXPECT_EQ(Lines("warning").size(), 1u);
}

}  // namespace
