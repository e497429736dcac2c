// Shape tests shared by the 3D colliders and the contact finder, all in world space.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace eng::geom {

// An oriented box: centre, three unit axes and the half extent along each.
struct Obb {
  Vector3 centre;
  Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 half;

  // Coordinates of p along the box's axes, relative to its centre.
  Vector3 ToLocal(Vector3 p) const;
  Vector3 FromLocal(Vector3 l) const;
  Vector3 ClosestPoint(Vector3 p) const;
  bool Contains(Vector3 p, float margin = 0) const;
  void Corners(Vector3 out[8]) const;
  Bounds Aabb() const;
};

bool AabbOverlap(const Bounds& a, const Bounds& b, float margin = 0);
Bounds AabbOfPoints(const Vector3* p, int n);

Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

// Ray tests return the distance t >= 0 along a unit direction d. Rays that start inside a
// sphere or box do not hit it; triangles count from both sides.
bool RayTriangle(Vector3 o, Vector3 d, Vector3 a, Vector3 b, Vector3 c, float& t);
bool RaySphere(Vector3 o, Vector3 d, Vector3 centre, float radius, float& t);
bool RayObb(Vector3 o, Vector3 d, const Obb& box, float& t, Vector3& normal);

// Separating-axis test of two boxes grown by margin. On overlap, normal is the axis of least
// overlap pointing from b towards a, and depth the overlap along it (without the margin).
bool ObbOverlap(const Obb& a, const Obb& b, float margin, Vector3& normal, float& depth);
bool TriangleObbOverlap(Vector3 a, Vector3 b, Vector3 c, const Obb& box, float margin);

}  // namespace eng::geom
