// A sphere around `center` (local space); its world radius grows with the largest axis of the
// object's lossy scale.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  Vector3 worldCenter() const;
  float worldRadius() const;

  Shape shape() const override { return Shape::Sphere; }
  Bounds bounds() const override;
  Vector3 ClosestPoint(Vector3 p) const override;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

}  // namespace eng
