// The hand game against the computer (kHandGameSolo): endless rounds between the player's hand
// (left) and the computer's (right). A tap on a choice button starts a round; every later step
// is the completion of a by-name tween that calls the next step by its operation name:
//   Rock -> PlayerHandAnim -> PlayerHand2Anim -> PlayerHandAnimAgain (x3 beats)
//        -> DecounDecision -> FinalTextShow -> FinalTextBack -> BtnsShowAgain   (decided)
//                          -> FinalTextBackForTie -> BtnsShowAgain              (draw)
// The scene gives the pictures and the button group; the named objects it must hold are
// "HandPlayer", "PCPlayer" (collection sprites), "Counting", "ReadyPlayer", "FightText",
// "FinalText" (plain sprites), "well_done", "LoseSound" (sounds) and the six burst systems.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "toolkit/iTweens.h"

#include <memory>
#include <string>
#include <vector>

class GamePlay : public eng::Component {
 public:
  // Five of the six entries are ever drawn (index 0..4): rock 2/5, scissor 2/5, paper 1/5.
  const std::vector<std::string> ComputerChoice = {"rock", "paper",   "scissor",
                                                   "rock", "scissor", "paper"};
  int RandomNmbr = 0;
  std::string command;      // the computer's choice this round
  std::string PlayerChice;  // the player's, set when the hands open
  int countAnim = 1;        // beat shown, 1..3; 4 once the count is over

  // Editor-set.
  std::vector<std::shared_ptr<eng::Sprite>> SpriteList;  // count pictures; entries 1..3 shown
  eng::Ref<eng::GameObject> BtnDisable;                  // the three choice buttons
  std::shared_ptr<eng::Sprite> PlayerWin, PcWin, Tie;
  std::shared_ptr<eng::Sprite> PaperVSRock, RockVSSessore, SessoreVSPaper;

  iTweens ITween;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Bound to the choice buttons: 1 rock, 2 scissors, 3 paper.
  void Rock(int num);
  // Leave through the loading screen: to the mode choice (8) / the main menu (2).
  void SelectionBtns();
  void MenuBtns();

  // The computer's choice for a round: sets RandomNmbr and command, returns command.
  const std::string& PickComputerChoice();

  // Steps of the round, called by name as tween completions.
  void PlayerHandAnim();
  void PlayerHand2Anim();
  void PlayerHandAnimAgain();
  void DecounDecision();
  void FinalTextShow();
  void FinalTextBack();
  void FinalTextBackForTie();
  void BtnsShowAgain();

  const eng::OpTable* Ops() const override;

 private:
  void Leave(int target);
};
