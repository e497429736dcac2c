// The slap duel's controller: the rock-paper-scissors rounds between the two fighters, their
// health and bars, the three camera rigs, the tap that slaps and the match result. One per duel
// scene, reached through GameplayDesign::Instance(). It drives the fighters only through their
// state operations and is driven back by their animation events (each arm swing, each landed
// slap: DeductHealth and ShakeCam).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "toolkit/Singleton.h"

#include <string>

class CharacterHandler;

enum class Mode { PlayerVsPc = 0, PlayerVsPlayer = 1 };
enum class Move { None = 0, Rock = 1, Paper = 2, Sccior = 3 };

class GameplayDesign : public Singleton<GameplayDesign> {
 public:
  // Left/first and right/second fighter.
  eng::Ref<CharacterHandler> player1Handler, player2Handler;
  // True while no tap may slap: during the mode choice and after the match ends.
  bool StopGameplay = false;
  Mode mode = Mode::PlayerVsPlayer;
  Move player1Move = Move::None, player2Move = Move::None;
  bool player1Ready = false, player2Ready = false;
  bool player1Win = false, player2Win = false;
  bool startSwing = false;
  bool takeStep = false;
  bool allowSlap = false;
  eng::Ref<eng::GameObject> txTapToSlap;
  eng::Ref<eng::GameObject> table;
  // Cam1 and Cam2 are the two duel views, Cam3 the end-of-match view.
  eng::Ref<eng::GameObject> Cam1, Cam2, Cam3;
  eng::Ref<eng::GameObject> focuspoint;
  eng::Ref<eng::ParticleSystem> Confity;
  eng::Ref<eng::AnimatedPanel> player1Ui_Popup, player2Ui_Popup;
  eng::Ref<eng::AnimatedPanel> player1Bar_Popup, player2Bar_Popup;
  eng::Ref<eng::AnimatedPanel> mode_Popup;
  // Remaining hits of each fighter; each landed slap takes 1.
  float player1Health = 3, player2Health = 3;
  eng::Ref<eng::Slider> player1HealthBar, player2HealthBar;
  // Plays its sound when it becomes active.
  eng::Ref<eng::GameObject> BeepSound;
  // The result line on the result popup.
  eng::Ref<eng::Text> txLevelStatus;
  // The result popup's two looks: the winner's gold stars when a player won, a friendly "try
  // again" picture when the computer won (a child who lost gets no prize).
  eng::Ref<eng::GameObject> WinLook, TryAgainLook;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Mode panel: 1 two players, 2 against the computer; then the first round starts.
  void ModeSet(int i);
  // Pick buttons: 1 rock, 2 paper, 3 scissors.
  void Player1SelectMove(int movetaken);
  void Player2SelectMove(int movetaken);
  void Player2SelectMoveRandom();
  void RandomMovePlayer2();

  // Called by the fighters' animation events: the slap has landed; shake both duel views.
  void DeductHealth();
  void ShakeCam(float times, float frequency);

  void StartSwinging();
  void TakeStepAfterSwing();
  void CheckWiner();
  void AutoSlap();
  void ResetBothPlayer();

  const eng::OpTable* Ops() const override;

 private:
  // The round winner's slap, from a tap or the computer; the round ends 0.45 s later.
  void Slap();
  void CloseAllPanels();
  // The result line and look, the popup 3 s later and the match's analytics.
  void ShowResult(const std::string& text, bool playerWon);

  // The mode panel answers its first tap only: a second one while it closes would switch the
  // mode after the first round was dealt.
  bool modeChosen_ = false;
};
