// The game-wide pause flag and the scene's open-popup guard. One object of this class sits in
// every scene that opens popups or has a UIController; the newest one is `instacne`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameManagers : public eng::Component {
 public:
  // The object of the current scene (empty once its scene has gone).
  static eng::Ref<GameManagers> instacne;
  // Raised by popups, the mode choice and result screens; cleared on every scene change.
  static bool Pause;

  // True while a popup opened through PreAction::Open is showing.
  bool Is_any_Popup_Open = false;

  void Awake() override;

  // Sets the static flag and traces it, so scenario runs can follow every change.
  static void SetPause(bool paused);
};
