// Slider values stay in range, listeners hear only real changes, the pointer drags it.
#include "engine/ui/Slider.h"

#include "UiTestSupport.h"

#include <cmath>
#include <vector>

namespace eng::uitest {
namespace {

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* root = MakeCanvas()->gameObject();
    // A 400 px track centred on the screen, with a fill and a handle.
    Image* track = ImageBox(root, "Volume", {0, 0}, {400, 40});
    slider = track->gameObject()->AddComponent<Slider>();
    auto* fillRt = Box(track->gameObject(), "Fill", {0, 0}, {0, 0});
    fillRt->Stretch();
    slider->fill = fillRt->gameObject()->AddComponent<Image>();
    slider->handle = Box(track->gameObject(), "Handle", {0, 0}, {40, 40});
    slider->AddListener([this](float v) { heard.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, ValueIsConstrainedToTheRange) {
  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  };
  const Case cases[] = {
      {0, 1, false, -1, 0},     {0, 1, false, 2, 1},     {0, 1, false, 0.25f, 0.25f},
      {0, 10, true, 3.6f, 4},   {0, 10, true, 3.4f, 3},  {0, 10, true, 12, 10},
      {0.5f, 2.5f, true, 0, 1}, {-1, 1, false, NAN, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
    slider->SetValueWithoutNotify(0);
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->setValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expect);
  }
  // Narrowing the range later constrains the value that was set before.
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = false;
  slider->setValue(8);
  slider->maxValue = 5;
  EXPECT_FLOAT_EQ(slider->value(), 5);
}

TEST_F(SliderTest, ListenersHearOnlyChanges) {
  slider->setValue(0.5f);
  slider->setValue(0.5f);
  slider->setValue(3);  // clamps to 1
  slider->setValue(1);  // already 1
  slider->SetValueWithoutNotify(0.2f);
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(SliderTest, PointerDragsTheValueAndMovesFillAndHandle) {
  Input::QueuePointerDown(ScreenOf({-100, 0}));  // a quarter along the track
  Frames(1);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  Input::QueuePointerMove(ScreenOf({500, 10}));  // past the end
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  Input::QueuePointerMove(ScreenOf({600, 10}));  // still past it: no new change
  Frames(1);
  Input::QueuePointerUp();
  Frames(1);
  ASSERT_EQ(heard.size(), 2u);
  slider->setValue(0.5f);
  Frames(1);
  EXPECT_NEAR(slider->handle->ScreenCenter().x, 640, 0.01f);
  EXPECT_NEAR(slider->fill->rectTransform()->ScreenRect().width, 200, 0.01f);

  slider->interactable = false;
  Tap(ScreenOf({-200, 0}));
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

}  // namespace
}  // namespace eng::uitest
