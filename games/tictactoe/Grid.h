// One cell of the tic-tac-toe board: a world object with a 2D box collider, one hidden mark
// picture per tool, and the winning lines that pass through it. A press on the cell (or a
// future keyboard focus, through the same "OnMouseDown" operation) places the mark of the side
// whose turn it is, checks the cell's lines, asks the match for a draw and, after a short
// pause, hands the turn on. The match controller is TicTacToe::Instance().
//
// The cells and the controller share their state both ways: a cell reads and writes the
// controller's turn, win and stop flags, and the controller places the computer's marks through
// the cells' fields and operations.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"

#include <string>
#include <vector>

class Grid : public eng::Component {
 public:
  // A mark a cell can show: its name (two cells carry the same mark when the names are equal)
  // and its picture on this cell, inactive until the mark is placed.
  struct GameState {
    std::string stateName;
    eng::Ref<eng::GameObject> stateObj;
  };
  // One winning line through this cell: its three cells, this one included.
  struct Path {
    std::vector<eng::Ref<Grid>> grids;
  };

  // Editor-set: the placing effect (the cells share one), the marks in tool order, the lines.
  eng::Ref<eng::ParticleSystem> placeParticles;
  std::vector<GameState> gameStates;
  std::vector<Path> path;

  bool isOccupied = false;
  GameState choiceStatePlayer1;  // the mark player 1 places here
  GameState choiceStatePlayer2;  // the mark player 2 or the computer places here
  std::string stateName;         // the mark standing on the cell; empty while it is free

  void Awake() override;
  // The pointer pressed the cell's collider: the same as OnMouseDown.
  void OnPointerDown() override;

  // A press on the cell: refused (with a console line) while the game is paused, the cell is
  // taken, a line is complete or a placement is under way; otherwise the current side moves.
  void OnMouseDown();

  // The mark of tool i for each side (out-of-range tools leave the choice empty).
  void SetStatePlayer1(int i);
  void SetStatePlayer2(int i);
  // True when a line through this cell carries the side's mark on all three cells; the line's
  // cells are then appended to TicTacToe::linecordinate.
  bool CheckWinPlayer1();
  bool CheckWinPlayer2();
  // The placing effect on this cell: particles moved here and played, a small camera shake.
  void PlayParticles();
  // Puts the mark on this cell (picture shown with a punch, the cell taken) and traces it.
  void Place(const GameState& mark, int player);

  // The three moves: two players, player 1 / player 2; the player against the computer.
  void DoPlayer1();
  void DoPlayer2();
  void DoPlayer1Pc();

  const eng::OpTable* Ops() const override;

 private:
  bool CheckWin(const GameState& mark);
  void StartPlacing(const GameState& mark, int player);
  void Won(const eng::Ref<eng::GameObject>& label, int player, const char* logLine,
           const char* event);
  eng::Routine CoDelayMove_1();
  eng::Routine CoDelayMove_2();
  eng::Routine CoDelayMove();
};
