// The hand games' shared choice numbers: a plain object, one per run, that outlives scenes.
// Numbering of every field: 1 rock, 2 scissors, 3 paper (player 2's buttons map their own
// numbers onto frames in MultiPlayers).
#pragma once

class GameManager {
 public:
  // The one object of the run, made on first use.
  static GameManager& Instance();

  int Btns = 0;      // choice button last pressed against the computer
  int Player1B = 1;  // two-player game: player 1's button
  int Player2B = 1;  // two-player game: player 2's button

 private:
  GameManager() = default;
};
