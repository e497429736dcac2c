// Tweens of slider values, volumes, camera sizes and anchored positions.
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/NamedTween.h"
#include "engine/tween/TweenOn.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class TweenOnTest : public play::FreshRun {
 protected:
  void SetUp() override { play::FreshRun::SetUp(); }
  void TearDown() override { play::FreshRun::TearDown(); }
  void Seconds(float s) {
    // Adding a half rounds to the nearest frame, so 0.4 s is 24 frames even if the float product
    // falls just short.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) World::Get().Frame(1.0 / 60);
  }
};

TEST_F(TweenOnTest, ValuesReachTheirEndsAndKillLeavesThemWhereTheyAre) {
  auto* slider = UI::CreateObject("Bar")->AddComponent<Slider>();
  slider->maxValue = 3;
  slider->setValue(3);
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  auto* src = GameObject::Create("Music")->AddComponent<AudioSource>();
  GameObject* panel = UI::CreateObject("Panel", UI::CreateCanvas("C")->gameObject());
  auto* rect = panel->GetComponent<RectTransform>();

  TweenOn::SliderValue(slider, 2, 0.8f).SetEase(Ease::Linear);
  TweenOn::OrthoSize(cam, 3, 0.5f);
  // The only one of the four tweens on unscaled time, so it alone may advance during the first
  // half second.
  TweenOn::Volume(src, 0, 0.5f).SetUpdate(true);
  TweenOn::AnchorPos(rect, {100, -50}, 0.5f);
  Time::setTimeScale(0);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(src->volume, 0);  // unscaled: done while time is stopped
  EXPECT_FLOAT_EQ(slider->value(), 3);
  Time::setTimeScale(1);
  Seconds(0.4f);
  // 0.4 s of 0.8 s on a linear ease from 3 to 2 is halfway, 2.5.
  EXPECT_NEAR(slider->value(), 2.5f, 0.02f);
  // The component itself is the key for the kill. The following second would bring the slider to 2
  // if its tween were still alive, while the camera and panel tweens use it to finish their last
  // 0.1 s, which shows that the kill reached only the slider.
  Tween::Kill(slider);
  Seconds(1);
  EXPECT_NEAR(slider->value(), 2.5f, 0.02f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 100);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -50);
}

}  // namespace
