// Press routing to buttons: a click needs press and release on the same button, an
// interactable one, topmost under the pointer; UI takes presses before the world does.
#include "engine/ui/Button.h"

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"

namespace eng::uitest {
namespace {

// Target of the button bindings.
class Counter : public Component {
 public:
  int hits = 0;
  int lastArg = -1;
  int downs = 0;
  void Hit() { ++hits; }
  void HitWith(int a) {
    ++hits;
    lastArg = a;
  }
  void OnPointerDown() override { ++downs; }
  const OpTable* Ops() const override {
    static const OpTable t = OpTable().Add("Hit", &Counter::Hit).Add("HitWith", &Counter::HitWith);
    return &t;
  }
};

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas()->gameObject();
    counter = GameObject::Create("Logic")->AddComponent<Counter>();
    button = MakeButton("Play", {0, 0});
  }
  Button* MakeButton(const std::string& name, Vector2 centre) {
    Image* img = ImageBox(canvas, name, centre, {160, 160}, Color::Hex(0x66BB6A));
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.push_back({counter->gameObject(), "Hit", std::nullopt});
    return b;
  }
  GameObject* canvas = nullptr;
  Counter* counter = nullptr;
  Button* button = nullptr;
  const Vector2 centre = ScreenOf({0, 0});
  const Vector2 outside = ScreenOf({400, 0});
};

TEST_F(ButtonTest, PressAndReleaseOnTheButtonClicksOnceAndTraces) {
  button->onClick.push_back({counter->gameObject(), "HitWith", 7});
  int heard = 0;
  button->AddListener([&] { ++heard; });
  Tap(centre);
  EXPECT_EQ(counter->hits, 2);
  EXPECT_EQ(counter->lastArg, 7);
  EXPECT_EQ(heard, 1);
  auto clicks = Trace::OfKind("click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0]["object"], "Play");
  EXPECT_EQ(clicks[0]["op"], "Hit");
  // Nothing more fires on later frames.
  Frames(3);
  EXPECT_EQ(counter->hits, 2);
}

TEST_F(ButtonTest, ReleaseMustBeOverTheSameButton) {
  Tap(centre, outside);
  EXPECT_EQ(counter->hits, 0);
  // Dragged off and back before release still clicks.
  Input::QueuePointerDown(centre);
  Frames(1);
  Input::QueuePointerMove(outside);
  Frames(1);
  Input::QueuePointerMove(centre + Vector2{30, 30});
  Frames(1);
  Input::QueuePointerUp();
  Frames(1);
  EXPECT_EQ(counter->hits, 1);
  // Released on another button: neither fires.
  Button* other = MakeButton("Other", {400, 0});
  Tap(centre, outside);
  Tap(outside, centre);
  EXPECT_EQ(counter->hits, 1);
  (void)other;
  EXPECT_EQ(Trace::OfKind("click").size(), 1u);
}

TEST_F(ButtonTest, NonInteractableButtonsDoNothing) {
  button->setInteractable(false);
  Tap(centre);
  button->Click();
  EXPECT_EQ(counter->hits, 0);
  button->setInteractable(true);
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(centre);
  EXPECT_EQ(counter->hits, 0);
  EXPECT_TRUE(Trace::OfKind("click").empty());
  group->interactable = true;
  Tap(centre);
  EXPECT_EQ(counter->hits, 1);
}

// Answers presses itself, as controls that act on the press do; it must have started first.
class PressTaker : public Component {
 public:
  bool started = false;
  int early = 0, presses = 0;
  void Start() override { started = true; }
  bool TakesPointer() const override { return true; }
  void OnPointerDown() override {
    ++presses;
    if (!started) ++early;
  }
};

// A press on the very first frame of new objects meets the controls as their Start left them:
// routing waits for the Starts that are due.
TEST_F(ButtonTest, APressOnTheFirstFrameReachesAControlOnlyAfterItsStart) {
  Image* img = ImageBox(canvas, "Taker", {0, 0}, {160, 160}, Color::Hex(0x42A5F5));
  auto* taker = img->gameObject()->AddComponent<PressTaker>();
  Tap(centre);
  EXPECT_EQ(taker->presses, 1);
  EXPECT_EQ(taker->early, 0) << "the control answered before its Start ran";
}

TEST_F(ButtonTest, HeldButtonSquashesAndTints) {
  Input::QueuePointerDown(centre);
  Frames(1);
  auto* rt = static_cast<RectTransform*>(button->transform());
  EXPECT_TRUE(button->isPressed());
  EXPECT_FLOAT_EQ(rt->pressScale, 0.95f);
  EXPECT_EQ(button->GetComponent<Image>()->stateTint, button->pressedTint);
  Input::QueuePointerMove(outside);
  Frames(1);
  EXPECT_FLOAT_EQ(rt->pressScale, 1.0f);
  Input::QueuePointerUp();
  Frames(1);
  EXPECT_EQ(button->GetComponent<Image>()->stateTint, button->normalTint);
}

TEST_F(ButtonTest, UiOverTheWorldTakesThePress) {
  int picks = 0;
  Counter* worldThing = GameObject::Create("Cube")->AddComponent<Counter>();
  World::Get().SetWorldPicker([&](Vector2) -> GameObject* {
    ++picks;
    return worldThing->gameObject();
  });
  Tap(centre);
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(worldThing->downs, 0);

  // A plain raycast-target picture (a popup's backdrop) also keeps the press from the world.
  ImageBox(canvas, "Backdrop", {0, 0}, {1280, 720}, Color(0, 0, 0, 0.5f));
  Tap(outside);
  Tap(centre);  // the backdrop is above the button now
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(counter->hits, 1);

  // Where no UI is hit, the world gets it.
  GameObject::Find("Backdrop")->SetActive(false);
  Tap(outside);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(worldThing->downs, 1);
}

TEST_F(ButtonTest, ScreenCenterOnlyWhileActive) {
  button->transform()->setLocalScale({1, 1, 1});
  static_cast<RectTransform*>(button->transform())->setAnchoredPosition({-300, 200});
  auto c = button->ScreenCenter();
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->x, 340, 0.01f);
  EXPECT_NEAR(c->y, 160, 0.01f);
  EXPECT_EQ(ScreenLocator::Locate(button->gameObject()), c);
  canvas->SetActive(false);
  EXPECT_FALSE(button->ScreenCenter());
}

}  // namespace
}  // namespace eng::uitest
