// The ad break: on a popup (a result popup), each time the popup is shown it locks the popup's
// buttons, asks the ad manager for an interstitial 2.5 s of real time later (with an empty
// location) and unlocks the buttons 0.2 s after that. Real-time waits, so it runs while the
// popup has stopped game time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace eng {
class Button;
}

class AdShown : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Button>> buttnsToDisable;
  bool interstitialShown = true;

  void OnEnable() override;
  eng::Routine DelayForAd();
};
