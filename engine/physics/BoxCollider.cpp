/*
 * Places the box in the world from its object's transform and casts rays against it; nothing is
 * cached, so each query sees the current pose.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"

#include <cmath>

namespace eng {

geom::Obb BoxCollider::worldBox() const {
  Transform* t = transform();
  Quaternion q = t->rotation();
  Vector3 s = t->lossyScale();
  geom::Obb b;
  b.centre = t->TransformPoint(center);
  b.axis[0] = q * Vector3{1, 0, 0};
  b.axis[1] = q * Vector3{0, 1, 0};
  b.axis[2] = q * Vector3{0, 0, 1};
  // Half extents must not be negative, so a mirrored object's scale sign is dropped.
  b.half = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
            std::fabs(size.z * s.z) * 0.5f};
  return b;
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  float t;
  Vector3 n;
  // A miss returns before hit is written, leaving the caller's earlier result intact.
  if (!geom::RayObb(ray.origin, ray.direction, worldBox(), t, n) || t > maxDistance) return false;
  hit.point = ray.GetPoint(t);
  hit.normal = n;
  hit.distance = t;
  hit.collider = const_cast<BoxCollider*>(this);
  hit.transform = transform();
  // A box has no triangles to name.
  hit.triangleIndex = -1;
  return true;
}

}  // namespace eng
