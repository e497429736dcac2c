// A flash that hides itself: every time its object is enabled it waits `times` seconds of real
// time (so it also ends while the game's time is stopped) and then sets the object inactive.
#pragma once

#include "engine/core/Component.h"

class TurnOff : public eng::Component {
 public:
  float times = 0.2f;  // editor-set

  void OnEnable() override;

 private:
  eng::Routine HideLater();
};
