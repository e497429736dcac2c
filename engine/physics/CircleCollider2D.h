// A circle around the object's position plus offset; its world radius grows with the larger of
// the object's x and y scale.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  geom::Shape2D worldShape() const override;
};

}  // namespace eng
