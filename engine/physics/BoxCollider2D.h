// A rectangle of `size` (local units) around the object's position plus offset.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};

  geom::Shape2D worldShape() const override;
};

}  // namespace eng
