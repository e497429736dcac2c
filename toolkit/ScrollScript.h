// Moves its object every frame along its own axes by (speed.x * direction.x,
// speed.y * direction.y, 0) units per second of game time; with the defaults 3 units per
// second to the left.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class ScrollScript : public eng::Component {
 public:
  eng::Vector2 speed{3, 0};       // editor-set
  eng::Vector2 direction{-1, 0};  // editor-set

  void Update() override;
};
