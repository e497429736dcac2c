/*
 * Runs the duel on flags and delayed calls. Picks set the ready flags; Update turns them into one
 * swing, then player 1's swing count into shown hands and a delayed CheckWiner. That goes straight
 * to ResetBothPlayer when nobody won, or sets one win flag, which tells Slap who hits and
 * DeductHealth who is hurt. ResetBothPlayer deals the next round or, once a fighter has no health
 * left, ends the match. It also clears the flags that let each step run once, so no new round can
 * start without it.
 */
#include "duel/GameplayDesign.h"

#include "analytics/ByteBrewAnalytics.h"
#include "duel/CharacterHandler.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOn.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "shell/UIController.h"
#include "toolkit/PreAction.h"

#include <string>
#include <utility>

namespace {

// The duel's sound numbers in its scene's list.
constexpr int kPickSound = 7;
constexpr int kMatchEndSound = 9;
constexpr int kSlapSound = 12;
constexpr int kWinCheerSound = 13;

constexpr float kShowHandsAfterSwing = 0.7f;  // hands shown -> round decided
constexpr float kSlapAllowedAfter = 0.5f;     // round decided -> a tap may slap
// Must stay above kSlapAllowedAfter: AutoSlap is tried once per round and gives up while allowSlap
// is false, which would leave the round waiting for a tap.
constexpr float kComputerSlapsAfter = 1.3f;   // round decided -> the computer slaps
// The hit event has to arrive within this time, because ResetBothPlayer judges the health and then
// clears the win flags DeductHealth depends on.
constexpr float kRoundEndAfterSlap = 0.45f;   // slap started -> round end
constexpr float kBarRunDown = 0.8f;
constexpr float kResultPopupAfter = 3.0f;
constexpr int kSwingsBeforeHands = 2;

const char* MoveName(Move m) {
  switch (m) {
    case Move::Rock:
      return "Rock";
    case Move::Paper:
      return "Paper";
    case Move::Sccior:
      return "Sccior";
    default:
      return "None";
  }
}

// Rock beats scissors, scissors beats paper, paper beats rock.
bool Beats(Move a, Move b) {
  // Equal moves and None give false in both directions, so false means a loss only after
  // CheckWiner has sorted those cases out.
  return (a == Move::Rock && b == Move::Sccior) || (a == Move::Sccior && b == Move::Paper) ||
         (a == Move::Paper && b == Move::Rock);
}

// The pick buttons' numbers are the values of Move, so a number in this range can be cast
// directly.
bool IsMove(int movetaken) { return movetaken >= 1 && movetaken <= 3; }

// An unset reference is skipped, so the round flow still runs in a scene where an object was not
// assigned.
void DesignSetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void DesignShowPanel(const eng::Ref<eng::AnimatedPanel>& panel) {
  if (panel) panel->gameObject()->SetActive(true);
}

// The outro, then the panel goes inactive. Through the scene's hub when there is one.
void ClosePanel(const eng::Ref<eng::AnimatedPanel>& panel) {
  if (!panel) return;
  if (UIController* hub = UIController::instace.get()) {
    hub->ClosePopupAnimation(panel.get(), true);
    return;
  }
  // The callback runs after this call has returned, so it holds its own copy of the reference and
  // tests it again in case the panel is gone by then.
  eng::Ref<eng::AnimatedPanel> ref = panel;
  panel->PlayOutro([ref] {
    if (ref) ref->gameObject()->SetActive(false);
  });
}

// Both parameters are taken by value because the coroutine keeps them across the wait, when the
// caller's own variables no longer exist.
eng::Routine WaitThen(float seconds, std::function<void()> then) {
  co_await eng::WaitForSeconds{seconds};
  if (then) then();
}

// What the duel shows and decides, for people and tests reading the trace.
void Note(const char* what, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
  // A list of name and value pairs becomes a JSON object, and the ordered type keeps the sequence,
  // so "what" leads each record. A field of that same name would overwrite it.
  nlohmann::ordered_json record = {{"what", what}};
  record.update(fields);
  eng::Trace::Emit("duel", std::move(record));
}

// Scaled-time delays run on the hub, so leaving the scene cancels them; a scene started
// without a hub runs them on the duel object itself. Each one checks that the duel still exists.
void Later(GameplayDesign* self, float seconds, std::function<void(GameplayDesign&)> fn) {
  eng::Ref<GameplayDesign> ref(self);
  auto run = [ref, fn = std::move(fn)] {
    if (GameplayDesign* d = ref.get()) fn(*d);
  };
  if (UIController* hub = UIController::instace.get())
    hub->StartDelay(seconds, run);
  else
    self->StartCoroutine(WaitThen(seconds, run));
}

}  // namespace

void GameplayDesign::Awake() {
  // Player 2 wears one of the two other looks; player 1 keeps the one it was built with.
  if (player2Handler) {
    // Range leaves out its upper bound, so the skin is 2 or 3.
    const int skin = eng::Random::Range(2, 4);
    player2Handler->SetSkin(skin);
    Note("skin", {{"player", 2}, {"skin", skin}});
  }
}

void GameplayDesign::Start() {
  const std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelStarted(scene); });
  // Holds off slaps until ModeSet clears it.
  StopGameplay = true;
  DesignShowPanel(mode_Popup);
}

void GameplayDesign::Update() {
  // A tap anywhere outside the UI, once the round's winner may slap.
  if (!StopGameplay && eng::Input::GetMouseButtonDown(0) && !GameManagers::Pause &&
      !PreAction::IsPointerOverUIObject() && allowSlap) {
    const eng::Vector2 p = eng::Input::mousePosition();
    Note("tap", {{"x", p.x}, {"y", p.y}});
    // Slap takes the slapper from the win flags, so it does not matter where the tap landed; the
    // position is only traced.
    Slap();
  }

  // The ready flags stay true for the whole round, so startSwing is what keeps the swing from
  // being started again on each frame.
  if (player1Ready && player2Ready && !startSwing) {
    StartSwinging();
    startSwing = true;
  }

  // Only player 1's counter is read. At least two rather than exactly two, so a long frame
  // in which two swings land at once cannot leave the round hanging.
  if (player1Handler && player1Handler->countSwing >= kSwingsBeforeHands && !takeStep) {
    TakeStepAfterSwing();
    Later(this, kShowHandsAfterSwing, &GameplayDesign::CheckWiner);
    // The counter stays at two or more until the round is reset; without this flag every frame
    // would show the hands again and queue another CheckWiner.
    takeStep = true;
  }
}

// ---- buttons ----

void GameplayDesign::ModeSet(int i) {
  if (modeChosen_) return;
  modeChosen_ = true;
  // The button numbers are not the values of Mode: 1 means PlayerVsPlayer, whose value is 1, but 2
  // means PlayerVsPc, whose value is 0. Any other number keeps the mode already set.
  if (i == 1) mode = Mode::PlayerVsPlayer;
  if (i == 2) mode = Mode::PlayerVsPc;
  Note("mode", {{"mode", mode == Mode::PlayerVsPc ? "PlayerVsPc" : "PlayerVsPlayer"}});

  allowSlap = false;
  // The bars take their full length from the health at this moment. With the default of 3, the
  // third landed slap empties a bar and ends the match.
  if (player1HealthBar) {
    player1HealthBar->maxValue = player1Health;
    player1HealthBar->setValue(player1Health);
  }
  if (player2HealthBar) {
    player2HealthBar->maxValue = player2Health;
    player2HealthBar->setValue(player2Health);
  }
  DesignShowPanel(player1Ui_Popup);
  // Against the computer this panel stays closed, since Player1SelectMove picks for player 2 as
  // well.
  if (mode == Mode::PlayerVsPlayer) DesignShowPanel(player2Ui_Popup);
  DesignShowPanel(player1Bar_Popup);
  DesignShowPanel(player2Bar_Popup);
  StopGameplay = false;
  ClosePanel(mode_Popup);
}

void GameplayDesign::Player1SelectMove(int movetaken) {
  PreVibration::VibrationType(1, false);
  PreSounds::Play(kPickSound);
  // A number that is no move leaves the move as it was, None after a reset, yet the player still
  // counts as ready. CheckWiner handles the None that results.
  if (IsMove(movetaken)) player1Move = static_cast<Move>(movetaken);
  player1Ready = true;
  Note("pick", {{"player", 1}, {"move", MoveName(player1Move)}});
  if (mode == Mode::PlayerVsPc) {
    // The upper bound is left out, so this gives 1 to 3 and never None. Both players are then
    // ready, and the next check in Update starts the swing.
    player2Move = static_cast<Move>(eng::Random::Range(1, 4));
    player2Ready = true;
    Note("pick", {{"player", 2}, {"move", MoveName(player2Move)}, {"computer", true}});
  }
  ClosePanel(player1Ui_Popup);
}

void GameplayDesign::Player2SelectMove(int movetaken) {
  PreVibration::VibrationType(1, false);
  PreSounds::Play(kPickSound);
  if (IsMove(movetaken)) player2Move = static_cast<Move>(movetaken);
  startSwing = false;
  player2Ready = true;
  Note("pick", {{"player", 2}, {"move", MoveName(player2Move)}});
  ClosePanel(player2Ui_Popup);
}

void GameplayDesign::Player2SelectMoveRandom() {
  // Unlike RandomMovePlayer2, this also marks player 2 ready, so the swing can start once player 1
  // has picked.
  player2Move = static_cast<Move>(eng::Random::Range(1, 4));
  player2Ready = true;
}

void GameplayDesign::RandomMovePlayer2() {
  player2Move = static_cast<Move>(eng::Random::Range(1, 4));
}

// ---- the fighters' events ----

void GameplayDesign::DeductHealth() {
  auto runDown = [](const eng::Ref<eng::Slider>& bar, float to) {
    if (bar) eng::TweenOn::SliderValue(bar.get(), to, kBarRunDown);
  };
  // The winner's flag names the fighter who loses health. Between a reset and the next decision
  // both flags are false, so an event arriving then changes nothing.
  if (player1Win) {
    eng::Debug::Log("Detect2");
    player2Health -= 1;
    // Only the bar is animated; the health itself has already dropped. The bar runs for 0.8 s,
    // longer than the 0.45 s from slap to round end, so it may still be moving when the next round
    // opens.
    runDown(player2HealthBar, player2Health);
    Note("health", {{"player", 2}, {"health", player2Health}});
  }
  if (player2Win) {
    eng::Debug::Log("Detect1");
    player1Health -= 1;
    runDown(player1HealthBar, player1Health);
    Note("health", {{"player", 1}, {"health", player1Health}});
  }
}

void GameplayDesign::ShakeCam(float times, float frequency) {
  for (const auto& cam : {Cam1, Cam2}) {
    if (!cam) continue;
    eng::Transform* t = cam->transform();
    // A shake still running is finished first (back on its start), so shakes never drift.
    eng::Tween::Kill(t, true);
    eng::Tween::ShakePosition(t, times, frequency, 10, 90, false, true);
  }
  // The field names give the real meaning of the arguments: times is a duration in seconds and
  // frequency is the strength of the shake.
  Note("shake", {{"seconds", times}, {"strength", frequency}});
}

// ---- round flow ----

void GameplayDesign::StartSwinging() {
  if (player1Handler) player1Handler->State_SwingArm();
  if (player2Handler) player2Handler->State_SwingArm();
  Note("swing");
}

void GameplayDesign::TakeStepAfterSwing() {
  auto showHand = [](const eng::Ref<CharacterHandler>& fighter, Move move) {
    if (!fighter) return;
    switch (move) {
      case Move::Rock:
        fighter->State_Rock();
        break;
      case Move::Paper:
        fighter->State_Paper();
        break;
      case Move::Sccior:
        fighter->State_Sccior();
        break;
      case Move::None:
        break;
    }
  };
  // A move of None calls no state operation, so that fighter simply stays as the swing left it.
  showHand(player1Handler, player1Move);
  showHand(player2Handler, player2Move);
  Note("hands", {{"player1", MoveName(player1Move)}, {"player2", MoveName(player2Move)}});
}

void GameplayDesign::CheckWiner() {
  // Two picks that were both None are equal too, so they end here as a draw and not in the void
  // case below.
  if (player1Move == player2Move) {
    Note("round", {{"winner", 0}});
    ResetBothPlayer();
    eng::Debug::Log("Draw");
    return;
  }
  if (player1Move == Move::None || player2Move == Move::None) {
    // A pick that was no move against a real one decides nothing. The round is played again
    // rather than left hanging with every panel closed.
    Note("round", {{"winner", 0}, {"void", true}});
    ResetBothPlayer();
    return;
  }

  // Two different real moves are left here, so not beating means losing: with Paper against
  // Sccior, Beats is false and the else branch makes player 2 the winner.
  if (Beats(player1Move, player2Move)) {
    Later(this, kSlapAllowedAfter, [](GameplayDesign& d) {
      d.allowSlap = true;
      DesignSetActive(d.txTapToSlap, true);
      Note("prompt", {{"shown", d.txTapToSlap ? true : false}});
    });
    eng::Debug::Log("Player1Win");
    if (player2Handler) player2Handler->State_TakeSlap();
    if (player1Handler) player1Handler->State_Slapidle();
    // A decided round has exactly one of these flags set; Slap and DeductHealth rely on that to
    // act for one side only.
    player1Win = true;
    player2Win = false;
    DesignSetActive(Cam1, false);
    DesignSetActive(Cam2, true);
    Note("round", {{"winner", 1}, {"camera", "Cam2"}});
  } else {
    Later(this, kSlapAllowedAfter, [](GameplayDesign& d) {
      d.allowSlap = true;
      // allowSlap is set in both modes because AutoSlap needs it too; only the prompt is kept for
      // two players.
      const bool prompt = d.mode == Mode::PlayerVsPlayer;
      if (prompt) DesignSetActive(d.txTapToSlap, true);
      Note("prompt", {{"shown", prompt && d.txTapToSlap}});
    });
    eng::Debug::Log("Player2Win");
    if (player1Handler) player1Handler->State_TakeSlap();
    if (player2Handler) player2Handler->State_Slapidle();
    player1Win = false;
    player2Win = true;
    Later(this, kComputerSlapsAfter, &GameplayDesign::AutoSlap);
    DesignSetActive(Cam1, true);
    DesignSetActive(Cam2, false);
    Note("round", {{"winner", 2}, {"camera", "Cam1"}});
  }
}

void GameplayDesign::AutoSlap() {
  // Queued in both modes, so the mode is tested here. A tap may also have started the slap first:
  // tapped 0.6 s after the decision, the round ends at 1.05 s and player2Win is false by 1.3 s.
  // Tapped at 1.0 s, the round is still open at 1.3 s, but allowSlap is already false.
  if (!player2Win || StopGameplay || mode != Mode::PlayerVsPc || !allowSlap) return;
  Note("computer slap");
  Slap();
}

void GameplayDesign::Slap() {
  DesignSetActive(txTapToSlap, false);
  // The hit event switches BeepSound on, and its sound plays only when it becomes active:
  // switched off here, it beeps again on every slap, not only on the first.
  DesignSetActive(BeepSound, false);
  if (player1Win) {
    if (player1Handler) player1Handler->State_Slap();
    if (player1Health > 0) Later(this, kRoundEndAfterSlap, &GameplayDesign::ResetBothPlayer);
    Note("slap", {{"player", 1}});
  }
  if (player2Win) {
    if (player2Handler) player2Handler->State_Slap();
    if (player2Health > 0) Later(this, kRoundEndAfterSlap, &GameplayDesign::ResetBothPlayer);
    Note("slap", {{"player", 2}});
  }
  // One slap per round: this stays false until the delay of the next decided round sets it again.
  allowSlap = false;
}

void GameplayDesign::CloseAllPanels() {
  ClosePanel(player1Ui_Popup);
  ClosePanel(player2Ui_Popup);
  ClosePanel(player1Bar_Popup);
  ClosePanel(player2Bar_Popup);
}

void GameplayDesign::ShowResult(const std::string& text, bool playerWon) {
  // The same popup serves wins and losses, whatever its name says. The text and look set below
  // tell them apart and are in place well before it opens. Without a hub no popup opens.
  Later(this, kResultPopupAfter, [](GameplayDesign&) {
    if (UIController* hub = UIController::instace.get()) hub->Open_LevelFailed();
  });
  if (txLevelStatus) txLevelStatus->text = text;
  DesignSetActive(WinLook, playerWon);
  DesignSetActive(TryAgainLook, !playerWon);
  Note("result", {{"text", text}, {"camera", "Cam3"}, {"look", playerWon ? "win" : "try again"}});
  const std::string scene = eng::SceneManager::activeSceneName();
  // Sent for every finished match, also when the computer won, under the same scene name Start
  // reported.
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
}

void GameplayDesign::ResetBothPlayer() {
  // The health is judged before anything is reset. Both match endings return early and leave
  // startSwing and takeStep set, so Update starts no further round behind the result.
  if (player1Health <= 0) {
    PreVibration::VibrationType(3, false);
    PreSounds::Play(kMatchEndSound);
    StopGameplay = true;
    eng::Debug::Log("Win1");
    eng::Debug::Log("Dead1");
    CloseAllPanels();
    DesignSetActive(table, false);
    DesignSetActive(focuspoint, true);
    DesignSetActive(Cam3, true);
    DesignSetActive(Cam2, false);
    DesignSetActive(Cam1, false);
    if (player1Handler) player1Handler->State_Fail();
    if (player2Handler) player2Handler->State_Win();
    const bool twoPlayers = mode == Mode::PlayerVsPlayer;
    // playerWon means that a person won, so player 2's victory counts in a two-player match but
    // the computer's does not.
    ShowResult(twoPlayers ? "Player 2 Win" : "Player Pc Win", /*playerWon=*/twoPlayers);
    return;
  }
  if (player2Health <= 0) {
    PreSounds::Play(kWinCheerSound);
    if (Confity) Confity->Play();
    PreVibration::VibrationType(3, false);
    PreSounds::Play(kMatchEndSound);
    DesignSetActive(table, false);
    StopGameplay = true;
    eng::Debug::Log("Win2");
    eng::Debug::Log("Dead2");
    DesignSetActive(Cam3, true);
    DesignSetActive(Cam2, false);
    DesignSetActive(Cam1, false);
    DesignSetActive(focuspoint, true);
    CloseAllPanels();
    if (player1Handler) player1Handler->State_Win();
    if (player2Handler) player2Handler->State_Fail();
    ShowResult("Player 1 Win", /*playerWon=*/true);
    return;
  }

  // Without this, a pick that is no move would silently repeat the choice of the round before.
  player1Move = Move::None;
  player2Move = Move::None;
  // Has to go back to zero along with takeStep: left at 2, it would make Update show hands on the
  // next frame, before anyone has picked.
  if (player1Handler) player1Handler->countSwing = 0;
  eng::Debug::Log("1");
  if (player1Handler) player1Handler->State_Idel();
  if (player2Handler) player2Handler->State_Idel();
  eng::Debug::Log("2");
  DesignShowPanel(player1Ui_Popup);
  if (mode == Mode::PlayerVsPlayer) DesignShowPanel(player2Ui_Popup);
  DesignShowPanel(player1Bar_Popup);
  DesignShowPanel(player2Bar_Popup);
  player1Ready = player2Ready = false;
  player1Win = player2Win = false;
  startSwing = takeStep = allowSlap = false;
  Note("new round");
}

const eng::OpTable* GameplayDesign::Ops() const {
  // Built on the first call and shared by all instances; being static, it outlives the call, so
  // the returned pointer stays valid.
  static const eng::OpTable table =
      eng::OpTable()
          .Add("ModeSet", &GameplayDesign::ModeSet)
          .Add("Player1SelectMove", &GameplayDesign::Player1SelectMove)
          .Add("Player2SelectMove", &GameplayDesign::Player2SelectMove)
          .Add("Player2SelectMoveRandom", &GameplayDesign::Player2SelectMoveRandom)
          .Add("RandomMovePlayer2", &GameplayDesign::RandomMovePlayer2)
          .Add("DeductHealth", &GameplayDesign::DeductHealth)
          .Add("StartSwinging", &GameplayDesign::StartSwinging)
          .Add("TakeStepAfterSwing", &GameplayDesign::TakeStepAfterSwing)
          .Add("CheckWiner", &GameplayDesign::CheckWiner)
          .Add("AutoSlap", &GameplayDesign::AutoSlap)
          .Add("ResetBothPlayer", &GameplayDesign::ResetBothPlayer);
  return &table;
}
