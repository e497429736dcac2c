// A steady wobble: tilts its object to +5 degrees about z, then swings between +5 and -5 at 45
// degrees per second for ever (by-name rotate, linear, ping-pong).
#pragma once

#include "engine/core/Component.h"

class ButtonEffect : public eng::Component {
 public:
  void Start() override;
};
