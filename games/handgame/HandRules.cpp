#include "games/handgame/HandRules.h"

namespace {

// 0 rock, 1 paper, 2 scissor; -1 for anything else. Each beats the one before it, cyclically.
int Index(const std::string& choice) {
  if (choice == "rock") return 0;
  if (choice == "paper") return 1;
  if (choice == "scissor") return 2;
  return -1;
}

}  // namespace

HandRules::Result HandRules::Decide(const std::string& first, const std::string& second) {
  int a = Index(first), b = Index(second);
  if (a < 0 || b < 0) return Result::Invalid;
  if (a == b) return Result::Draw;
  return (a - b + 3) % 3 == 1 ? Result::FirstWins : Result::SecondWins;
}

HandRules::Outcome HandRules::OutcomeOf(const std::string& first, const std::string& second) {
  int a = Index(first), b = Index(second);
  int missing = 3 - a - b;  // the choice neither side made
  if (missing == 1) return Outcome::RockVSSessore;
  if (missing == 0) return Outcome::SessoreVSPaper;
  return Outcome::PaperVSRock;
}
