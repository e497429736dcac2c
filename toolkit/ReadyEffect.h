// A "ready" light: its collection sprite on (white) for 0.2 s and off (alpha 0) for 0.2 s, for
// ever, on game time.
#pragma once

#include "engine/core/Component.h"

class ReadyEffect : public eng::Component {
 public:
  void Start() override;

 private:
  eng::Routine Flash();
  void SetAlpha(float a);
};
