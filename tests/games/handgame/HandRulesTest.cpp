// The win table both hand games use, and the outcome picture of each decided pair.
#include "games/handgame/HandRules.h"

#include <gtest/gtest.h>

namespace {

using Result = HandRules::Result;
using Outcome = HandRules::Outcome;

struct Pair {
  const char* first;
  const char* second;
  Result result;
};

// The first nine rows are every ordered pair of the three names, since swapping the hands flips a
// win: rock, paper is SecondWins and paper, rock is FirstWins. The last three rows pin exact
// matching: an empty name, the plural "scissors" and a capital "Rock" each give Invalid, even
// beside a valid name.
const Pair kTable[] = {
    {"rock", "rock", Result::Draw},          {"rock", "paper", Result::SecondWins},
    {"rock", "scissor", Result::FirstWins},  {"paper", "rock", Result::FirstWins},
    {"paper", "paper", Result::Draw},        {"paper", "scissor", Result::SecondWins},
    {"scissor", "rock", Result::SecondWins}, {"scissor", "paper", Result::FirstWins},
    {"scissor", "scissor", Result::Draw},    {"", "rock", Result::Invalid},
    {"rock", "scissors", Result::Invalid},   {"Rock", "paper", Result::Invalid},
};

TEST(HandRules, DecidesEveryPairOfTheTable) {
  for (const Pair& p : kTable)
    EXPECT_EQ(HandRules::Decide(p.first, p.second), p.result) << p.first << " vs " << p.second;
}

TEST(HandRules, NamesThePairThatMetWhoeverHeldWhich) {
  // Each row holds the winning hand first; draws have no row here.
  const struct {
    const char *a, *b;
    Outcome outcome;
  } cases[] = {{"paper", "rock", Outcome::PaperVSRock},
               {"rock", "scissor", Outcome::RockVSSessore},
               {"scissor", "paper", Outcome::SessoreVSPaper}};
  for (const auto& c : cases) {
    EXPECT_EQ(HandRules::OutcomeOf(c.a, c.b), c.outcome) << c.a << " " << c.b;
    // The swapped call must give the same picture: rock, paper is still PaperVSRock.
    EXPECT_EQ(HandRules::OutcomeOf(c.b, c.a), c.outcome) << c.b << " " << c.a;
  }
}

}  // namespace
