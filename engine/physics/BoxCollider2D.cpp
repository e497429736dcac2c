/*
 * Builds the rectangle's world shape anew on each call; fabs keeps the half extents positive under
 * a mirrored scale.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace eng {

geom::Shape2D BoxCollider2D::worldShape() const {
  Frame f = WorldFrame();
  geom::Shape2D s;
  s.kind = geom::Shape2D::Kind::Box;
  s.centre = f.centre;
  s.ax = f.ax;
  s.ay = f.ay;
  s.half = {std::fabs(size.x * f.scale.x) * 0.5f, std::fabs(size.y * f.scale.y) * 0.5f};
  return s;
}

}  // namespace eng
