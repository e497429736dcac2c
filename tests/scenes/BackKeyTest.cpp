// The back key answers on every screen with the hub: it opens that screen's exit popup, whose
// cancel gives the back key back; a popup the scene lacks changes nothing. Also the music
// toggle's traced volume.
#include "tests/scenes/ShellScenario.h"

#include "engine/core/GameObject.h"
#include "shell/GameManagers.h"
#include "shell/UIController.h"

#include <gtest/gtest.h>

#include <string>

namespace shelltest {
namespace {

using play::PrintTo;

struct BackScreen {
  const char* label;
  int scene;
};
class BackKeyOn : public ShellScenario, public ::testing::WithParamInterface<BackScreen> {};

TEST_P(BackKeyOn, OpensTheExitPopupAndItsCancelGivesTheKeyBack) {
  Load(GetParam().scene);
  Seconds(1);
  ASSERT_FALSE(GameManagers::Pause) << "nothing is up when the screen has settled";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    PressBack();
    ASSERT_TRUE(Shown("Exit_PopUp"));
    EXPECT_TRUE(GameManagers::Pause);
    Frames(30);  // the pop-in settles
    Tap("Close_Exiit");
    Frames(30);
    EXPECT_FALSE(Shown("Exit_PopUp"));
    EXPECT_FALSE(GameManagers::Pause);
  }
  EXPECT_EQ(LogCount("UIController: no Exit_PopUp in this scene"), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyOn,
                         ::testing::Values(BackScreen{"Selection", scenes::kSelection},
                                           BackScreen{"TicTacToe", scenes::kTicTacToe},
                                           BackScreen{"SlapDuel", scenes::kSlapDuel},
                                           BackScreen{"CardMatch", scenes::kCardMatch},
                                           BackScreen{"FindObjects", scenes::kFindObjects},
                                           BackScreen{"PaperToss", scenes::kPaperToss},
                                           BackScreen{"ToyBox", scenes::kToyBox}),
                         play::ByLabel());

// An opener whose popup the scene lacks leaves the pause down and plays nothing.
TEST_F(ShellScenario, AnOpenerWithoutItsPopupChangesNothing) {
  auto* hub = eng::GameObject::Create("UIController")->AddComponent<UIController>();
  Frames(1);
  eng::Trace::ClearCaptured();
  hub->Open_Exit();
  hub->Open_Setting();
  EXPECT_FALSE(GameManagers::Pause);
  EXPECT_TRUE(eng::Trace::OfKind("sound").empty());
  EXPECT_TRUE(eng::Trace::OfKind("haptic").empty());
  EXPECT_EQ(LogCount("UIController: no Exit_PopUp in this scene"), 1);
}

// The music toggle's effect is seen in the trace: the music's volume goes to 0 and back.
TEST_F(ShellScenario, TheMusicToggleTracesTheMusicVolume) {
  Load(scenes::kCardMatch);
  Seconds(1);
  Tap("Open_Setting");
  Frames(30);
  eng::Trace::ClearCaptured();
  Tap("Music_ClickBtn");
  Tap("Music_ClickBtn");
  std::vector<float> volumes;
  for (auto& r : eng::Trace::OfKind("music"))
    if (r["state"] == "volume") volumes.push_back(r["volume"].get<float>());
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0], 0);
  EXPECT_GT(volumes[1], 0);
}

}  // namespace
}  // namespace shelltest
