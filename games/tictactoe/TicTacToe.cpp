/*
 * Runs a match from the mode popup through the tool popup to the turns and the result. ChoiceMatch
 * fixes the mode, ChoiceItemSetForPlayer1 gives both sides their marks and calls SetMatch, which
 * picks who begins. From then on the cells and this controller pass the turn through shared flags:
 * a cell places a player's mark and hands over, and CoDelayMove places the computer's and hands
 * back. A completed line sets isWin, which Update turns into the win sequence, while CheckDraw
 * starts the draw sequence itself.
 */
#include "games/tictactoe/TicTacToe.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "games/tictactoe/Grid.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "shell/UIController.h"

#include <string>
#include <utility>

namespace {

constexpr int kButtonSound = 7;
constexpr int kResultSound = 9;
constexpr int kBoardPlaceSound = 10;
constexpr float kFadeTime = 0.15f;
constexpr float kDimmed = 0.5f;
constexpr float kComputerThinks = 0.3f;    // the computer's turn -> its mark
constexpr float kComputerHandBack = 0.4f;  // the computer's mark -> the player's turn
constexpr float kBoardResultPopupAfter = 1.3f;
constexpr eng::Vector3 kLinePulse{0.15f, 0.15f, 0.15f};
constexpr float kLinePulseTime = 0.4f;

void BoardSetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Shows a panel with its intro. A panel still playing its outro (a turn banner handed back
// quickly) plays its intro again instead, so the outro's end does not hide it.
void Show(const eng::Ref<eng::AnimatedPanel>& panel) {
  eng::AnimatedPanel* p = panel.get();
  if (!p) return;
  if (p->gameObject()->activeSelf() && p->isPlaying())
    p->PlayIntro();
  else
    p->gameObject()->SetActive(true);
}

// The outro, then the panel goes inactive. Through the scene's hub when there is one.
void Hide(const eng::Ref<eng::AnimatedPanel>& panel) {
  eng::AnimatedPanel* p = panel.get();
  if (!p) return;
  if (UIController* hub = UIController::instace.get()) {
    hub->ClosePopupAnimation(p, true);
    return;
  }
  // The callback keeps its own Ref and tests it, because the panel may be destroyed before the
  // outro ends.
  eng::Ref<eng::AnimatedPanel> ref = panel;
  p->PlayOutro([ref] {
    if (ref) ref->gameObject()->SetActive(false);
  });
}

void Fade(const eng::Ref<eng::Image>& img, float alpha) {
  if (img) eng::Tween::Fade(img.get(), alpha, kFadeTime);
}

// Entries 0 .. count-1 of an icon list (each side's lists run in tool order).
void FadeIcons(const std::vector<eng::Ref<eng::GameObject>>& icons, size_t count, float alpha) {
  // The count may be larger than the list, so both limits are tested; missing icons and icons
  // without an image are skipped.
  for (size_t k = 0; k < count && k < icons.size(); ++k)
    if (eng::GameObject* o = icons[k].get())
      if (auto* img = o->GetComponent<eng::Image>()) eng::Tween::Fade(img, alpha, kFadeTime);
}

void ShowIcon(const std::vector<eng::Ref<eng::GameObject>>& icons, int tool) {
  if (tool >= 0 && tool < static_cast<int>(icons.size())) BoardSetActive(icons[tool], true);
}

void HidePortrait(const eng::Ref<eng::Image>& img) {
  if (img) img->gameObject()->SetActive(false);
}

const char* ModeName(TicTacToe::GameMode m) {
  return m == TicTacToe::GameMode::PlayerVsPc ? "PlayerVsPc" : "PlayervVsPlayer";
}

}  // namespace

// The event name goes in first, so it leads the record; the fields follow in the order given. A
// field that is itself called "event" would replace the name.
void TicTacToe::Note(const char* event, nlohmann::ordered_json fields) {
  nlohmann::ordered_json record = {{"event", event}};
  record.update(fields);
  eng::Trace::Emit("tictactoe", std::move(record));
}

// Player 1 has the same name in both modes; any other number means the second side, which is "pc"
// or "player2" depending on the mode.
std::string TicTacToe::Side(int player) const {
  if (player == 1) return "player1";
  return gameMode == GameMode::PlayerVsPc ? "pc" : "player2";
}

void TicTacToe::Start() {
  const std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelStarted(scene); });
  if (line) line->setEnabled(false);
  // Cleared so that the first SetPlayer2Turn of the match can start the computer's opening move.
  once = false;
  Show(popUp_ChosseMatch);
}

void TicTacToe::Update() {
  // The cell or the computer's routine only raises isWin; the sequence runs here on an update,
  // after CheckWin has filled linecordinate for SetLine. occurWin keeps it from running again
  // while isWin stays set.
  if (isWin && !occurWin) {
    Win();
    occurWin = true;
  }
}

// Button 1 selects two players and button 2 the computer; any other value keeps the current mode.
// The mode has to be set before a tool is chosen, since the second side's color and trace name
// depend on it.
void TicTacToe::ChoiceMatch(int mode) {
  PreSounds::Play(kButtonSound);
  PreVibration::VibrationType(1, false);
  if (mode == 1)
    gameMode = GameMode::PlayervVsPlayer;
  else if (mode == 2)
    gameMode = GameMode::PlayerVsPc;
  Note("mode", {{"button", mode}, {"mode", ModeName(gameMode)}});
  Hide(popUp_ChosseMatch);
  Show(popUp_ChosseTool);
}

// One choice settles both sides. The second side's mark is drawn from what is left, and SetMatch
// comes last because the opening move may belong to the computer, which needs its mark on the
// cells.
void TicTacToe::ChoiceItemSetForPlayer1(int i) {
  PreSounds::Play(kButtonSound);
  PreVibration::VibrationType(1, false);
  for (const eng::Ref<Grid>& g : grids)
    if (Grid* cell = g.get()) {
      cell->SetStatePlayer1(i);
      TintChoice(cell->choiceStatePlayer1.stateObj, player1Color);
    }
  ShowIcon(player1Pc_Icon, i);
  ShowIcon(player1_Icon, i);
  Note("tool", {{"side", "player1"}, {"tool", i}});
  ChoiceItemSetForPlayer2(i);
  Hide(popUp_ChosseTool);
  SetMatch();
}

// Here i is the tool player 1 took, not the one to set: the second side gets one of the other two
// at random, so the marks always differ. With i = 1 the result is tool 0 or tool 2.
void TicTacToe::ChoiceItemSetForPlayer2(int i) {
  int t = 0;
  if (i == 0)
    t = eng::Random::Range(0, 2) == 0 ? 1 : 2;
  else if (i == 1)
    t = eng::Random::Range(0, 2) == 0 ? 0 : 2;
  else if (i == 2)
    t = eng::Random::Range(0, 2) == 0 ? 0 : 1;
  const eng::Color color = gameMode == GameMode::PlayerVsPc ? pcColor : player2Color;
  for (const eng::Ref<Grid>& g : grids)
    if (Grid* cell = g.get()) {
      cell->SetStatePlayer2(t);
      TintChoice(cell->choiceStatePlayer2.stateObj, color);
    }
  ShowIcon(player2_Icon, t);
  ShowIcon(playerPc_Icon, t);
  Note("tool", {{"side", Side(2)}, {"tool", t}});
}

// A draw of 2 lets the second side begin, which in computer mode also starts its first move;
// otherwise player 1 begins.
void TicTacToe::SetMatch() {
  const int r = eng::Random::Range(1, 3);
  Note("first", {{"side", Side(r)}});
  Show(gameMode == GameMode::PlayerVsPc ? poUp_Match2 : poUp_Match1);
  if (r == 2)
    SetPlayer2Turn();
  else
    SetPlayer1Turn();
}

// The side to move gets alpha 1 and the waiting side 0.5. The images of both modes are faded
// together, so no test of the mode is needed.
void TicTacToe::ShowTurnImages(float player1Alpha, float player2Alpha) {
  for (auto* img : {&imgPlayer1, &imgPlayer1Pc, &imgtx1, &imgtx1pc}) Fade(*img, player1Alpha);
  for (auto* img : {&imgPlayer2, &imgPc, &imgtx2, &imgtxpc}) Fade(*img, player2Alpha);
  FadeIcons(player1_Icon, player1_Icon.size(), player1Alpha);
  FadeIcons(player1Pc_Icon, player1_Icon.size(), player1Alpha);
  FadeIcons(player2_Icon, player2_Icon.size(), player2Alpha);
  FadeIcons(playerPc_Icon, player2_Icon.size(), player2Alpha);
}

// Hand-overs arrive after a delay, when the match may already be decided; the first test then
// leaves the turn flags and banners as they are. After a draw, for example, the computer's routine
// still calls this 0.4 seconds later.
void TicTacToe::SetPlayer1Turn() {
  if (isWin || isDraw) return;
  once = true;
  isPlayer1Turn = true;
  isPlayer2Turn = false;
  Note("turn", {{"side", "player1"}});
  ShowTurnImages(1, kDimmed);
  Show(player1Turn_Pop);
  Hide(player2Turn_Pop);
  Hide(playerpcTurn_Pop);
}

void TicTacToe::SetPlayer2Turn() {
  if (isWin || isDraw) return;
  isPlayer1Turn = false;
  isPlayer2Turn = true;
  Note("turn", {{"side", Side(2)}});
  ShowTurnImages(kDimmed, 1);
  // When the computer begins, once is still false and its routine starts here. Later
  // Grid::CoDelayMove calls this method and starts the routine itself; without the flag both would
  // start one and the computer would place two marks.
  if (!once) {
    // The second side begins the match; later computer moves are started by the cells.
    if (gameMode == GameMode::PlayerVsPc) StartCoroutine(CoDelayMove());
    once = true;
  }
  if (gameMode == GameMode::PlayerVsPc) {
    eng::Debug::Log("2");
    Show(playerpcTurn_Pop);
    Hide(player1Turn_Pop);
    Hide(player2Turn_Pop);
  } else {
    Show(player2Turn_Pop);
    Hide(player1Turn_Pop);
    Hide(playerpcTurn_Pop);
  }
}

// Takes the first free cell in list order, so the order of grids decides how the computer plays.
// Returns nullptr on a full board.
Grid* TicTacToe::ChoiceGrid() {
  for (const eng::Ref<Grid>& g : grids)
    if (Grid* cell = g.get(); cell && !cell->isOccupied) return cell;
  return nullptr;
}

void TicTacToe::DoPcTurn() { StartCoroutine(CoDelayMove()); }

// One computer move: wait, mark, check, hand back. Grid::CoDelayMove clears stopMove after
// starting this routine, so what holds the player off during the wait is isPlayer1Turn being
// false, which Grid::OnMouseDown tests.
eng::Routine TicTacToe::CoDelayMove() {
  PreSounds::Play(kBoardPlaceSound);
  PreVibration::VibrationType(1, false);
  stopMove = true;
  co_await eng::WaitForSeconds{kComputerThinks};
  Grid* cell = ChoiceGrid();
  // After a player's mark that filled the board there is nothing left to place, so the routine
  // ends without handing the turn back.
  if (!cell) co_return;
  cell->Place(cell->choiceStatePlayer2, 2);
  // Besides answering, a successful check appends the line's cells to linecordinate, so it is made
  // once per mark. It comes before the draw test, so a last mark that completes a line wins.
  if (cell->CheckWinPlayer2()) {
    Note("win", {{"side", "pc"}, {"cell", cell->name()}});
    BoardSetActive(WinP1, false);
    BoardSetActive(WinP2, false);
    BoardSetActive(WinPC, true);
    isWin = true;
    eng::Debug::Log("Pc Win");
    const std::string scene = eng::SceneManager::activeSceneName();
    ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
  } else if (CheckDraw()) {
    eng::Debug::Log("Game Draw");
  }
  co_await eng::WaitForSeconds{kComputerHandBack};
  SetPlayer1Turn();
  stopMove = false;
}

// More than a test: on a full board it sets isDraw, reports the level and opens the draw popup, so
// a second call would do all that again. Callers check for a win first, because a full board with
// a completed line would count as a draw here. An empty list or a missing cell gives false.
bool TicTacToe::CheckDraw() {
  if (grids.empty()) return false;
  for (const eng::Ref<Grid>& g : grids)
    if (!g || !g->isOccupied) return false;
  isDraw = true;
  Note("draw");
  const std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
  DrawPopup();
  return true;
}

// What a draw and a win share: the turn banners go, the portraits too, the result sound, and
// the hub's result popup a moment later.
void TicTacToe::EndOfMatch() {
  Hide(playerpcTurn_Pop);
  Hide(player1Turn_Pop);
  Hide(player2Turn_Pop);
  for (auto* img : {&imgPlayer1, &imgPlayer2, &imgPlayer1Pc, &imgPc}) HidePortrait(*img);
}

void TicTacToe::DrawPopup() {
  stopMove = true;
  EndOfMatch();
  Show(draw_Pop);
  PreSounds::Play(kResultSound);
  // The string is the name delayFailed is registered under in Ops; keep the two the same when
  // renaming.
  Invoke("delayFailed", kBoardResultPopupAfter);
}

void TicTacToe::Win() {
  EndOfMatch();
  Show(playerWin_Pop);
  PreSounds::Play(kResultSound);
  Invoke("delayFailed", kBoardResultPopupAfter);
  stopMove = true;
  SetLine();
}

// Traces the winning cells even when there is no line renderer, then draws the line through the
// first three and lets the cells pulse. It relies on CheckWin having filled linecordinate.
void TicTacToe::SetLine() {
  eng::LineRenderer* l = line.get();
  nlohmann::ordered_json cells = nlohmann::ordered_json::array();
  for (const eng::Ref<eng::GameObject>& o : linecordinate)
    if (o) cells.push_back(o->name);
  Note("line", {{"cells", cells}});
  if (!l) return;
  l->setPositionCount(3);
  for (int k = 0; k < 3 && k < static_cast<int>(linecordinate.size()); ++k) {
    eng::GameObject* o = linecordinate[k].get();
    if (!o) continue;
    l->SetPosition(k, o->transform()->position());
  }
  // A loop count of -1 repeats without end, so the winning cells keep pulsing while the result
  // popup is up.
  for (const eng::Ref<eng::GameObject>& o : linecordinate)
    if (o)
      eng::Tween::PunchScale(o->transform(), kLinePulse, kLinePulseTime, 10, 1)
          .SetLoops(-1, eng::LoopType::Yoyo);
  l->setEnabled(true);
}

void TicTacToe::delayFailed() {
  if (UIController* hub = UIController::instace.get()) {
    hub->Open_LevelFailed();
    return;
  }
  eng::Debug::LogWarning("TicTacToe: no UIController in this scene for the result popup");
}

// The search includes inactive objects, since the mark pictures stay hidden until placed and are
// tinted beforehand.
void TicTacToe::TintChoice(const eng::Ref<eng::GameObject>& picture, eng::Color color) {
  if (eng::GameObject* o = picture.get())
    for (auto* s : o->GetComponentsInChildren<eng::SpriteRenderer>(true)) s->setColor(color);
}

const eng::OpTable* TicTacToe::Ops() const {
  // Built on the first call and shared afterwards; the strings are the names these methods are
  // called by, so they must stay in step with their callers.
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("ChoiceMatch", &TicTacToe::ChoiceMatch)
        .Add("ChoiceItemSetForPlayer1", &TicTacToe::ChoiceItemSetForPlayer1)
        .Add("ChoiceItemSetForPlayer2", &TicTacToe::ChoiceItemSetForPlayer2)
        .Add("SetMatch", &TicTacToe::SetMatch)
        .Add("SetPlayer1Turn", &TicTacToe::SetPlayer1Turn)
        .Add("SetPlayer2Turn", &TicTacToe::SetPlayer2Turn)
        .Add("DrawPopup", &TicTacToe::DrawPopup)
        .Add("Win", &TicTacToe::Win)
        .Add("SetLine", &TicTacToe::SetLine)
        .Add("delayFailed", &TicTacToe::delayFailed)
        .Add("DoPcTurn", &TicTacToe::DoPcTurn);
    return t;
  }();
  return &table;
}
