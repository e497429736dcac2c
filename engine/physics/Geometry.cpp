/*
 * Closest-point, ray and overlap tests on boxes, triangles and spheres, with no shared state. Box
 * tests move points into the box's own axes with ToLocal, where each axis is a plain interval from
 * -half to half, and return through FromLocal; both rely on unit axes at right angles. Overlap
 * tests look for a separating axis and stop at the first one found. Ray tests write their outputs
 * only on a hit.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::geom {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

}  // namespace

Vector3 Obb::ToLocal(Vector3 p) const {
  Vector3 d = p - centre;
  return {Dot(d, axis[0]), Dot(d, axis[1]), Dot(d, axis[2])};
}

Vector3 Obb::FromLocal(Vector3 l) const {
  return centre + axis[0] * l.x + axis[1] * l.y + axis[2] * l.z;
}

Vector3 Obb::ClosestPoint(Vector3 p) const {
  Vector3 l = ToLocal(p);
  // Because the axes are perpendicular, clamping each one on its own gives the nearest point; a
  // point already inside stays where it is.
  for (int i = 0; i < 3; ++i) l[i] = std::clamp(l[i], -half[i], half[i]);
  return FromLocal(l);
}

bool Obb::Contains(Vector3 p, float margin) const {
  Vector3 l = ToLocal(p);
  for (int i = 0; i < 3; ++i)
    if (std::fabs(l[i]) > half[i] + margin) return false;
  return true;
}

void Obb::Corners(Vector3 out[8]) const {
  for (int i = 0; i < 8; ++i)
    out[i] = FromLocal(
        {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
}

Bounds Obb::Aabb() const {
  Vector3 ext;
  // The box reaches furthest along world axis i when all three half extents add up, hence the
  // absolute values: halves of 1 turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
  for (int i = 0; i < 3; ++i)
    ext[i] = std::fabs(axis[0][i]) * half.x + std::fabs(axis[1][i]) * half.y +
             std::fabs(axis[2][i]) * half.z;
  return {centre - ext, centre + ext};
}

bool AabbOverlap(const Bounds& a, const Bounds& b, float margin) {
  for (int i = 0; i < 3; ++i)
    if (a.min[i] > b.max[i] + margin || b.min[i] > a.max[i] + margin) return false;
  return true;
}

Bounds AabbOfPoints(const Vector3* p, int n) {
  if (n <= 0) return {};
  Bounds b{p[0], p[0]};
  for (int i = 1; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      b.min[k] = std::min(b.min[k], p[i][k]);
      b.max[k] = std::max(b.max[k], p[i][k]);
    }
  return b;
}

namespace {
Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float len2 = Dot(ab, ab);
  // Ends that coincide leave no direction to project on, and the division below would be by zero.
  if (len2 < 1e-20f) return a;
  return a + ab * std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
}
}  // namespace

// Region tests on the triangle's Voronoi regions (vertices, edges, face).
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 ab = b - a, ac = c - a, ap = p - a;
  // A triangle squashed to a line or a point (a disc built as a ring of quads has corners that
  // meet in the middle) would divide 0 by 0 in the edge regions: its nearest edge point serves.
  if (Vector3::Cross(ab, ac).SqrLength() < 1e-20f) {
    Vector3 best = ClosestPointOnSegment(p, a, b);
    for (Vector3 q : {ClosestPointOnSegment(p, b, c), ClosestPointOnSegment(p, c, a)})
      if ((q - p).SqrLength() < (best - p).SqrLength()) best = q;
    return best;
  }
  float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vector3 bp = p - b;
  float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // vc, vb and va are the unscaled barycentric weights of c, b and a. A weight of zero or less
  // puts p beyond the edge opposite that corner, and the sign checks beside it keep the foot of p
  // between the edge's ends.
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vector3 cp = p - c;
  float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = va + vb + vc;
  if (std::fabs(denom) < 1e-20f) return a;  // degenerate triangle
  float v = vb / denom, w = vc / denom;
  return a + ab * v + ac * w;
}

bool RayTriangle(Vector3 o, Vector3 d, Vector3 a, Vector3 b, Vector3 c, float& t) {
  Vector3 e1 = b - a, e2 = c - a;
  // Möller-Trumbore: solves o + t d = a + u e1 + v e2 by Cramer's rule. A det near zero means the
  // ray runs parallel to the plane or the triangle has no area; its sign only tells the side
  // faced, so either sign may hit.
  Vector3 p = Vector3::Cross(d, e2);
  float det = Dot(e1, p);
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.0f / det;
  Vector3 s = o - a;
  float u = Dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  Vector3 q = Vector3::Cross(s, e1);
  float v = Dot(d, q) * inv;
  if (v < 0 || u + v > 1) return false;
  float hit = Dot(e2, q) * inv;
  if (hit < 0) return false;
  t = hit;
  return true;
}

bool RaySphere(Vector3 o, Vector3 d, Vector3 centre, float radius, float& t) {
  Vector3 m = o - centre;
  float c = Dot(m, m) - radius * radius;
  if (c < 0) return false;  // starts inside
  float b = Dot(m, d);
  if (b > 0) return false;  // outside and pointing away
  // With d of unit length the quadratic is t² + 2bt + c = 0, and -b - sqrt(disc) is its nearer
  // root. From 5 away, aimed at the centre of a sphere of radius 1: b = -5, c = 24, disc = 1, t =
  // 4.
  float disc = b * b - c;
  if (disc < 0) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool RayObb(Vector3 o, Vector3 d, const Obb& box, float& t, Vector3& normal) {
  Vector3 lo = box.ToLocal(o);
  Vector3 ld{Dot(d, box.axis[0]), Dot(d, box.axis[1]), Dot(d, box.axis[2])};
  if (box.Contains(o)) return false;
  float tmin = -kInf, tmax = kInf;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
    // them, otherwise the axis sets no limit.
    if (std::fabs(ld[i]) < 1e-12f) {
      if (std::fabs(lo[i]) > box.half[i]) return false;
      continue;
    }
    float t1 = (-box.half[i] - lo[i]) / ld[i], t2 = (box.half[i] - lo[i]) / ld[i];
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside only after the last near crossing, so the largest t1 wins and its axis
    // names the face. Near crossings at 2 on x and 3 on y enter at 3 through a y face.
    if (t1 > tmin) {
      tmin = t1;
      enterAxis = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // Starting inside was ruled out above, so a negative entry means the box lies behind the origin.
  if (enterAxis < 0 || tmin < 0) return false;
  t = tmin;
  normal = box.axis[enterAxis] * (ld[enterAxis] > 0 ? -1.0f : 1.0f);
  return true;
}

bool ObbOverlap(const Obb& a, const Obb& b, float margin, Vector3& normal, float& depth) {
  Vector3 tv = a.centre - b.centre;
  float best = kInf;
  Vector3 bestAxis;
  auto test = [&](Vector3 l) {
    float len = l.Length();
    if (len < 1e-6f) return true;  // parallel edges: covered by the face axes
    l = l / len;
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::fabs(Dot(a.axis[i], l));
      rb += b.half[i] * std::fabs(Dot(b.axis[i], l));
    }
    float dist = Dot(tv, l);
    float overlap = ra + rb - std::fabs(dist);
    // Gaps up to margin still pass, so depth can be negative: face to face, 0.01 apart with a
    // margin of 0.02, gives -0.01.
    if (overlap + margin < 0) return false;
    // Strictly less, so the earlier axis keeps a tie; face axes are tried before edge pairs.
    if (overlap < best) {
      best = overlap;
      bestAxis = dist < 0 ? -l : l;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axis[i]) || !test(b.axis[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(Vector3::Cross(a.axis[i], b.axis[j]))) return false;
  normal = bestAxis;
  depth = best;
  return true;
}

bool TriangleObbOverlap(Vector3 a, Vector3 b, Vector3 c, const Obb& box, float margin) {
  // In the box's frame the box is axis-aligned with half extents h.
  Vector3 v[3] = {box.ToLocal(a), box.ToLocal(b), box.ToLocal(c)};
  Vector3 h = box.half + Vector3{margin, margin, margin};
  // True when all three corners project beyond the box's reach r on the same side. l needs no
  // normalising, as both sides scale with its length; a near-zero l, from parallel edges, cannot
  // separate anything.
  auto separated = [&](Vector3 l) {
    if (l.SqrLength() < 1e-14f) return false;
    float p0 = Dot(v[0], l), p1 = Dot(v[1], l), p2 = Dot(v[2], l);
    float r = h.x * std::fabs(l.x) + h.y * std::fabs(l.y) + h.z * std::fabs(l.z);
    return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
  };
  const Vector3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Vector3& u : units)
    if (separated(u)) return false;
  Vector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  if (separated(Vector3::Cross(e[0], e[1]))) return false;
  for (const Vector3& edge : e)
    for (const Vector3& u : units)
      if (separated(Vector3::Cross(edge, u))) return false;
  return true;
}

}  // namespace eng::geom
