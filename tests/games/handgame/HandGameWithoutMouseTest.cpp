// The hand games played without a mouse: two players on one keyboard (A S D and J K L pick,
// F and Enter press) or each with a pad (X A B pick), and the game against the computer by
// player 1's picks; the picks press the same buttons a tap would.
#include "HandScenario.h"

#include "games/handgame/GameManager.h"
#include "games/handgame/HandSpriteButton.h"
#include "games/handgame/MultiPlayers.h"
#include "tests/support/Keys.h"

namespace handtest {
namespace {

using keys::Act;
using play::PrintTo;

using keys::DeviceCase;

class HandGameWithoutMouse : public HandScenario, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  keys::Player P(int n) const { return {n, GetParam().pads}; }
};

// Picks in screen order. Player 1: rock, scissors, paper; player 2: paper, scissors, rock.
TEST_P(HandGameWithoutMouse, ATwoPlayerMatchAndItsReplay) {
  Load(scenes::kHandGameDuo);
  Frames(2);
  auto* game = eng::World::Get().FindObjectOfType<MultiPlayers>();
  ASSERT_NE(game, nullptr);
  struct Round {
    Act p1, p2;
    int winner;  // 0 draw
  };
  const Round rounds[] = {{Act::Pick1, Act::Pick2, 1},   // rock beats scissors
                          {Act::Pick3, Act::Pick2, 2},   // scissors beat paper
                          {Act::Pick3, Act::Pick1, 0},   // paper and paper
                          {Act::Pick2, Act::Pick1, 1}};  // scissors beat paper
  int p1 = 0, p2 = 0;
  for (const Round& r : rounds) {
    keys::Do(P(2), r.p2);
    keys::Do(P(1), r.p1);
    Seconds(4.4);
    p1 += r.winner == 1;
    p2 += r.winner == 2;
    EXPECT_EQ(game->Player1WinCounter, p1);
    EXPECT_EQ(game->Player2WinCounter, p2);
  }
  EXPECT_EQ(Logs({"Player 1 Win"}).size(), 1u);
  EXPECT_FALSE(Shown("P1Rock") || Shown("P2Rock")) << "three decided rounds end the match";
  Seconds(7.4);
  ASSERT_TRUE(Obj("ReplayBtn")->GetComponent<HandSpriteButton>()->interactable());
  // Player 2 walks to the replay button on their half and presses it.
  eng::Trace::ClearCaptured();
  ASSERT_TRUE(keys::PressOn(P(2), keys::Bound("Replay")));
  Seconds(5.5);
  EXPECT_EQ(Loads(), (std::vector<int>{scenes::kLoading, scenes::kHandGameDuo}));
}

TEST_P(HandGameWithoutMouse, AgainstTheComputerByPlayerOnesPicks) {
  Load(scenes::kHandGameSolo);
  Frames(2);
  eng::Trace::ClearCaptured();
  keys::Do(P(1), Act::Pick3);  // paper
  ASSERT_EQ(Records("handgame", "event", "round").size(), 1u);
  EXPECT_EQ(GameManager::Instance().Btns, 3);
  // The picks are gone while the round runs: another pick starts nothing.
  keys::Do(P(1), Act::Pick1);
  EXPECT_EQ(Records("handgame", "event", "round").size(), 1u);
  Seconds(6);
  keys::Do(P(1), Act::Pick2);  // scissors
  ASSERT_EQ(Records("handgame", "event", "round").size(), 2u);
  EXPECT_EQ(GameManager::Instance().Btns, 2);
  // Player 2's keys and pad have no say against the computer.
  Seconds(6);
  keys::Do(P(2), Act::Pick1);
  EXPECT_EQ(Records("handgame", "event", "round").size(), 2u);
  // And home by keys: the focus walks to the home button.
  ASSERT_TRUE(keys::PressOn(P(1), keys::Bound("MenuBtns")));
  Seconds(5.5);
  EXPECT_EQ(Loads(), (std::vector<int>{scenes::kLoading, scenes::kMainMenu}));
}

INSTANTIATE_TEST_SUITE_P(Devices, HandGameWithoutMouse,
                         ::testing::Values(keys::kKeyboard, keys::kPads), play::ByLabel());

}  // namespace
}  // namespace handtest
