// Scenario tests of the start-up screen: permissions, device settings and its bar.
#include "tests/scenes/ShellScenario.h"

#include "engine/core/Permissions.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "menus/StartUpSCreen.h"

namespace shelltest {
namespace {

// Checks what the start-up screen does on loading: the device settings it applies, the permissions
// it asks for and the progress of its bar. The first two tests load the real scene, while the last
// builds a bare component and slider by hand. Permission setup is static, so it is reset after
// each test to keep a denied list from reaching the next.
class StartUp : public ShellScenario {
 protected:
  void TearDown() override {
    eng::Permissions::Configure(nullptr);
    ShellScenario::TearDown();
  }
};

TEST_F(StartUp, AppliesTheDeviceSettingsAndFillsItsBarInFiveSeconds) {
  Load(scenes::kStartUp);
  EXPECT_TRUE(eng::Screen::neverSleep());
  EXPECT_FALSE(eng::Screen::multiTouchEnabled());
  EXPECT_EQ(eng::Screen::targetFrameRate(), 140);
  auto* s = eng::World::Get().FindObjectOfType<StartUpSCreen>();
  ASSERT_TRUE(s && s->LoadingBar);
  EXPECT_EQ(s->LoadingBar->value(), 0);
  Seconds(2.5);
  // Half of the five seconds gives 0.5; the tolerance allows for frame steps.
  EXPECT_NEAR(s->LoadingBar->value(), 0.5f, 0.02f);
  // The total is now 5.05 s, just past the end, so an exact 1 also shows that the bar doesn't
  // overshoot.
  Seconds(2.55);
  EXPECT_EQ(s->LoadingBar->value(), 1) << "full after 5 s and it stays there";
}

TEST_F(StartUp, AsksOnlyForThePermissionsNotYetGranted) {
  Load(scenes::kStartUp);
  EXPECT_TRUE(eng::Trace::OfKind("permission").empty()) << "both granted: no dialog";

  eng::World::Get().Clear();
  eng::Permissions::Configure(nlohmann::json::parse(
      R"({"denied": ["android.permission.READ_MEDIA_IMAGES",
                     "android.permission.WRITE_EXTERNAL_STORAGE"]})"));
  eng::Trace::ClearCaptured();
  Load(scenes::kStartUp);
  auto asked = eng::Trace::OfKind("permission");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0]["name"], "android.permission.READ_MEDIA_IMAGES");
  EXPECT_EQ(asked[1]["name"], "android.permission.WRITE_EXTERNAL_STORAGE");
}

TEST_F(StartUp, WithoutItsBarInUseTheBarIsNeverTouched) {
  auto* bar = eng::UI::CreateObject("Bar", eng::UI::CreateCanvas("C", 0)->gameObject())
                  ->AddComponent<eng::Slider>();
  // Neither empty nor full, and not the 0.2 that one second of filling would give, so any write to
  // the bar would show.
  bar->SetValueWithoutNotify(0.3f);
  auto* s = eng::GameObject::Create("S")->AddComponent<StartUpSCreen>();
  s->LoadingBar = bar;
  Seconds(1);
  EXPECT_FLOAT_EQ(bar->value(), 0.3f);
}

}  // namespace
}  // namespace shelltest
