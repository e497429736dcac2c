// The two-player hand game (kHandGameDuo): each player picks in secret on their own half;
// when both have picked, the hands count three beats and open, and the outcome is shown. Draws
// are replayed without counting. Every decided round fills one star on each side (gold for the
// winner); after three decided rounds the match winner is announced and a final box offers home
// and replay. As against the computer, every step is a by-name tween completion calling the next
// step by its operation name:
//   Update (both picked) -> PlayerHandAnim -> Player1Hand2Anim -> PlayerHandAnimAgain (x3)
//     -> FinalDecsion -> FinalTextShow -> ScoreStars -> next round, or the final:
//        FinalPopupBox -> FinalPopupBoxBtns -> FinalPopupBoxBtnsAl (home and replay pressable)
//     -> FinalDecsion -> FinalTextShowForTie -> ReAgainBtns                       (draw)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "toolkit/iTweens.h"

#include <memory>
#include <string>
#include <vector>

class MultiPlayers : public eng::Component {
 public:
  int countAnim = 1;
  std::vector<std::shared_ptr<eng::Sprite>> SpriteList;  // editor-set; entries 1..3 shown
  std::string Player1Choice, Player2Choice;
  bool Press1 = false, Press2 = false;
  bool PressBoth = false;  // this round's count has started

  // Editor-set pictures.
  std::shared_ptr<eng::Sprite> Player1Win, Player2Win, Tie;
  std::shared_ptr<eng::Sprite> PaperVSRock, RockVSSessore, SessoreVSPaper;
  std::shared_ptr<eng::Sprite> GStar, RStar;

  // Editor-set objects.
  eng::Ref<eng::GameObject> Play1Btn1, Play1Btn2, Play1Btn3;
  eng::Ref<eng::GameObject> Play2Btn1, Play2Btn2, Play2Btn3;
  eng::Ref<eng::GameObject> ResetBtn;
  // The final's ad break (an inactive object with AdShown), shown with the final box.
  eng::Ref<eng::GameObject> AdBreak;

  int Player1WinCounter = 0, Player2WinCounter = 0;
  int RountCount = 1;  // 1 + decided rounds
  int Player1S = 0, Player2S = 0;

  iTweens ITween;

  void Start() override;
  void Update() override;

  // Player 1: 1 rock, 2 scissors, 3 paper. Player 2: 1 scissors, 2 paper, 3 rock.
  void PlayerFirst(int PlayerNum);
  void PlayerSecond(int Player2Num);
  // Through the loading screen: the match again (ResetScene, Replay) or the main menu (Home).
  void ResetScene();
  void Home();
  void Replay();

  // Steps, called by name as tween completions.
  void PlayerHandAnim();
  void Player1Hand2Anim();
  void PlayerHandAnimAgain();
  void FinalDecsion();
  void FinalTextShow();
  void FinalTextShowForTie();
  void ScoreStars();
  void ReAgainBtns();
  void FinalPopupBox();
  void FinalPopupBoxBtns();
  void FinalPopupBoxBtnsAl();

  const eng::OpTable* Ops() const override;

 private:
  void ShowChoiceButtons();
  // Button component and box collider of "HomeBtn" / "ReplayBtn".
  static void SetFinalButtonsPressable(bool on);
};
