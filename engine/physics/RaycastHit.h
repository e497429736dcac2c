// What a 3D ray cast reports about the collider it hit.
#pragma once

#include "engine/math/Math.h"

namespace eng {

class Collider;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // surface normal at the hit, facing the ray's origin
  float distance = 0;
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  int triangleIndex = -1;  // mesh colliders only
};

}  // namespace eng
