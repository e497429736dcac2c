// Who wins a round of rock-paper-scissors, with the choices as the hand games write them
// ("rock", "paper", "scissor"), and which outcome picture names a decided pair.
#pragma once

#include <string>

class HandRules {
 public:
  enum class Result { Draw, FirstWins, SecondWins, Invalid };
  // The three outcome pictures: the pair of choices that met, whoever held which.
  enum class Outcome { PaperVSRock, RockVSSessore, SessoreVSPaper };

  // Invalid when either choice is not one of the three words.
  static Result Decide(const std::string& first, const std::string& second);
  // The picture of two different valid choices (PaperVSRock for any other pair).
  static Outcome OutcomeOf(const std::string& first, const std::string& second);
};
