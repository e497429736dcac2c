/*
 * Builds the world circle; a scale of (2, -3) turns radius 0.5 into 1.5, since magnitudes are
 * compared.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace eng {

geom::Shape2D CircleCollider2D::worldShape() const {
  Frame f = WorldFrame();
  geom::Shape2D s;
  s.kind = geom::Shape2D::Kind::Circle;
  s.centre = f.centre;
  s.ax = f.ax;
  s.ay = f.ay;
  s.radius = std::fabs(radius) * std::max(std::fabs(f.scale.x), std::fabs(f.scale.y));
  return s;
}

}  // namespace eng
