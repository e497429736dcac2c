// Base of the 2D colliders (the xy plane). The shape follows the object's world position, its
// turn about z and its lossy scale; `offset` is in the object's local units. A 2D collider
// takes part in point queries, 2D ray casts and 2D trigger contacts while it is enabled and its
// object is active; its layer is its object's layer.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Geometry2D.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace eng {

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // A trigger reports overlaps with OnTriggerEnter2D/OnTriggerExit2D.
  bool isTrigger = false;
  Vector2 offset;

  int layer() const;
  // Enabled, on an active object that is not being destroyed.
  bool InWorld() const;

  // The shape in world space.
  virtual geom::Shape2D worldShape() const = 0;
  bool OverlapPoint(Vector2 p) const { return worldShape().Contains(p); }
  Bounds bounds() const { return worldShape().Aabb(); }

  // Every 2D collider in existence, in creation order.
  static const std::vector<Collider2D*>& All();

 protected:
  Collider2D();
  // World centre, unit axes and scale of the object, shared by the shapes.
  struct Frame {
    Vector2 centre, ax, ay, scale;
  };
  Frame WorldFrame() const;
};

}  // namespace eng
