// Scenario tests of the how-to-play popups on the game screens: shown on every visit until
// closed once, pausing the game and keeping its taps away; closed for good afterwards.
#include "tests/scenes/ShellScenario.h"

#include "engine/audio/AudioSource.h"
#include "menus/TutorialSet.h"
#include "shell/SoundManager.h"

namespace shelltest {
namespace {

using play::PrintTo;

struct Screen {
  const char* label;
  int index;
  const char* key;
  const char* behind;  // an operation of a game control under the popup
  int arg;
};

class Tutorial : public ShellScenario, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    eng::PlayerPrefs::DeleteKey(GetParam().key);
    eng::PlayerPrefs::SetString("VibratVoul", "on");
  }
  static std::string Clip7() {
    SoundManager* m = SoundManager::instance.get();
    return m && m->Sounds.size() > 7 ? m->Sounds[7]->clip->name() : "";
  }
  static int SoundsOf(const std::string& clip) {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("sound"))
      if (r["clip"] == clip) ++n;
    return n;
  }
  static int LightHaptics() {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("haptic"))
      if (r["preset"] == "light") ++n;
    return n;
  }
};

TEST_P(Tutorial, ShowsUntilClosedOnceThenStaysHiddenWithItsSound) {
  const Screen& s = GetParam();
  Load(s.index);
  Frames(2);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(s.key, -1), 1) << "a new key holds 1";
  EXPECT_TRUE(Shown("Tutorial_PopUp"));
  EXPECT_TRUE(GameManagers::Pause);

  // The game's own controls are under the veil: a tap there reaches nothing.
  eng::Trace::ClearCaptured();
  Seconds(0.5);
  eng::Button* behind = ButtonFor(s.behind, s.arg);
  ASSERT_NE(behind, nullptr);
  play::TapAt(*behind->ScreenCenter());
  for (auto& r : eng::Trace::OfKind("click")) EXPECT_NE(r["op"], s.behind);

  Tap("UnActive");
  EXPECT_FALSE(Shown("Tutorial_PopUp"));
  EXPECT_FALSE(GameManagers::Pause);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(s.key, -1), 0);
  EXPECT_EQ(SoundsOf(Clip7()), 1);
  EXPECT_EQ(LightHaptics(), 1);

  // Every later visit: hidden from the start, yet sound 7 and a light haptic as it opens.
  Load(s.index);
  eng::Trace::ClearCaptured();
  Frames(2);
  EXPECT_FALSE(Shown("Tutorial_PopUp"));
  EXPECT_FALSE(GameManagers::Pause);
  EXPECT_EQ(SoundsOf(Clip7()), 1);
  EXPECT_EQ(LightHaptics(), 1);
  play::TapAt(*ButtonFor(s.behind, s.arg)->ScreenCenter());
  bool reached = false;
  for (auto& r : eng::Trace::OfKind("click")) reached |= r["op"] == s.behind;
  EXPECT_TRUE(reached) << "with the popup gone the game's control answers";
}

INSTANTIATE_TEST_SUITE_P(GameScreens, Tutorial,
                         ::testing::Values(Screen{"SlapDuel", 5, "TutSlapDuel", "ModeSet", 1},
                                           Screen{"HandGameSolo", 9, "TutHandGameSolo", "Rock", 1},
                                           Screen{"HandGameDuo", 10, "TutHandGameDuo",
                                                  "PlayerFirst", 1}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace shelltest
