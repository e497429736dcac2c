// The tic-tac-toe match (build index 4): the mode choice (two players, or the player against the
// computer), player 1's tool (the kind of mark), the other side's tool, a coin toss for the
// first turn, the turns, the computer's moves, the draw and the win with its line. The nine
// cells (Grid) place the marks and check their lines; they reach this controller through
// TicTacToe::Instance() and call back SetPlayer1Turn, SetPlayer2Turn, CheckDraw and the
// computer's move routine CoDelayMove. Every result ends in the hub's level-failed popup.
//
// The computer has no strategy: it always takes the first free cell of `grids`.
//
// Traced as kind "tictactoe" with an "event": mode, tool, first, turn, tap, refused, place,
// win, draw, line.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Trace.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Image.h"
#include "toolkit/Singleton.h"

#include <string>
#include <vector>

class Grid;

class TicTacToe : public Singleton<TicTacToe> {
 public:
  enum class GameMode { PlayervVsPlayer = 0, PlayerVsPc = 1 };

  GameMode gameMode = GameMode::PlayervVsPlayer;
  // Editor-set: the cells, in the order the computer tries them.
  std::vector<eng::Ref<Grid>> grids;
  // The cells of the winning line, appended by the winning cell's check.
  std::vector<eng::Ref<eng::GameObject>> linecordinate;
  eng::Ref<eng::LineRenderer> line;

  bool isPlayer1Turn = false, isPlayer2Turn = false;
  bool isWin = false, isDraw = false;
  bool occurWin = false;
  // True while a placement is under way and after the match has ended: cells refuse taps.
  bool stopMove = false;
  bool once = false;  // the first turn has been given

  // Editor-set panels.
  eng::Ref<eng::AnimatedPanel> popUp_ChosseMatch, popUp_ChosseTool;
  eng::Ref<eng::AnimatedPanel> poUp_Match1, poUp_Match2;
  eng::Ref<eng::AnimatedPanel> player1Turn_Pop, player2Turn_Pop, playerpcTurn_Pop;
  eng::Ref<eng::AnimatedPanel> playerWin_Pop, draw_Pop;
  eng::Ref<eng::GameObject> WinP1, WinP2, WinPC;
  // Portraits and name captions: two-player game, and the game against the computer.
  eng::Ref<eng::Image> imgPlayer1, imgtx1, imgPlayer2, imgtx2;
  eng::Ref<eng::Image> imgPlayer1Pc, imgtx1pc, imgPc, imgtxpc;
  // Per side, one tool icon per tool (index = tool number), inactive until chosen.
  std::vector<eng::Ref<eng::GameObject>> player1_Icon, player2_Icon, player1Pc_Icon, playerPc_Icon;
  // Editor-set: the colour each side's marks take on the board (the pictures are white).
  eng::Color player1Color = eng::Color::white();
  eng::Color player2Color = eng::Color::white();
  eng::Color pcColor = eng::Color::white();

  void Start() override;
  void Update() override;

  // Mode buttons: 1 two players, 2 against the computer; other values keep the mode.
  void ChoiceMatch(int mode);
  // Tool buttons: player 1 takes tool i; the other side gets one of the other two.
  void ChoiceItemSetForPlayer1(int i);
  void ChoiceItemSetForPlayer2(int i);
  // The coin toss for the first turn; shows the match panel of the mode.
  void SetMatch();
  // Turn hand-overs; both do nothing once the match is won or drawn.
  void SetPlayer1Turn();
  void SetPlayer2Turn();
  // True when every cell is taken; then the draw is reported and shown.
  bool CheckDraw();
  // The first free cell of `grids`, or none.
  Grid* ChoiceGrid();
  void DrawPopup();
  void Win();
  void SetLine();
  void delayFailed();
  // Starts the computer's move. Nothing in the game calls it; kept for scene data.
  void DoPcTurn();
  // The computer's move, started on this controller.
  eng::Routine CoDelayMove();

  // One "tictactoe" trace record.
  static void Note(const char* event,
                   nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  // "player1", "player2" or "pc": the side that moves as player 2 in the current mode.
  std::string Side(int player) const;

  const eng::OpTable* Ops() const override;

 private:
  void ShowTurnImages(float player1Alpha, float player2Alpha);
  void EndOfMatch();
  void TintChoice(const eng::Ref<eng::GameObject>& picture, eng::Color color);
};
