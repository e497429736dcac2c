// Twinkles its collection sprite at random: invisible (white, alpha 0) for a random 0 to 1 s,
// then visible for another random 0 to 1 s, for ever, on game time (it rests while time is
// stopped). `time` keeps the last wait drawn.
#pragma once

#include "engine/core/Component.h"

class BlinkEffect : public eng::Component {
 public:
  float time = 0;

  void Start() override;

 private:
  eng::Routine Blink();
  void SetAlpha(float a);
};
