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
  // The one of the three outcome pictures (or anything else kept per outcome) that names o.
  template <class T>
  static const T& Pick(Outcome o, const T& paperVsRock, const T& rockVsSessore,
                       const T& sessoreVsPaper) {
    switch (o) {
      case Outcome::RockVSSessore:
        return rockVsSessore;
      case Outcome::SessoreVSPaper:
        return sessoreVsPaper;
      case Outcome::PaperVSRock:
        break;
    }
    return paperVsRock;
  }
  // The result as the trace writes it: "draw", the winner's label, or "none".
  static const char* ResultName(Result r, const char* first, const char* second) {
    switch (r) {
      case Result::Draw:
        return "draw";
      case Result::FirstWins:
        return first;
      case Result::SecondWins:
        return second;
      case Result::Invalid:
        break;
    }
    return "none";
  }
};
