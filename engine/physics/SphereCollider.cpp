/*
 * Answers sphere queries in world space, deriving centre and radius from the transform on each
 * call.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

#include <cmath>

namespace eng {

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center); }

float SphereCollider::worldRadius() const {
  Vector3 s = transform()->lossyScale();
  // A sphere stays a sphere under uneven scale: radius 0.5 with scale (1, -3, 2) gives 1.5.
  return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
  Vector3 c = worldCenter();
  float r = worldRadius();
  return {c - Vector3{r, r, r}, c + Vector3{r, r, r}};
}

Vector3 SphereCollider::ClosestPoint(Vector3 p) const {
  Vector3 c = worldCenter();
  float r = worldRadius();
  Vector3 d = p - c;
  float len = d.Length();
  // Inside points come back unchanged, which also avoids dividing by zero at the centre.
  return len <= r ? p : c + d / len * r;
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  Vector3 c = worldCenter();
  float t;
  // The hit is written only past this test, so a miss leaves the caller's values intact.
  if (!geom::RaySphere(ray.origin, ray.direction, c, worldRadius(), t) || t > maxDistance)
    return false;
  hit.point = ray.GetPoint(t);
  hit.normal = (hit.point - c).Normalized();
  hit.distance = t;
  hit.collider = const_cast<SphereCollider*>(this);
  hit.transform = transform();
  hit.triangleIndex = -1;
  return true;
}

}  // namespace eng
