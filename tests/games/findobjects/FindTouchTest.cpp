// Scenario tests of the finger on the find-the-objects picture: taps against holds and drags,
// the camera kept on the picture at any drag speed, and touches that a popup or a control of
// the screen takes.
#include "FindScenario.h"

#include "engine/render/Graphics.h"

#include <algorithm>

namespace findtest {
namespace {

using play::PrintTo;

using Touch = FindScenario;

// How long the finger stays down on a decoy before it lifts, without moving.
struct HoldCase {
  const char* label;
  int frames;
  bool picks;
};
class TouchHold : public FindScenario, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(TouchHold, OnlyATouchShorterThanAFifthOfASecondPicks) {
  FindObject& game = Start(1);
  eng::GameObject* decoy = Obj("Decoy1");
  LookAt(decoy);
  const eng::Vector2 at = OnScreen(decoy);
  eng::Input::QueuePointerMove(at);
  eng::Input::QueuePointerDown(at);
  Frames(GetParam().frames);
  eng::Input::QueuePointerUp();
  Frames(1);
  const auto touches = Events("touch");
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0]["outcome"], GetParam().picks ? "tap" : "drag");
  EXPECT_EQ(game.totalTries, GetParam().picks ? 2 : 3);
  EXPECT_EQ(std::ranges::count(Lines(), "Wrong Item Tap"), GetParam().picks ? 1 : 0);
  EXPECT_FALSE(game.scroller->isDraging) << "the next touch starts as a tap";
}

INSTANTIATE_TEST_SUITE_P(Holds, TouchHold,
                         ::testing::Values(HoldCase{"OneFrame", 1, true},
                                           HoldCase{"JustUnderAFifth", 11, true},
                                           HoldCase{"AFifth", 12, false},
                                           HoldCase{"HalfASecond", 30, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Drags of every speed, both ways, from the middle: the view never leaves the picture.
struct DragCase {
  const char* label;
  float dx;  // pixels in all
  int frames;
};
class TouchDrag : public FindScenario, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TouchDrag, TheViewStaysOnThePictureAtAnySpeed) {
  FindObject& game = Start(1);
  CameraScroller* s = game.scroller.get();
  auto* picture = Obj("Level1")
                      ->transform()
                      ->Find("Picture")
                      ->gameObject()
                      ->GetComponent<eng::SpriteRenderer>();
  const eng::Bounds b = picture->bounds();
  eng::Camera* cam = Cam();
  const float halfW = cam->orthographicSize * cam->aspect();
  float lowest = 1e9f, highest = -1e9f;
  const eng::Vector2 from{GetParam().dx > 0 ? 200.f : 1080.f, 420};
  eng::Input::QueuePointerMove(from);
  eng::Input::QueuePointerDown(from);
  Frames(1);
  for (int i = 1; i <= GetParam().frames; ++i) {
    eng::Input::QueuePointerMove({from.x + GetParam().dx * i / GetParam().frames, from.y});
    Frames(1);
    const float x = cam->transform()->position().x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    ASSERT_GE(x - halfW, b.min.x - 1e-4f) << "frame " << i;
    ASSERT_LE(x + halfW, b.max.x + 1e-4f) << "frame " << i;
    ASSERT_NEAR(cam->transform()->position().y, 0, 1e-4f) << "a drag moves sideways only";
  }
  eng::Input::QueuePointerUp();
  Frames(1);
  // A long drag reaches the picture's end and stops exactly there.
  if (std::abs(GetParam().dx) >= 1280) {
    EXPECT_NEAR(cam->transform()->position().x, GetParam().dx > 0 ? s->minBounds.x : s->maxBounds.x,
                1e-4f);
  }
  EXPECT_TRUE(Events("find").empty());
  EXPECT_TRUE(Events("wrong").empty()) << "a drag picks nothing";
}

INSTANTIATE_TEST_SUITE_P(Speeds, TouchDrag,
                         ::testing::Values(DragCase{"SlowRight", 300, 40},
                                           DragCase{"SlowLeft", -300, 40},
                                           DragCase{"FlingRight", 1280 * 3, 20},
                                           DragCase{"FlingLeft", -1280 * 3, 20},
                                           DragCase{"OneFrameJumpRight", 5000, 1},
                                           DragCase{"OneFrameJumpLeft", -5000, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Touch, TheBoundsComeFromThePictureAndTheView) {
  FindObject& game = Start(1);
  CameraScroller* s = game.scroller.get();
  // A 3840 x 760 picture file (720 high and a margin above and below) at 100 pixels a unit,
  // centred; a 12.8 x 7.2 view.
  EXPECT_NEAR(s->minBounds.x, -19.2f + 6.4f, 1e-3f);
  EXPECT_NEAR(s->maxBounds.x, 19.2f - 6.4f, 1e-3f);
  EXPECT_NEAR(s->minBounds.y, -0.2f, 1e-3f);
  EXPECT_NEAR(s->maxBounds.y, 0.2f, 1e-3f);
  EXPECT_NEAR(Cam()->transform()->position().x, 0, 1e-4f) << "starts on the middle";
}

TEST_F(Touch, APictureFollowsTheFingerAndATapDoesNotJumpIt) {
  FindObject& game = Start(1);
  eng::Transform* cam = Cam()->transform();
  // The finger lands far from where it last was: the landing is not a movement.
  play::TapAt({100, 500});
  play::TapAt({1200, 500});
  EXPECT_NEAR(cam->position().x, 0, 1e-4f);
  // 200 pixels to the left moves the view 2 units to the right, under the finger.
  Drag({800, 500}, -200, 10);
  EXPECT_NEAR(cam->position().x, 2.0f, 1e-3f);
  EXPECT_EQ(game.totalTries, 3);
}

// The settings popup's pause, and the bare flag with nothing on the screen to take the touch.
TEST_F(Touch, UnderThePauseTouchesNeitherScrollNorPick) {
  FindObject& game = Start(1);
  eng::GameObject* decoy = Obj("Decoy1");
  LookAt(decoy);
  const float x = Cam()->transform()->position().x;
  Tap("Open_Setting");
  ASSERT_TRUE(GameManagers::Pause);
  Seconds(0.5);
  for (bool popup : {true, false}) {
    SCOPED_TRACE(popup ? "settings popup" : "pause flag alone");
    if (!popup) {
      Tap("Close_Setting");
      Seconds(0.5);
      ASSERT_FALSE(Shown("Setting_PopUp"));
      GameManagers::SetPause(true);
    }
    eng::Trace::ClearCaptured();
    Drag({200, 650}, 400, 20);
    play::TapAt(OnScreen(decoy));
    eng::Input::QueuePointerMove(OnScreen(decoy));
    eng::Input::QueuePointerDown(OnScreen(decoy));
    Seconds(0.5);
    eng::Input::QueuePointerUp();
    Frames(1);
    EXPECT_NEAR(Cam()->transform()->position().x, x, 1e-4f);
    EXPECT_TRUE(Events("touch").empty());
    EXPECT_EQ(game.totalTries, 3);
    EXPECT_FALSE(game.scroller->isDraging);
  }
  // Once the pause is lifted the same tap counts.
  GameManagers::SetPause(false);
  play::TapAt(OnScreen(decoy));
  EXPECT_EQ(game.totalTries, 2);
}

// A tap that closes a popup, or presses a control of the screen, lands on the control and not
// on whatever the picture shows under it.
TEST_F(Touch, TapsOnTheScreensControlsPickNothingUnderThem) {
  FindObject& game = Start(1);
  eng::GameObject* decoy = Obj("Decoy1");
  LookAt(decoy);
  // Puts the decoy's centre under a screen point.
  auto moveDecoyUnder = [&](eng::Vector2 screen) {
    eng::Vector3 w = Cam()->ScreenToWorldPoint({screen.x, screen.y, 0});
    decoy->transform()->setPosition({w.x, w.y, 0});
  };

  PressBack();
  Seconds(0.5);
  ASSERT_TRUE(Shown("Exit_PopUp"));
  eng::Button* no = nullptr;
  for (eng::Button* b : eng::World::Get().FindObjectsOfType<eng::Button>())
    if (b->BoundTo("Close_Exiit", std::nullopt) && b->gameObject()->name == "No") no = b;
  ASSERT_NE(no, nullptr);
  moveDecoyUnder(*no->ScreenCenter());
  play::TapAt(*no->ScreenCenter());
  Seconds(0.5);
  ASSERT_FALSE(GameManagers::Pause);
  ASSERT_FALSE(Shown("Exit_PopUp"));

  // The item bar's tiles and the hearts are controls of the screen too.
  for (const char* name : {"BallEntry", "Heart2"}) {
    SCOPED_TRACE(name);
    const eng::Vector2 at =
        static_cast<eng::RectTransform*>(Obj(name)->transform())->ScreenCenter();
    moveDecoyUnder(at);
    play::TapAt(at);
  }
  EXPECT_EQ(game.totalTries, 3);
  EXPECT_TRUE(Events("wrong").empty());

  // The decoy itself, tapped on the open picture, still counts.
  moveDecoyUnder({640, 450});
  play::TapAt({640, 450});
  EXPECT_EQ(game.totalTries, 2);
}

}  // namespace
}  // namespace findtest
