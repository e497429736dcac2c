// Tic-tac-toe matches played headless as children would: the scene's data, the mode and mark
// choices, refused taps, the computer's moves, wins, draws, the line and the result popup, and
// the analytics a match sends.
#include "TicTacToeScenario.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "shell/SoundManager.h"

#include <cmath>
#include <map>
#include <ostream>
#include <set>

namespace tictactoetest {
namespace {

using play::PrintTo;

// The console line a refused press writes. Counting it tells a refusal, which logs this line, from
// a press that is silently ignored.
constexpr const char* kRefusal = "Game is Pause or Same Grid";
// Used as the tolerance when two trace times are compared, because an event can land up to one
// frame late.
constexpr double kFrame = play::kFrame;

class TicTacToeMatch : public TicTacToeScenario {};

// ---- the scene's data ----

TEST_F(TicTacToeMatch, BoardCellsAreInReadingOrderWithEveryLineThroughThem) {
  TicTacToe& game = Open();
  // Stops the test here on a wrong count, because the loop below indexes all nine entries.
  ASSERT_EQ(game.grids.size(), 9u);
  std::map<std::string, int> lineCounts;
  for (int n = 1; n <= 9; ++n) {
    Grid* cell = game.grids[n - 1].get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name(), "Cell" + std::to_string(n));
    // Reading order on the screen: left to right, then top to bottom.
    auto at = eng::ScreenLocator::Locate(cell->gameObject());
    auto first = eng::ScreenLocator::Locate(game.grids[0]->gameObject());
    ASSERT_TRUE(at && first);
    // Cell names count from 1 and rows and columns from 0. Cell6 gives row 1, column 2, so it must
    // lie 328 to the right of Cell1 and 164 below it.
    const int row = (n - 1) / 3, col = (n - 1) % 3;
    EXPECT_NEAR(at->x - first->x, col * 164, 1) << cell->name();
    EXPECT_NEAR(at->y - first->y, row * 164, 1) << cell->name();
    // One mark per tool, hidden, and the lines through this cell, itself included.
    ASSERT_EQ(cell->gameStates.size(), 3u);
    EXPECT_EQ(cell->gameStates[0].stateName, "Cross");
    EXPECT_EQ(cell->gameStates[1].stateName, "Ring");
    EXPECT_EQ(cell->gameStates[2].stateName, "Star");
    for (auto& s : cell->gameStates) EXPECT_FALSE(s.stateObj->activeSelf());
    // The centre lies on a row, a column and both diagonals; a corner (1, 3, 7, 9) on a row, a
    // column and one diagonal; an edge cell on a row and a column. The centre is tested first
    // because 5 is odd too.
    const size_t through = (n == 5) ? 4 : (n % 2 == 1) ? 3 : 2;
    EXPECT_EQ(cell->path.size(), through) << cell->name();
    for (const Grid::Path& p : cell->path) {
      ASSERT_EQ(p.grids.size(), 3u);
      // The key joins the names in path order, so a line listed in another order at one of its
      // cells would count as a separate line and break the total of eight below.
      std::string key;
      bool self = false;
      for (auto& g : p.grids) {
        key += g->name() + " ";
        self = self || g.get() == cell;
      }
      EXPECT_TRUE(self) << cell->name() << " is not on its own line " << key;
      ++lineCounts[key];
    }
  }
  // Eight lines of three cells make 24 entries, which matches the paths counted above: 4 for the
  // centre, 12 for the corners and 8 for the edges.
  EXPECT_EQ(lineCounts.size(), 8u) << "the eight winning lines";
  for (auto& [key, count] : lineCounts) EXPECT_EQ(count, 3) << key << " is on each of its cells";

  // The scene's sounds: 7 a button, 9 a result, 10 a mark.
  auto* sounds = eng::World::Get().FindObjectsOfType<SoundManager>().front();
  // Index 10 is read below, so at least eleven clips must exist before going on.
  ASSERT_GE(sounds->Soundhandle->AudiosClip.size(), 11u);
  EXPECT_EQ(sounds->Soundhandle->AudiosClip[7]->name(), "click2");
  EXPECT_EQ(sounds->Soundhandle->AudiosClip[9]->name(), "chime");
  EXPECT_EQ(sounds->Soundhandle->AudiosClip[10]->name(), "pop3");
}

TEST_F(TicTacToeMatch, SetUpReportsTheLevelAndAsksForTheModeWhileCellsWait) {
  TicTacToe& game = Open();
  EXPECT_TRUE(Shown("popUp_ChosseMatch"));
  EXPECT_FALSE(Shown("popUp_ChosseTool"));
  EXPECT_FALSE(game.line->enabled());
  EXPECT_FALSE(game.once);
  EXPECT_FALSE(GameManagers::Pause) << "the choices do not raise the pause";

  // Before the first turn a cell does nothing, even pressed directly.
  Cell(5).OnMouseDown();
  EXPECT_FALSE(Cell(5).isOccupied);
  EXPECT_EQ(LogCount(kRefusal), 0);

  // The fixture sets the analytics initSeconds to 0.1, so half a second leaves room for the first
  // report to go out.
  Seconds(0.5);
  // CustomEvents joins an event's name and its Status parameter with a colon, so this is the event
  // "Scene" with the status "Started". Comparing the whole list also rules out a second event.
  EXPECT_EQ(CustomEvents(), std::vector<std::string>{"Scene:Started"});
  for (auto& r : eng::Trace::OfKind("analytics")) {
    if (r.contains("params")) {
      EXPECT_EQ(r["params"]["Number"], "TicTacToe");
    }
  }
}

// ---- mode and marks ----

struct ModeCase {
  // Becomes part of the test's name through the generator below, so it must be unique within the
  // suite and hold only letters, digits and underscores.
  const char* label;
  // Passed to ChoiceMatch one after the other; the mode is checked only after the last.
  std::vector<int> buttons;
  TicTacToe::GameMode mode;
};

// Cases print as their labels, so they read the same in every run's test list.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.label; }

// The scenario fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TicTacToeModes : public TicTacToeScenario, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TicTacToeModes, ButtonsSetTheModeAndOtherValuesKeepIt) {
  TicTacToe& game = Open();
  // Calls the method directly instead of tapping, so a value such as 3 can be passed without a
  // button that sends it.
  for (int b : GetParam().buttons) game.ChoiceMatch(b);
  EXPECT_EQ(game.gameMode, GetParam().mode);
  Seconds(0.5);
  EXPECT_FALSE(Shown("popUp_ChosseMatch"));
  EXPECT_TRUE(Shown("popUp_ChosseTool"));
}

// The value 3 is tried both alone and after 2. Alone it could not tell "keeps the mode" from "sets
// two players"; after 2, a reset to two players would show.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TicTacToeModes,
    ::testing::Values(ModeCase{"TwoPlayers", {1}, TicTacToe::GameMode::PlayervVsPlayer},
                      ModeCase{"Computer", {2}, TicTacToe::GameMode::PlayerVsPc},
                      ModeCase{"ThreeKeepsTheFirstMode", {3}, TicTacToe::GameMode::PlayervVsPlayer},
                      ModeCase{"ThreeKeepsTheChosenMode", {2, 3}, TicTacToe::GameMode::PlayerVsPc}),
    [](const auto& info) { return std::string(info.param.label); });

// Repeats the draw on one open scene, calling the choice and the match set-up directly, and checks
// the spread of results instead of a single seed's outcome.
TEST_F(TicTacToeMatch, OverManySeedsEachToolGetsBothOthersAndEachSideBeginsAboutHalfTheTime) {
  TicTacToe& game = Open();
  constexpr int kSeeds = 400;
  std::map<int, std::map<int, int>> given;  // player 1's tool -> the other side's tool -> count
  int player1First = 0;
  for (int tool = 0; tool < 3; ++tool)
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      // Gives each pair of seed and tool its own value, since tool stays below 7919: seed 1 with
      // tool 2 gives 7921, and seed 2 with tool 0 gives 15838. The fixed seeds make the counts
      // repeatable.
      eng::Random::Seed(seed * 7919 + tool);
      // Leaves only this round's records, so Events does not search through those of up to 1200
      // rounds.
      eng::Trace::ClearCaptured();
      game.ChoiceItemSetForPlayer2(tool);
      game.SetMatch();
      ++given[tool][Events("tool").back()["tool"].get<int>()];
      // The comparison adds 1 when player 1 begins and 0 otherwise.
      player1First += Events("first").back()["side"] == "player1";
    }
  for (int tool = 0; tool < 3; ++tool) {
    // Two different marks given, neither of them the tool itself, means both others turn up.
    EXPECT_EQ(given[tool].size(), 2u) << "tool " << tool;
    EXPECT_EQ(given[tool].count(tool), 0u) << "tool " << tool << " is never given to both";
    // Each of the two others should come about 200 times in 400 draws; the tolerance of 32 accepts
    // 168 to 232.
    for (auto [other, count] : given[tool])
      EXPECT_NEAR(count, kSeeds / 2, kSeeds * 0.08) << tool << " -> " << other;
  }
  // Taken over all three tools, 1200 draws: about 600 are expected, and the tolerance of 72
  // accepts 528 to 672.
  EXPECT_NEAR(player1First, 3 * kSeeds / 2, 3 * kSeeds * 0.06);
}

TEST_F(TicTacToeMatch, TheMarksShowOnBothSidesCardsAndTakeEachSidesColour) {
  TicTacToe& game = Start(1, kPlayer1Begins, 2);
  // Read from the trace because the seed's known result, the ring for the other side, is stated
  // only for mark 0, and here player 1 takes mark 2.
  const int other = Events("tool").back()["tool"].get<int>();
  ASSERT_NE(other, 2);
  // All four icon sets must match the choice, although this is a two-player match and only
  // poUp_Match1 is shown. Exactly one icon in each set may be active.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(game.player1_Icon[k]->activeSelf(), k == 2) << k;
    EXPECT_EQ(game.player1Pc_Icon[k]->activeSelf(), k == 2) << k;
    EXPECT_EQ(game.player2_Icon[k]->activeSelf(), k == other) << k;
    EXPECT_EQ(game.playerPc_Icon[k]->activeSelf(), k == other) << k;
  }
  // These are the states a cell compares with the marks on its paths when it looks for a win, so a
  // wrong name here would make a finished line go unseen.
  EXPECT_EQ(Cell(4).choiceStatePlayer1.stateName, "Star");
  EXPECT_EQ(Cell(4).choiceStatePlayer2.stateName, Cell(4).gameStates[other].stateName);
  EXPECT_TRUE(Shown("poUp_Match1"));
  EXPECT_FALSE(Shown("poUp_Match2"));
  EXPECT_FALSE(Shown("popUp_ChosseTool"));
}

// ---- turns ----

TEST_F(TicTacToeMatch, TwoPlayersTakeTurnsAndTheWaitingSideIsDimmed) {
  TicTacToe& game = Start(1, kPlayer1Begins);
  ASSERT_TRUE(game.isPlayer1Turn);
  EXPECT_TRUE(Shown("player1Turn_Pop"));
  EXPECT_FLOAT_EQ(game.imgPlayer1->color().a, 1);
  EXPECT_FLOAT_EQ(game.imgPlayer2->color().a, 0.5f);

  TapCell(5);
  EXPECT_EQ(Placed("player1"), std::vector<std::string>{"Cell5"});
  EXPECT_TRUE(Cell(5).gameStates[0].stateObj->activeSelf()) << "player 1's cross";
  // Raised from the placement until the hand-over; a press in that time is refused with the reason
  // "placing".
  EXPECT_TRUE(game.stopMove);
  Seconds(0.2);
  EXPECT_TRUE(game.isPlayer2Turn);
  EXPECT_FALSE(game.stopMove);
  // The turn flags have already changed; this extra time lets the banners and the dimming catch
  // up.
  Seconds(0.3);
  EXPECT_TRUE(Shown("player2Turn_Pop"));
  EXPECT_FALSE(Shown("player1Turn_Pop"));
  EXPECT_FLOAT_EQ(game.imgPlayer1->color().a, 0.5f);
  EXPECT_FLOAT_EQ(game.imgtx2->color().a, 1);

  TapCell(1);
  EXPECT_EQ(Placed("player2"), std::vector<std::string>{"Cell1"});
  EXPECT_EQ(Cell(1).stateName, "Ring");
  Seconds(0.3);
  EXPECT_TRUE(game.isPlayer1Turn);
  EXPECT_EQ(LogCount(kRefusal), 0);
}

// A turn banner handed back before its outro has ended stays up for its side.
TEST_F(TicTacToeMatch, AQuickAnswerKeepsTheTurnBannerOfTheSideToPlay) {
  Start(1, kPlayer1Begins);
  TapCell(5);
  Seconds(0.2);  // player 2's turn; player 1's banner is on its way out
  // Player 2 answers at once, so player 1's banner is needed again while it is still leaving.
  TapCell(1);
  // Long enough for an outro that was still running to end; if its end hid the banner after all,
  // the next check would fail.
  Seconds(1);
  EXPECT_TRUE(Shown("player1Turn_Pop"));
  EXPECT_FALSE(Shown("player2Turn_Pop"));
}

// ---- refusals ----

enum class Refuse { TakenCell, PopupPause, AfterWin, DuringPlacement };
struct RefusalCase {
  const char* label;
  Refuse what;
  // The reason expected in the trace. The console line is the same for all four cases, so only
  // this tells them apart.
  const char* reason;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class TicTacToeRefusals : public TicTacToeScenario,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TicTacToeRefusals, RefusedTapsLogTheLineAndPlaceNothing) {
  TicTacToe& game = Start(1, kPlayer1Begins);
  // Cell 5 suits the cases that leave it free, and the one that takes it on purpose; the won match
  // picks another cell.
  int target = 5;
  switch (GetParam().what) {
    case Refuse::TakenCell:
      // The half second hands the turn to player 2, so the press below comes on a running turn and
      // only the taken cell can be the cause.
      Play({5}, 0.5);
      break;
    case Refuse::PopupPause:
      Tap("Open_Setting");
      Seconds(0.5);
      ASSERT_TRUE(GameManagers::Pause);
      break;
    case Refuse::AfterWin:
      // Player 1 takes 1, 2 and 3 while player 2 takes 4 and 5. Cell 5 is therefore occupied, and
      // the target moves to the free cell 9 so that the win, not a taken cell, is the reason.
      Play({1, 4, 2, 5, 3}, 0.4);
      ASSERT_TRUE(game.isWin);
      target = 9;
      break;
    case Refuse::DuringPlacement:
      TapCell(1);
      Seconds(0.1);  // inside the 0.2 s before player 2's turn
      break;
  }
  // The set-up may already have placed marks, so the checks compare with the counts from just
  // before the press.
  const auto placedBefore = Events("place").size();
  const int logsBefore = LogCount(kRefusal);
  // The press a tap (or a future keyboard focus) makes; under the popup's veil a real tap
  // cannot reach the board at all.
  Cell(target).OnMouseDown();
  EXPECT_EQ(LogCount(kRefusal), logsBefore + 1);
  EXPECT_EQ(Events("place").size(), placedBefore);
  // Calling back() on an empty list is undefined, so the test stops here if nothing was recorded.
  ASSERT_FALSE(Events("refused").empty());
  EXPECT_EQ(Events("refused").back()["reason"], GetParam().reason);
  EXPECT_EQ(Events("refused").back()["cell"], "Cell" + std::to_string(target));
}

INSTANTIATE_TEST_SUITE_P(Cases, TicTacToeRefusals,
                         ::testing::Values(RefusalCase{"TakenCell", Refuse::TakenCell, "taken"},
                                           RefusalCase{"PopupPause", Refuse::PopupPause, "pause"},
                                           RefusalCase{"AfterWin", Refuse::AfterWin, "won"},
                                           RefusalCase{"DuringPlacement", Refuse::DuringPlacement,
                                                       "placing"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TicTacToeMatch, UnderAPopupTheVeilKeepsTapsOffTheBoard) {
  Start(1, kPlayer1Begins);
  Tap("Open_Setting");
  Seconds(0.5);
  TapCell(5);
  // There is not even a "tap" record: the tap stops at the veil, whereas a refused press does
  // reach the cell.
  EXPECT_TRUE(Events("tap").empty());
  EXPECT_FALSE(Cell(5).isOccupied);
}

// ---- the computer ----

TEST_F(TicTacToeMatch, WhenTheComputerBeginsItsFirstMarkGoesToCellOneAfterAShortPause) {
  TicTacToe& game = Start(2, kPlayer2Begins);
  ASSERT_EQ(Events("first").front()["side"], "pc");
  const double banner = PanelTime("playerpcTurn_Pop");
  // PanelTime gives -1 when the panel was never shown, which would make the difference below
  // meaningless.
  ASSERT_GT(banner, 0);
  ASSERT_EQ(Placed("pc"), std::vector<std::string>{"Cell1"});
  const double placed = Events("place").front()["t"].get<double>();
  EXPECT_NEAR(placed - banner, 0.3, kFrame + 1e-6);
  EXPECT_TRUE(Cell(1).gameStates[Events("tool").back()["tool"].get<int>()].stateObj->activeSelf());
  // Then the player's turn, 0.4 s after the mark.
  Seconds(0.5);
  EXPECT_TRUE(game.isPlayer1Turn);
  EXPECT_FALSE(game.stopMove);
  EXPECT_EQ(LogCount("2"), 1);
}

TEST_F(TicTacToeMatch, ATapWhileTheComputerMovesDoesNothingAndLogsNothing) {
  TicTacToe& game = Start(2, kPlayer1Begins);
  ASSERT_TRUE(game.isPlayer1Turn);
  TapCell(5);
  // Going by the pauses of 0.2 s to the hand-over, 0.3 s to the mark and 0.4 s back to the player,
  // the checks at about 0.35, 0.65 and 1.05 s fall before the mark, after it, and after the turn's
  // return.
  Seconds(0.35);  // the computer's turn, before its mark
  ASSERT_TRUE(game.isPlayer2Turn);
  // Counts every log line, not only the refusal text, so any message from the two ignored taps
  // would show.
  const auto logs = eng::Trace::OfKind("log").size();
  TapCell(9);
  EXPECT_FALSE(Cell(9).isOccupied);
  Seconds(0.3);  // its mark is down, the player's turn not yet back
  ASSERT_EQ(Placed("pc"), std::vector<std::string>{"Cell1"});
  ASSERT_FALSE(game.isPlayer1Turn);
  TapCell(9);
  EXPECT_FALSE(Cell(9).isOccupied);
  EXPECT_EQ(eng::Trace::OfKind("log").size(), logs) << "nothing written to the console";
  EXPECT_TRUE(Events("refused").empty());
  Seconds(0.4);
  EXPECT_TRUE(game.isPlayer1Turn);
}

TEST_F(TicTacToeMatch, TheComputerFillsFreeCellsInReadingOrderWhateverTheThreats) {
  struct Game {
    std::vector<int> player;
    std::vector<std::string> computer;
  };
  const Game games[] = {
      // After 5 and 4 the player wins on Cell6; the computer takes Cell2 and then its own line.
      {{5, 4, 9}, {"Cell1", "Cell2", "Cell3"}},
      // After 2, 4 and 5 the player wins on Cell6 or Cell8; the computer takes Cell6, then Cell8,
      // only because they are the first free cells.
      {{2, 4, 5, 7, 9}, {"Cell1", "Cell3", "Cell6", "Cell8"}},
  };
  for (const Game& g : games) {
    // Placed reads the whole trace, so without this the second game's list would begin with the
    // first game's marks. Start loads the scene again, which gives the empty board.
    eng::Trace::ClearCaptured();
    Start(2, kPlayer1Begins);
    // The second game's fifth tap fills the board, which is why four computer marks answer five
    // taps.
    Play(g.player);
    EXPECT_EQ(Placed("pc"), g.computer);
  }
}

// ---- endings ----

struct EndCase {
  const char* label;
  int mode;
  uint64_t seed;
  // Only the taps: both players' moves in turn for mode 1, the player's alone for mode 2, where
  // the computer answers in between.
  std::vector<int> moves;
  // The name of the one object among WinP1, WinP2 and WinPC that must be visible, not the test's
  // label.
  const char* label_shown;
  const char* logLine;
  const char* winner;
  // In the order of the winning path, not of play: the taps 5, 4, 6 give Cell4, Cell5, Cell6.
  std::vector<std::string> line;
  std::vector<std::string> customs;  // after "Scene:Started"
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.label; }

class TicTacToeWins : public TicTacToeScenario, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TicTacToeWins, TheWinnerAloneIsShownTheLinePulsesAndTheFailedPopupFollows) {
  const EndCase& c = GetParam();
  TicTacToe& game = Start(c.mode, c.seed);
  Play(c.moves, 1.0);
  // Outlasts the 1.3 s between the result panel and the popup, so both have been recorded.
  Seconds(2);
  ASSERT_TRUE(game.isWin);
  EXPECT_TRUE(game.occurWin);
  // The name is made a std::string so that the text is compared and not two pointers.
  for (const char* name : {"WinP1", "WinP2", "WinPC"})
    EXPECT_EQ(Shown(name), std::string(name) == c.label_shown) << name;
  EXPECT_EQ(LogCount(c.logLine), 1);
  ASSERT_EQ(Events("win").size(), 1u);
  EXPECT_EQ(Events("win").front()["side"], c.winner);

  // The line: three points on the winning cells, in the line's order, shown.
  std::vector<std::string> line;
  for (auto& o : game.linecordinate) line.push_back(o->name);
  EXPECT_EQ(line, c.line);
  // The loop reads positions 0 to 2, so a wrong count has to stop the test first.
  ASSERT_EQ(game.line->positionCount(), 3);
  EXPECT_TRUE(game.line->enabled());
  for (int k = 0; k < 3; ++k) {
    eng::Vector3 p = game.line->GetPosition(k),
                 cell = game.linecordinate[k]->transform()->position();
    EXPECT_NEAR(p.x, cell.x, 1e-4);
    EXPECT_NEAR(p.y, cell.y, 1e-4);
  }
  // The winning cells keep pulsing; the others stay still.
  std::set<float> scales;
  // Samples one winning cell over twelve frames; a pulse that had stopped would leave a single
  // scale in the set.
  for (int f = 0; f < 12; ++f) {
    Frames(1);
    scales.insert(game.linecordinate[0]->transform()->localScale().x);
  }
  EXPECT_GT(scales.size(), 3u);
  // Needs a cell off the winning line. Cell 5 serves the match opened on 1, whose line is 1, 2, 3;
  // the matches opened on 5 use cell 8, because one of them wins through 5.
  EXPECT_FLOAT_EQ(Cell(c.moves[0] == 5 ? 8 : 5).transform()->localScale().x, 1);

  // The result panel, then 1.3 s later the hub's level-failed popup, whoever won.
  const double result = PanelTime("playerWin_Pop");
  const double failed = PanelTime("LevelFailed_PopUp");
  ASSERT_GT(result, 0);
  EXPECT_NEAR(failed - result, 1.3, kFrame + 1e-6);
  EXPECT_FALSE(Shown("LevelComplete_PopUp"));
  EXPECT_FALSE(Shown("draw_Pop"));
  for (const char* portrait : {"imgPlayer1", "imgPlayer2", "imgPlayer1Pc", "imgPc"})
    EXPECT_FALSE(Shown(portrait)) << portrait;

  std::vector<std::string> customs{"Scene:Started"};
  // The whole list must match, so an extra or repeated event fails as well. A computer win sends
  // "Scene:Completed" instead of an event named after the winner.
  customs.insert(customs.end(), c.customs.begin(), c.customs.end());
  EXPECT_EQ(CustomEvents(), customs);
}

// In the "Computer" case the taps 5, 9 and 7 are answered on cells 1, 2 and 3, the first free
// ones, which completes the top row.
INSTANTIATE_TEST_SUITE_P(Endings, TicTacToeWins,
                         ::testing::Values(EndCase{"Player1TwoPlayers",
                                                   1,
                                                   kPlayer1Begins,
                                                   {1, 4, 2, 5, 3},
                                                   "WinP1",
                                                   "Player Win 1",
                                                   "player1",
                                                   {"Cell1", "Cell2", "Cell3"},
                                                   {"Tictactoe_Palyer1Win"}},
                                           EndCase{"Player2TwoPlayers",
                                                   1,
                                                   kPlayer1Begins,
                                                   {5, 1, 3, 4, 9, 7},
                                                   "WinP2",
                                                   "Player Win 2",
                                                   "player2",
                                                   {"Cell1", "Cell4", "Cell7"},
                                                   {"Tictactoe_Palyer2Win"}},
                                           EndCase{"PlayerAgainstTheComputer",
                                                   2,
                                                   kPlayer1Begins,
                                                   {5, 4, 6},
                                                   "WinP1",
                                                   "Player Win 1",
                                                   "player1",
                                                   {"Cell4", "Cell5", "Cell6"},
                                                   {"Tictactoe_Palyer1WinFromPc"}},
                                           EndCase{"Computer",
                                                   2,
                                                   kPlayer1Begins,
                                                   {5, 9, 7},
                                                   "WinPC",
                                                   "Pc Win",
                                                   "pc",
                                                   {"Cell1", "Cell2", "Cell3"},
                                                   {"Scene:Completed"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TicTacToeMatch, ADrawShowsTheDrawPanelAndTheHandOverAfterItChangesNothing) {
  TicTacToe& game = Start(1, kPlayer1Begins);
  // With the last tap on 9, player 1 holds 1, 3, 4, 8, 9 and player 2 holds 2, 5, 6, 7; neither
  // set contains a full line.
  Play({1, 2, 3, 5, 4, 6, 8, 7}, 0.5);
  TapCell(9);  // the last free cell, no line
  EXPECT_TRUE(game.isDraw);
  EXPECT_TRUE(Shown("draw_Pop")) << "before the hand-over's pause";
  EXPECT_EQ(LogCount("Game Draw"), 1);
  ASSERT_EQ(Events("draw").size(), 1u);
  // Taken right after the last tap, before the 0.2 s hand-over is due, so a turn started by it
  // would raise the count.
  const auto turns = Events("turn").size();
  const bool player1 = game.isPlayer1Turn, player2 = game.isPlayer2Turn;
  Seconds(0.5);
  EXPECT_EQ(Events("turn").size(), turns) << "the hand-over after a draw is ignored";
  EXPECT_EQ(game.isPlayer1Turn, player1);
  EXPECT_EQ(game.isPlayer2Turn, player2);
  EXPECT_FALSE(Shown("player1Turn_Pop"));
  EXPECT_FALSE(Shown("player2Turn_Pop"));
  EXPECT_FALSE(Shown("playerWin_Pop"));
  EXPECT_FALSE(game.line->enabled());
  Seconds(1.5);
  EXPECT_NEAR(PanelTime("LevelFailed_PopUp") - PanelTime("draw_Pop"), 1.3, kFrame + 1e-6);
  EXPECT_EQ(CustomEvents(), (std::vector<std::string>{"Scene:Started", "Scene:Completed"}));
}

TEST_F(TicTacToeMatch, AgainstTheComputerTheBoardFillingMoveStillStartsItsMoveWhichFindsNoCell) {
  TicTacToe& game = Start(2, kPlayer1Begins);
  // The computer answers on 1, 3, 6 and 8, which leaves only Cell9 free and no line complete.
  Play({2, 4, 5, 7});
  const auto placed = Events("place").size();
  TapCell(9);
  EXPECT_TRUE(game.isDraw);
  Seconds(1.5);
  // The one extra record is the player's own mark on Cell9.
  EXPECT_EQ(Events("place").size(), placed + 1) << "the computer finds no free cell";
  EXPECT_EQ(LogCount("Game Draw"), 1);
  EXPECT_FALSE(game.isWin);
  EXPECT_TRUE(Shown("LevelFailed_PopUp"));
  EXPECT_EQ(CustomEvents(), (std::vector<std::string>{"Scene:Started", "Scene:Completed"}));
}

TEST_F(TicTacToeMatch, ReplayFromTheResultPopupStartsAFreshBoard) {
  // The reference Start returns is not kept, because the replay loads the scene again; Cell looks
  // the objects up by name each time and so finds the new ones.
  Start(1, kPlayer1Begins);
  Play({1, 4, 2, 5, 3}, 0.4);
  Seconds(2);
  ASSERT_TRUE(Shown("LevelFailed_PopUp"));
  Seconds(2.8);  // the popup's ad break rests its buttons
  Tap("Replay_Btn");
  Seconds(8);
  // One load comes from Open and the other from the replay button.
  ASSERT_EQ(Count(Loads(), kScene), 2) << "the scene again, through the loading screen";
  EXPECT_TRUE(Shown("popUp_ChosseMatch"));
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(Cell(n).isOccupied) << n;
}

}  // namespace
}  // namespace tictactoetest
