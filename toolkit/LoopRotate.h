// A continuous clockwise spin: by-name rotate-to z -1080 degrees at 45 degrees per second,
// linear, restarting every cycle.
#pragma once

#include "engine/core/Component.h"

class LoopRotate : public eng::Component {
 public:
  void Start() override;
};
