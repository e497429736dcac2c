// The menus walked without a mouse, as on a first launch: from the start-up screen through the
// acceptance panel, the main menu and the selection (a padlock's video closed on the way) into
// a game's mode panel and its round, then back to the main menu by the back key's popup and the
// home button. Once at the keyboard (the arrows, Enter, Escape) and once with a single pad
// (d-pad, A, B), each time into the slap duel, the hand game and tic-tac-toe. And each of the
// main menu's popups opened and closed by keys.
#include "tests/scenes/ShellScenario.h"

#include "menus/LogoIntro.h"
#include "menus/ParentalGate.h"
#include "tests/support/Keys.h"

#include <optional>
#include <string>
#include <vector>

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
  // A padlock's offer taken: the video plays over everything, and its close button is reached
  // by keys once it answers.
  ASSERT_TRUE(Press(keys::Bound("Open_WatchPopUP", 1))) << "a padlock";
  Seconds(0.6);
  ASSERT_TRUE(Press(keys::Bound("YesWantToWAtchAD"))) << "the offer's yes";
  ASSERT_GE(play::SecondsUntil([&] { return Reachable(keys::Named("TestAdClose")); }, 10), 0)
      << "the video's close button";
  ASSERT_TRUE(Press(keys::Named("TestAdClose")));
  Seconds(1);
  int closed = 0;
  for (auto& r : eng::Trace::OfKind("ads-sdk")) closed += r["event"] == "closed";
  EXPECT_EQ(closed, 1) << "the video closed by keys";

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

// Each of the main menu's popups opened and closed by the menus' focus alone: while it is up,
// its own buttons are what the focus offers (nothing behind it); once closed, the play button
// again. The grown-ups' gate is passed by keys too.
struct MenuPopup {
  std::string label;
  bool pad;
  std::vector<std::string> open;   // operations pressed in turn ("back": the back key)
  std::vector<std::string> close;  // operations pressed in turn to close it and what is under it
};

class MenuPopupsWithoutMouse : public ShellScenario,
                               public ::testing::WithParamInterface<MenuPopup> {};

TEST_P(MenuPopupsWithoutMouse, OpenAndCloseByTheFocus) {
  const MenuPopup& c = GetParam();
  const keys::Player me{0, c.pad};
  AddAdManager();
  PolicyAccepted();
  LogoIntro::played = true;
  Load(scenes::kMainMenu);
  Seconds(2.5);
  eng::Trace::ClearCaptured();
  for (const std::string& op : c.open) {
    if (op == "back")
      keys::Do(me, Act::Back);
    else
      ASSERT_TRUE(keys::PressOn(me, keys::Bound(op))) << "no way by keys to " << op;
    Seconds(0.6);  // the popup slides or pops in
  }
  KeyFocus* focus = keys::Focus(0);
  ASSERT_NE(focus, nullptr);
  auto offered = [&](const std::function<bool(eng::Control*)>& wanted) {
    for (eng::Control* ctl : focus->Candidates())
      if (wanted(ctl)) return true;
    return false;
  };
  EXPECT_FALSE(offered(keys::Bound("Play_Btn"))) << "the menu behind the popup is not offered";
  for (const std::string& op : c.close) {
    if (op != "Digit") {
      ASSERT_TRUE(keys::PressOn(me, keys::Bound(op))) << "no way by keys to " << op;
      Seconds(0.6);
      continue;
    }
    // A grown-up answers the gate's three digits by keys.
    ParentalGate* gate = ParentalGate::instance.get();
    ASSERT_TRUE(gate && gate->isOpen());
    for (int digit : gate->Answer()) ASSERT_TRUE(keys::PressOn(me, keys::Bound("Digit", digit)));
    EXPECT_EQ(eng::Trace::OfKind("url").size(), 1u) << "the store page opens";
    Seconds(0.6);
  }
  Seconds(1);
  EXPECT_TRUE(keys::WalkTo(me, keys::Bound("Play_Btn"))) << "the menu answers the keys again";
  EXPECT_TRUE(eng::Trace::OfKind("quit").empty());
}

std::vector<MenuPopup> MenuPopups() {
  std::vector<MenuPopup> out;
  for (bool pad : {false, true}) {
    const std::string device = pad ? "Pad" : "Keyboard";
    auto add = [&](const std::string& what, std::vector<std::string> open,
                   std::vector<std::string> close) {
      out.push_back({device + what, pad, std::move(open), std::move(close)});
    };
    add("ExitDialog", {"back"}, {"BtnNo"});
    add("PrivacyCheck", {"privacyBtn"}, {"okBtn"});
    add("PrivacyPopup", {"privacyBtn", "OpenPrivacy"}, {"AcceptUs", "okBtn"});
    add("Settings", {"Open_Setting"}, {"Close_Setting"});
    add("RateUs", {"Open_RateUs"}, {"Closseit"});
    add("GrownUpsGate", {"privacyBtn", "OpenPrivacy", "RateUS"}, {"Digit", "AcceptUs", "okBtn"});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Popups, MenuPopupsWithoutMouse, ::testing::ValuesIn(MenuPopups()),
                         play::ByLabel());

}  // namespace
}  // namespace shelltest
