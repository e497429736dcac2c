// What a 2D query reports; reads as false when nothing was hit.
#pragma once

#include "engine/math/Math.h"

namespace eng {

class Collider2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;  // 0 when the cast starts inside the collider
  Transform* transform = nullptr;

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace eng
