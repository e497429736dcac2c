// The cells' line check on a hand-made board: the order in which it looks at cells, and what
// it hands to the match as the winning line.
#include "tests/support/Play.h"

#include "engine/core/GameObject.h"
#include "games/tictactoe/Grid.h"
#include "games/tictactoe/TicTacToe.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using play::PrintTo;

// Cells named by letter; a cell in `marked` carries the mark "X", any other stays free or
// carries "O". The checked cell's paths are lists of letters.
struct Case {
  const char* label;
  std::vector<std::vector<char>> paths;
  std::string crosses;  // cells carrying X
  std::string rings;    // cells carrying O
  bool wins;
  std::string line;  // the cells handed to the match, in order
};

// Printed by its label, so the case reads the same in every run's test list.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class GridWinCheck : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { play::FreshEngine(); }
  void TearDown() override { play::CleanUp(); }
};

TEST_P(GridWinCheck, FollowsThePathsInOrder) {
  const Case& c = GetParam();
  std::map<char, Grid*> cells;
  for (char n : std::string("ABCDEFG")) {
    auto* g = eng::GameObject::Create(std::string(1, n))->AddComponent<Grid>();
    if (c.crosses.find(n) != std::string::npos) {
      g->isOccupied = true;
      g->stateName = "X";
    } else if (c.rings.find(n) != std::string::npos) {
      g->isOccupied = true;
      g->stateName = "O";
    }
    cells[n] = g;
  }
  Grid* checked = cells['A'];
  for (const auto& letters : c.paths) {
    Grid::Path p;
    for (char n : letters) p.grids.emplace_back(cells[n]);
    checked->path.push_back(p);
  }
  checked->choiceStatePlayer1 = {"X", {}};
  checked->choiceStatePlayer2 = {"O", {}};

  EXPECT_EQ(checked->CheckWinPlayer1(), c.wins);
  std::string line;
  for (auto& o : TicTacToe::Instance()->linecordinate) line += o->name;
  EXPECT_EQ(line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, GridWinCheck,
    ::testing::Values(
        Case{"FullLineWins", {{'A', 'B', 'C'}}, "ABC", "", true, "ABC"},
        Case{"SecondPathWins", {{'A', 'B', 'D'}, {'E', 'A', 'F'}}, "ABEF", "D", true, "EAF"},
        Case{"TwoMarksAndAFreeCell", {{'A', 'B', 'C'}}, "AB", "", false, ""},
        Case{"OtherMarkDoesNotCount", {{'A', 'B', 'C'}}, "AB", "C", false, ""},
        // The first cell that does not match ends its path and clears the count: the two
        // matching cells after it are never counted, so the next path's one cell makes 1.
        Case{"MismatchEndsThePath", {{'D', 'B', 'C'}, {'E'}}, "BCE", "D", false, ""},
        // A path that matched all the way hands its count on to the next one.
        Case{"CountCarriesOverAFullyMatchedPath", {{'B', 'C'}, {'E'}}, "BCE", "", true, "E"},
        Case{"NoPaths", {}, "A", "", false, ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
