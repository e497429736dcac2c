// The hand game's mode screen (kHandGameModes): its title, caption and two mode cards fade in,
// and the cards send the player through the loading screen to the game against the computer
// (9) or for two players (10). The menu button and the held back key go to the main menu (2).
// The scene holds the sprites "Mode", "Selection", "SinglePlayer" and "MultiPlayer".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "toolkit/iTweens.h"

class ModeSelection : public eng::Component {
 public:
  iTweens ITween;
  // A bar sprite drawn at size (0, 0.25) world units from set-up on, so it shows empty.
  eng::Ref<eng::GameObject> bar;

  // Set-up (before the first frame): banner, empty bar, everything invisible, the fade-in.
  void Start() override;
  // Landscape; while the back key is held, MenuBtn.
  void Update() override;

  // Second step of the fade-in: the two mode cards.
  void BtnsShow();
  // 1: against the computer, 2: two players; any other value does nothing.
  void Mods(int num);
  void MenuBtn();

  const eng::OpTable* Ops() const override;
};
