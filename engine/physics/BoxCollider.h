// A box of `size` around `center` (both local), turning and scaling with its object.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};

  geom::Obb worldBox() const;

  Shape shape() const override { return Shape::Box; }
  Bounds bounds() const override { return worldBox().Aabb(); }
  Vector3 ClosestPoint(Vector3 p) const override { return worldBox().ClosestPoint(p); }
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

}  // namespace eng
