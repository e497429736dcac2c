// The main menu's exit confirmation. Once the privacy policy has been accepted ("PolicyOff"
// 100), the back key slides the dialog's object to the centre and rests the menu's buttons;
// yes quits, no slides it back out to (10, 0, 0) and wakes the buttons. While it is up its
// veil dims the whole menu and the menu's corner buttons (settings, rate-us) rest too, so only
// the dialog answers. On this screen the back key belongs to this dialog alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

class ExitDialog : public eng::Component {
 public:
  // Whether the back key may open the dialog; false while the privacy check panel is open.
  static bool exitcheck;

  // The dimming veil over the menu (a world sprite of its own, not a child of the sliding
  // dialog), hidden while the dialog is away.
  eng::Ref<eng::GameObject> Veil;
  // The menu's corner UI: not interactable while the dialog is up (its buttons show their
  // resting tint, in step with the veil).
  eng::Ref<eng::CanvasGroup> Covered;

  void Awake() override;  // exitcheck = true
  void Update() override;

  void BtnYes();
  void BtnNo();

  const eng::OpTable* Ops() const override;

 private:
  void Cover(bool on);
};
