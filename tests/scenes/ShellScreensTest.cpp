// Draws the shell's screens headless. With DUOPLAY_SHOTS=<dir> each one is also saved as a PNG
// for a person to look at.
#include "ShellScenario.h"

#include "engine/render/Graphics.h"

#include <cstdlib>

namespace shelltest {
namespace {

// Popups are opened and closed one at a time on a single main menu, so a step that leaves a popup
// open carries over into the later pictures.
class ShellScreens : public ShellScenario {
 protected:
  void Shot(const std::string& name) {
    // The frame is drawn even when no directory is set, so an ordinary run still exercises the
    // drawing; only the saving is optional.
    eng::Graphics::RenderFrame();
    if (const char* dir = std::getenv("DUOPLAY_SHOTS")) {
      EXPECT_TRUE(eng::Graphics::SavePNG(std::string(dir) + "/" + name + ".png"));
    }
  }
};

TEST_F(ShellScreens, EveryShellScreenDrawsWithItsPopups) {
  ASSERT_TRUE(eng::Graphics::Init());
  for (int index : {0, 1, 2, 3, 4, 8}) {
    eng::World::Get().Clear();
    Load(index);
    Seconds(index == 1 ? 2.5 : 0.5);
    Shot("scene" + std::to_string(index));
  }
  eng::World::Get().Clear();
  PolicyAccepted();
  Load(scenes::kMainMenu);
  Frames(2);
  Tap("Open_Setting");
  Seconds(0.6);
  Shot("settings");
  Tap("Close_Setting");
  Seconds(0.6);
  Tap("Open_RateUs");
  Seconds(0.6);
  Tap("SetStar", 4);
  Seconds(0.2);
  EXPECT_TRUE(Shown("Submit"));
  Shot("rateus");
  Tap("Closseit");
  Seconds(0.6);
  PressBack();
  Seconds(0.6);
  Shot("exit");
  Tap("BtnNo");
  Seconds(0.6);
  Tap("privacyBtn");
  Seconds(0.2);
  Shot("privacy-check");
  Tap("OpenPrivacy");
  Seconds(0.6);
  Shot("privacy");
  // Each comparison adds 1 or 0, so every error-level log record counts whatever caused it. The
  // check comes last so that it covers the popups as well as the scenes.
  const auto errors = [] {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("log")) n += r["level"] == "error";
    return n;
  }();
  EXPECT_EQ(errors, 0) << "a picture failed to load";
}

}  // namespace
}  // namespace shelltest
