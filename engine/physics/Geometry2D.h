// World-space 2D shapes of the 2D colliders and the tests between them.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace eng::geom {

// A turned box (axes ax, ay of unit length, half extents) or a circle (radius).
struct Shape2D {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vector2 centre;
  Vector2 ax{1, 0}, ay{0, 1};
  Vector2 half;
  float radius = 0;

  // Boundaries count as inside.
  bool Contains(Vector2 p) const;
  // Distance t along the unit direction d at which the ray enters the shape (0 when it
  // starts inside), and the surface normal there.
  bool Ray(Vector2 o, Vector2 d, float maxDistance, float& t, Vector2& normal) const;
  // z = 0 box around the shape.
  Bounds Aabb() const;
};

// Interiors overlap (shapes that only touch do not).
bool Overlap(const Shape2D& a, const Shape2D& b);

}  // namespace eng::geom
