#include "games/tictactoe/Grid.h"

#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "games/tictactoe/TicTacToe.h"
#include "sdk/analytics/Analytics.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "toolkit/PreAction.h"

namespace {

constexpr int kGridPlaceSound = 10;
constexpr float kTwoPlayersHandOver = 0.2f;  // a player's mark -> the other player's turn
constexpr float kComputerHandOver = 0.3f;    // the player's mark -> the computer's turn
constexpr eng::Vector3 kMarkPunch{0.2f, 0.2f, 0.2f};
constexpr float kMarkPunchTime = 0.2f;

void GridSetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Only the label of the winner stays visible.
void ShowWinner(TicTacToe& game, const eng::Ref<eng::GameObject>& winner) {
  for (auto* label : {&game.WinP1, &game.WinP2, &game.WinPC}) GridSetActive(*label, false);
  GridSetActive(winner, true);
}

}  // namespace

void Grid::Awake() {
  isOccupied = false;
  stateName.clear();
}

void Grid::OnPointerDown() { OnMouseDown(); }

void Grid::OnMouseDown() {
  TicTacToe* game = TicTacToe::Instance();
  TicTacToe::Note("tap", {{"cell", name()}});
  const char* refusal = GameManagers::Pause ? "pause"
                        : isOccupied        ? "taken"
                        : game->isWin       ? "won"
                        : game->stopMove    ? "placing"
                                            : nullptr;
  if (refusal) {
    eng::Debug::Log("Game is Pause or Same Grid");
    TicTacToe::Note("refused", {{"cell", name()}, {"reason", refusal}});
    return;
  }
  if (game->gameMode == TicTacToe::GameMode::PlayervVsPlayer) {
    if (game->isPlayer1Turn)
      DoPlayer1();
    else if (game->isPlayer2Turn)
      DoPlayer2();
  } else if (game->isPlayer1Turn) {
    DoPlayer1Pc();
  }
  // Otherwise the computer is moving (or no turn has been given yet): the tap does nothing.
}

void Grid::SetStatePlayer1(int i) {
  if (i >= 0 && i < static_cast<int>(gameStates.size())) choiceStatePlayer1 = gameStates[i];
}

void Grid::SetStatePlayer2(int i) {
  if (i >= 0 && i < static_cast<int>(gameStates.size())) choiceStatePlayer2 = gameStates[i];
}

// The paths in order, each path's cells in order. A matching cell counts one; three in a row
// win. The first cell that does not match ends its path (the rest of it is not looked at) and
// resets the count; a path that matched all the way without reaching three passes its count on.
bool Grid::CheckWin(const GameState& mark) {
  int count = 0;
  for (const Path& p : path) {
    for (const eng::Ref<Grid>& cell : p.grids) {
      Grid* g = cell.get();
      // A free cell carries no mark, so it never matches.
      if (!g || !g->isOccupied || g->stateName != mark.stateName) {
        count = 0;
        break;
      }
      if (++count == 3) {
        TicTacToe* game = TicTacToe::Instance();
        for (const eng::Ref<Grid>& member : p.grids)
          if (member) game->linecordinate.emplace_back(member->gameObject());
        return true;
      }
    }
  }
  return false;
}

bool Grid::CheckWinPlayer1() { return CheckWin(choiceStatePlayer1); }
bool Grid::CheckWinPlayer2() { return CheckWin(choiceStatePlayer2); }

void Grid::PlayParticles() {
  PreAction::ShakeCameraPostion(0.3f, 0.1f, false);
  if (eng::ParticleSystem* p = placeParticles.get()) {
    p->transform()->setPosition(transform()->position());
    p->Play();
  }
}

void Grid::Place(const GameState& mark, int player) {
  PlayParticles();
  if (eng::GameObject* picture = mark.stateObj.get()) {
    picture->SetActive(true);
    eng::Tween::PunchScale(picture->transform(), kMarkPunch, kMarkPunchTime, 10, 1);
  }
  isOccupied = true;
  stateName = mark.stateName;
  TicTacToe* game = TicTacToe::Instance();
  TicTacToe::Note("place",
                  {{"cell", name()}, {"side", game->Side(player)}, {"mark", mark.stateName}});
}

void Grid::DoPlayer1() { StartCoroutine(CoDelayMove_1()); }
void Grid::DoPlayer2() { StartCoroutine(CoDelayMove_2()); }
void Grid::DoPlayer1Pc() { StartCoroutine(CoDelayMove()); }

// The start of each of the player's moves: the sound and haptic, the stop flag, the mark.
void Grid::StartPlacing(const GameState& mark, int player) {
  PreSounds::Play(kGridPlaceSound);
  PreVibration::VibrationType(1, false);
  TicTacToe::Instance()->stopMove = true;
  Place(mark, player);
}

// A player's win: only the winner's label, the win flag (the controller runs the win sequence
// on its next update), the console line and the custom event.
void Grid::Won(const eng::Ref<eng::GameObject>& label, int player, const char* logLine,
               const char* event) {
  TicTacToe* game = TicTacToe::Instance();
  TicTacToe::Note("win", {{"side", game->Side(player)}, {"cell", name()}});
  ShowWinner(*game, label);
  game->isWin = true;
  eng::Debug::Log(logLine);
  sdk::Analytics::CustomEvent(event);
  game->stopMove = false;
}

eng::Routine Grid::CoDelayMove_1() {
  StartPlacing(choiceStatePlayer1, 1);
  if (CheckWinPlayer1()) {
    Won(TicTacToe::Instance()->WinP1, 1, "Player Win 1", "Tictactoe_Palyer1Win");
    co_return;
  }
  if (TicTacToe::Instance()->CheckDraw()) eng::Debug::Log("Game Draw");
  co_await eng::WaitForSeconds{kTwoPlayersHandOver};
  TicTacToe* game = TicTacToe::Instance();
  game->SetPlayer2Turn();
  game->stopMove = false;
}

eng::Routine Grid::CoDelayMove_2() {
  StartPlacing(choiceStatePlayer2, 2);
  if (CheckWinPlayer2()) {
    Won(TicTacToe::Instance()->WinP2, 2, "Player Win 2", "Tictactoe_Palyer2Win");
    co_return;
  }
  if (TicTacToe::Instance()->CheckDraw()) eng::Debug::Log("Game Draw");
  co_await eng::WaitForSeconds{kTwoPlayersHandOver};
  TicTacToe* game = TicTacToe::Instance();
  game->SetPlayer1Turn();
  game->stopMove = false;
}

// The player against the computer. The computer's routine is started after every move that
// completed no line, also the one that filled the board (it then finds no cell and ends).
eng::Routine Grid::CoDelayMove() {
  StartPlacing(choiceStatePlayer1, 1);
  if (CheckWinPlayer1()) {
    Won(TicTacToe::Instance()->WinP1, 1, "Player Win 1", "Tictactoe_Palyer1WinFromPc");
    co_return;
  }
  if (TicTacToe::Instance()->CheckDraw()) eng::Debug::Log("Game Draw");
  co_await eng::WaitForSeconds{kComputerHandOver};
  TicTacToe* game = TicTacToe::Instance();
  game->SetPlayer2Turn();
  game->StartCoroutine(game->CoDelayMove());
  game->stopMove = false;
}

const eng::OpTable* Grid::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("OnMouseDown", &Grid::OnMouseDown)
        .Add("SetStatePlayer1", &Grid::SetStatePlayer1)
        .Add("SetStatePlayer2", &Grid::SetStatePlayer2)
        .Add("PlayParticles", &Grid::PlayParticles)
        .Add("DoPlayer1", &Grid::DoPlayer1)
        .Add("DoPlayer2", &Grid::DoPlayer2)
        .Add("DoPlayer1Pc", &Grid::DoPlayer1Pc);
    return t;
  }();
  return &table;
}
