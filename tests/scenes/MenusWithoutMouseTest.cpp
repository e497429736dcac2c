// The menus walked without a mouse, as on a first launch: from the start-up screen through the
// acceptance panel, the main menu and the selection into a game's mode panel and its round,
// then back to the main menu by the back key's popup and the home button. Once at the keyboard
// (the arrows, Enter, Escape) and once with a single pad (d-pad, A, B), each time into the slap
// duel, the hand game and tic-tac-toe.
#include "tests/scenes/ShellScenario.h"

#include "menus/LogoIntro.h"
#include "tests/support/Keys.h"

namespace shelltest {
namespace {

using keys::Act;
using play::PrintTo;

struct Walk {
  const char* label;
  bool pad;
  int tile;           // the game's tile on the selection
  const char* panel;  // the game's mode panel, or the mode screen's card
  std::string modeOp;
  int mode;
  int round;         // the scene of the round
  const char* home;  // the round's home button
};

class MenusWithoutMouse : public ShellScenario, public ::testing::WithParamInterface<Walk> {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    eng::PlayerPrefs::DeleteAll();  // a first launch: no how-to-play popup seen yet either
  }
  // The player at the keyboard or on pad 1: the menus' focus where the screen has one, else the
  // game's player the arrows (player 2) or that pad belong to, else player 1 (the one player of
  // the hand game against the computer).
  keys::Player Me() const {
    const bool pad = GetParam().pad;
    for (int number : {0, pad ? 1 : 2, 1})
      if (keys::Focus(number)) return {number, pad};
    return {0, pad};
  }
  bool Press(const std::function<bool(eng::Control*)>& wanted) {
    return keys::PressOn(Me(), wanted);
  }
  // What the player can reach with the focus now.
  bool Reachable(const std::function<bool(eng::Control*)>& wanted) {
    KeyFocus* focus = keys::Focus(Me().number);
    if (!focus) return false;
    for (eng::Control* c : focus->Candidates())
      if (wanted(c)) return true;
    return false;
  }
  static bool Arrive(int scene) {
    return play::SecondsUntil([&] { return eng::SceneManager::activeSceneIndex() == scene; }, 12) >=
           0;
  }
};

TEST_P(MenusWithoutMouse, FromStartUpToAGameAndBack) {
  const Walk& w = GetParam();
  Load(scenes::kStartUp);
  ASSERT_TRUE(Arrive(scenes::kMainMenu));
  // The first visit's intro slides the menu group up; the child waits for it to stand still.
  ASSERT_GE(
      play::SecondsUntil(
          [] { return eng::GameObject::Find("MainMenu")->transform()->position().y == 0; }, 10),
      0);
  Seconds(2);
  ASSERT_TRUE(Shown("AdsConsent"));
  ASSERT_TRUE(Press(keys::Bound("StartPolicyBtnClicked"))) << "the acceptance panel's button";
  EXPECT_EQ(eng::PlayerPrefs::GetInt("PolicyOff"), 100);
  EXPECT_FALSE(Shown("AdsConsent"));

  eng::Trace::ClearCaptured();
  ASSERT_TRUE(Press(keys::Bound("Play_Btn")));
  ASSERT_TRUE(Arrive(scenes::kSelection));
  Seconds(1);
  // The back key's popup on the selection, closed by its no.
  keys::Do(Me(), Act::Back);
  ASSERT_TRUE(Shown("Exit_PopUp"));
  Frames(30);
  ASSERT_TRUE(Press(keys::Bound("Close_Exiit"))) << "the exit popup's no";
  Frames(30);
  EXPECT_FALSE(Shown("Exit_PopUp"));

  ASSERT_TRUE(Press(keys::Bound("LoadScene", w.tile)));
  ASSERT_TRUE(Arrive(w.tile));
  Seconds(1.5);
  if (w.tile != scenes::kHandGameModes) {
    // The first visit's how-to-play popup, closed by its ok.
    ASSERT_TRUE(Shown("Tutorial_PopUp"));
    ASSERT_TRUE(Press(keys::Bound("UnActive"))) << "the how-to-play popup's buttons";
    Seconds(1);
    EXPECT_FALSE(Shown("Tutorial_PopUp"));
  }
  ASSERT_TRUE(Shown(w.panel));
  ASSERT_TRUE(Press(keys::Bound(w.modeOp, w.mode))) << "a mode on " << w.panel;
  ASSERT_TRUE(Arrive(w.round));
  Seconds(1.5);
  if (w.round != w.tile) {
    ASSERT_TRUE(Shown("Tutorial_PopUp"));
    ASSERT_TRUE(Press(keys::Bound("UnActive"))) << "the how-to-play popup's buttons";
    Seconds(1);
  }

  // Back: the exit popup asks, its no keeps the game; the home button goes home.
  keys::Do(Me(), Act::Back);
  ASSERT_TRUE(Shown("Exit_PopUp"));
  Frames(30);
  ASSERT_TRUE(Press(keys::Bound("Close_Exiit"))) << "the exit popup's no";
  Frames(30);
  EXPECT_FALSE(Shown("Exit_PopUp"));
  ASSERT_TRUE(Press(keys::Bound(w.home))) << "the home button";
  ASSERT_TRUE(Arrive(scenes::kMainMenu));
  Seconds(2.5);
  EXPECT_TRUE(Reachable(keys::Bound("Play_Btn"))) << "the menu answers the keys again";
  EXPECT_TRUE(eng::Trace::OfKind("quit").empty());
  std::vector<int> loads{scenes::kLoading, scenes::kSelection, scenes::kLoading, w.tile};
  if (w.round != w.tile) loads.insert(loads.end(), {scenes::kLoading, w.round});
  loads.insert(loads.end(), {scenes::kLoading, scenes::kMainMenu});
  EXPECT_EQ(Loads(), loads);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, MenusWithoutMouse,
    ::testing::Values(Walk{"KeyboardSlapDuel", false, scenes::kSlapDuel, "mode_Popup", "ModeSet", 2,
                           scenes::kSlapDuel, "Home_Btn"},
                      Walk{"KeyboardTicTacToe", false, scenes::kTicTacToe, "popUp_ChosseMatch",
                           "ChoiceMatch", 2, scenes::kTicTacToe, "Home_Btn"},
                      Walk{"KeyboardHandGame", false, scenes::kHandGameModes, "SinglePlayer",
                           "Mods", 1, scenes::kHandGameSolo, "MenuBtns"},
                      Walk{"PadSlapDuel", true, scenes::kSlapDuel, "mode_Popup", "ModeSet", 2,
                           scenes::kSlapDuel, "Home_Btn"},
                      Walk{"PadTicTacToe", true, scenes::kTicTacToe, "popUp_ChosseMatch",
                           "ChoiceMatch", 2, scenes::kTicTacToe, "Home_Btn"},
                      Walk{"PadHandGame", true, scenes::kHandGameModes, "SinglePlayer", "Mods", 1,
                           scenes::kHandGameSolo, "MenuBtns"}),
    play::ByLabel());

}  // namespace
}  // namespace shelltest
