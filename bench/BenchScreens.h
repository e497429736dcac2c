// Real game screens brought to a state worth measuring, for the benchmarks: a headless world
// with the game's build list and the engine's modules, driven by taps as a player would.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// One screen: its name as the benchmarks print it, its drawing budget, and how to reach it.
struct Screen {
  std::string name;
  double drawBudgetMs = 0;
  std::function<void()> reach;  // loads the scene and plays it to the state to measure
};

// Every screen of the game worth a drawing figure: the menus, the selection, the hand games,
// popups over the menu and the game screens, the duel's panels and a duel round, the card
// board, a tic-tac-toe match, the toy box, find the objects and a paper toss throw in play.
const std::vector<Screen>& Screens();

// A clean headless engine with the game's scenes registered and the frame picture ready; call
// before reaching a screen.
void FreshGame();

// Frames of 1/60 s.
void Frames(int n);
void Seconds(double s);
// A tap on the centre of the first active, interactable control bound to op (and arg).
void Tap(const std::string& op, int arg = -1);

}  // namespace bench
