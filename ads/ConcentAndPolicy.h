// A one-time consent panel (accept, decline) and a privacy panel that opens and closes. The
// panel shows while "ConsentSet" has never been stored; either answer stores it (1 accept, 0
// decline) and the panel never comes back. Kept in the ads developer scene: on the player's
// screens the ad manager gathers consent and the main menu's acceptance panel takes the
// privacy policy, so a child never meets three consent screens.
// Traced as {"kind":"consent","what":...}: "consent-panel" and "privacy-panel" (`state` shown or
// hidden), "accept", "decline".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ConcentAndPolicy : public eng::Component {
 public:
  eng::Ref<eng::GameObject> consentPanel;  // editor-set
  eng::Ref<eng::GameObject> privacyPanel;  // editor-set

  // Shows the consent panel when "ConsentSet" was never stored, hides it otherwise.
  void Start() override;

  void Accept();
  void Decline();
  void ShowPrivacy();
  void PrivacyOkay();

  const eng::OpTable* Ops() const override;

 private:
  void Answer(int value, const char* what);
};
