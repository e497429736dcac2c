// World-space axis-aligned boxes: what sprites and renderers report as their bounds().
// The box type is shared with the mesh data (Mesh.h defines it, with min, max, Center() and
// Size()); 2D code includes this header so it does not depend on where the type lives.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace eng {

// Half the size on each axis.
inline Vector3 Extents(const Bounds& b) { return b.Size() * 0.5f; }

inline bool Contains(const Bounds& b, Vector3 p) {
  return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z &&
         p.z <= b.max.z;
}

// The smallest box holding every point (a zero box at the origin for none).
template <class Points>
Bounds BoundsOf(const Points& points) {
  Bounds b;
  bool first = true;
  for (const Vector3& p : points) {
    if (first) {
      b.min = b.max = p;
      first = false;
      continue;
    }
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

}  // namespace eng
