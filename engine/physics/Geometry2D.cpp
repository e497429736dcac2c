/*
 * Point, ray, bounds and overlap tests for 2D circles and turned boxes, picked by the shape's
 * kind. Box work goes through Local, which measures a point along the box's own axes so that its
 * sides become plain intervals; this needs ax and ay perpendicular and of unit length. Overlap
 * hands each pairing of kinds to its own test.
 */
#include "engine/physics/Geometry2D.h"

#include <cmath>
#include <limits>

namespace eng::geom {
namespace {

constexpr float kInfinity2D = std::numeric_limits<float>::infinity();
// Taken off the combined reach so that shapes sharing an edge do not overlap: boxes of half width
// 0.5 with centres 1 apart give 1 >= 1 - 0.000001 and count as apart.
constexpr float kTouch = 1e-6f;

float Dot(Vector2 a, Vector2 b) { return Vector2::Dot(a, b); }

Vector2 Local(const Shape2D& s, Vector2 p) {
  Vector2 d = p - s.centre;
  return {Dot(d, s.ax), Dot(d, s.ay)};
}

Vector2 ClosestOnBox(const Shape2D& b, Vector2 p) {
  Vector2 l = Local(b, p);
  l.x = std::clamp(l.x, -b.half.x, b.half.x);
  l.y = std::clamp(l.y, -b.half.y, b.half.y);
  return b.centre + b.ax * l.x + b.ay * l.y;
}

bool BoxBox(const Shape2D& a, const Shape2D& b) {
  // In 2D the side directions of both boxes are the only axes that can separate them.
  const Vector2 axes[4] = {a.ax, a.ay, b.ax, b.ay};
  Vector2 t = b.centre - a.centre;
  for (Vector2 l : axes) {
    float ra = a.half.x * std::fabs(Dot(a.ax, l)) + a.half.y * std::fabs(Dot(a.ay, l));
    float rb = b.half.x * std::fabs(Dot(b.ax, l)) + b.half.y * std::fabs(Dot(b.ay, l));
    if (std::fabs(Dot(t, l)) >= ra + rb - kTouch) return false;
  }
  return true;
}

bool CircleBox(const Shape2D& c, const Shape2D& b) {
  // The distance test alone would miss a circle centred inside whose radius is no more than
  // kTouch.
  if (b.Contains(c.centre)) return true;
  return Vector2::Distance(ClosestOnBox(b, c.centre), c.centre) < c.radius - kTouch;
}

}  // namespace

bool Shape2D::Contains(Vector2 p) const {
  if (kind == Kind::Circle) return Vector2::Distance(p, centre) <= radius;
  Vector2 l = Local(*this, p);
  return std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y;
}

bool Shape2D::Ray(Vector2 o, Vector2 d, float maxDistance, float& t, Vector2& normal) const {
  // There is no entry point from inside, so the normal faces back along the ray. The code below
  // can then take the origin to be outside.
  if (Contains(o)) {
    t = 0;
    normal = -d;
    return true;
  }
  if (kind == Kind::Circle) {
    Vector2 m = o - centre;
    float b = Dot(m, d), c = Dot(m, m) - radius * radius;
    float disc = b * b - c;
    // A positive b means the circle's centre is behind the origin; a negative disc means the line
    // passes beside the circle.
    if (b > 0 || disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    if (hit > maxDistance) return false;
    t = std::max(0.0f, hit);
    normal = (o + d * t - centre).Normalized();
    return true;
  }
  Vector2 lo = Local(*this, o);
  Vector2 ld{Dot(d, ax), Dot(d, ay)};
  float tmin = -kInfinity2D, tmax = kInfinity2D;
  int enter = -1;
  const float lov[2] = {lo.x, lo.y}, ldv[2] = {ld.x, ld.y}, hv[2] = {half.x, half.y};
  for (int i = 0; i < 2; ++i) {
    if (std::fabs(ldv[i]) < 1e-12f) {
      if (std::fabs(lov[i]) > hv[i]) return false;
      continue;
    }
    float t1 = (-hv[i] - lov[i]) / ldv[i], t2 = (hv[i] - lov[i]) / ldv[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      enter = i;
    }
    tmax = std::min(tmax, t2);
    // Here the ray leaves one pair of sides before it has entered the other, so it passes the box
    // by.
    if (tmin > tmax) return false;
  }
  if (enter < 0 || tmin < 0 || tmin > maxDistance) return false;
  t = tmin;
  Vector2 axis = enter == 0 ? ax : ay;
  normal = axis * (ldv[enter] > 0 ? -1.0f : 1.0f);
  return true;
}

Bounds Shape2D::Aabb() const {
  Vector2 ext;
  if (kind == Kind::Circle) {
    ext = {radius, radius};
  } else {
    ext = {std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y,
           std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y};
  }
  return {Vector3{centre.x - ext.x, centre.y - ext.y, 0},
          Vector3{centre.x + ext.x, centre.y + ext.y, 0}};
}

bool Overlap(const Shape2D& a, const Shape2D& b) {
  using K = Shape2D::Kind;
  if (a.kind == K::Circle && b.kind == K::Circle)
    return Vector2::Distance(a.centre, b.centre) < a.radius + b.radius - kTouch;
  if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
  return a.kind == K::Circle ? CircleBox(a, b) : CircleBox(b, a);
}

}  // namespace eng::geom
