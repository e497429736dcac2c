// Tic-tac-toe played without a mouse: both players on one keyboard (W A S D and F; the arrows
// and Enter) or each with a pad (the d-pad and A), each moving their own ring over the shared
// board and pressing a cell as a tap on it would.
#include "TicTacToeScenario.h"

#include "tests/support/Keys.h"

namespace tictactoetest {
namespace {

using keys::Act;
using play::PrintTo;

using keys::DeviceCase;

class TicTacToeWithoutMouse : public TicTacToeScenario,
                              public ::testing::WithParamInterface<DeviceCase> {
 protected:
  keys::Player P(int n) const { return {n, GetParam().pads}; }
  // The player walks their ring onto the cell and presses; then the turn is handed over.
  void Place(int player, int cell) {
    ASSERT_TRUE(keys::PressOn(P(player), keys::Named("Cell" + std::to_string(cell))))
        << "player " << player << " never reached Cell" << cell;
    Seconds(0.6);
  }
};

TEST_P(TicTacToeWithoutMouse, AWholeTwoPlayerMatch) {
  TicTacToe& game = Open();
  // Player 1 chooses two players and the cross, by keys alone.
  ASSERT_TRUE(keys::PressOn(P(1), keys::Bound("ChoiceMatch", 1)));
  Seconds(0.4);
  eng::Random::Seed(kPlayer1Begins);
  ASSERT_TRUE(keys::PressOn(P(1), keys::Bound("ChoiceItemSetForPlayer1", 0)));
  Seconds(0.4);
  ASSERT_TRUE(game.isPlayer1Turn);
  // Player 2 walks onto a cell on player 1's turn and waits; player 1 takes the middle row.
  ASSERT_TRUE(keys::WalkTo(P(2), keys::Named("Cell9")));
  Place(1, 4);
  Place(2, 1);
  Place(1, 5);
  Place(2, 9);
  Place(1, 6);
  EXPECT_EQ(Placed("player1"), (std::vector<std::string>{"Cell4", "Cell5", "Cell6"}));
  EXPECT_EQ(Placed("player2"), (std::vector<std::string>{"Cell1", "Cell9"}));
  ASSERT_EQ(Events("win").size(), 1u);
  EXPECT_EQ(Events("win")[0]["side"], "player1");
  EXPECT_EQ(Events("refused").size(), 0u);
  // Presses of either player never reach the board once the line is complete.
  keys::Do(P(2), Act::Press);
  EXPECT_EQ(Events("place").size(), 5u);
  EXPECT_TRUE(play::SecondsUntil([] { return Shown("LevelFailed_PopUp"); }, 8) >= 0)
      << "the result popup";
}

TEST_P(TicTacToeWithoutMouse, ATakenCellIsRefusedAsATapWouldBe) {
  Start(1, kPlayer1Begins);
  Place(1, 5);
  // Player 2 presses the same cell: refused, and still their turn.
  ASSERT_TRUE(keys::PressOn(P(2), keys::Named("Cell5")));
  ASSERT_EQ(Events("refused").size(), 1u);
  EXPECT_EQ(Events("refused")[0]["reason"], "taken");
  Place(2, 1);
  EXPECT_EQ(Placed("player2"), std::vector<std::string>{"Cell1"});
}

INSTANTIATE_TEST_SUITE_P(Devices, TicTacToeWithoutMouse,
                         ::testing::Values(keys::kKeyboard, keys::kPads), play::ByLabel());

}  // namespace
}  // namespace tictactoetest
