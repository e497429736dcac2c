// The main menu's exit confirmation. Once the privacy policy has been accepted ("PolicyOff"
// 100), the back key slides the dialog's object to the centre and rests the menu's buttons;
// yes quits, no slides it back out to (10, 0, 0) and wakes the buttons. On this screen the
// back key belongs to this dialog alone.
#pragma once

#include "engine/core/Component.h"

class ExitDialog : public eng::Component {
 public:
  // Whether the back key may open the dialog; false while the privacy check panel is open.
  static bool exitcheck;

  void Awake() override;  // exitcheck = true
  void Update() override;

  void BtnYes();
  void BtnNo();

  const eng::OpTable* Ops() const override;
};
