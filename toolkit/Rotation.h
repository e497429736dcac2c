// A slow clockwise spin that lasts about twelve minutes: tilts to +5 degrees, then by-name
// rotate-to z -15000 degrees at 20 degrees per second, linear, once.
#pragma once

#include "engine/core/Component.h"

class Rotation : public eng::Component {
 public:
  void Start() override;
};
