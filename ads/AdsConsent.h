// The privacy-policy acceptance panel of the main menu. Until the player has accepted it once
// ("PolicyOff" 100) it stays up and the menu's buttons keep the resting state the scene gives
// them; afterwards it is removed at every visit, the buttons wake and the banner is asked for.
#pragma once

#include "engine/core/Component.h"

#include <string>

class AdsConsent : public eng::Component {
 public:
  // The first accepted visit of the main menu in this run: its banner waits 3 s.
  static bool isFirstTime;

  std::string PolicyURL;  // the privacy policy's web page (a setting)

  // Accepted before: the panel's children go at once, the panel 1 s (game time) later.
  void Awake() override;
  // Accepted before: the buttons wake and the banner is asked for (3 s later on the first
  // visit of the run, at once on later ones).
  void Start() override;

  // The accept button.
  void StartPolicyBtnClicked();
  // The policy link (through the grown-ups' gate).
  void VisitPolicy();
  void ShowBanner();

  const eng::OpTable* Ops() const override;

 private:
  eng::Routine Setting();
};
