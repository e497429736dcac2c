/*
 * Keeps the list of 2D colliders and reduces an object's 3D transform to the flat frame that
 * shapes build on. Constructors and destructors maintain the list, so it must not be iterated
 * while colliders come and go.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

std::vector<Collider2D*>& Collider2DRegistry() {
  static auto* all = new std::vector<Collider2D*>();
  return *all;
}

}  // namespace

Collider2D::Collider2D() {
  Collider2DRegistry().push_back(this);
  Physics::Install();
}

Collider2D::~Collider2D() {
  auto& all = Collider2DRegistry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Collider2D*>& Collider2D::All() { return Collider2DRegistry(); }

int Collider2D::layer() const { return gameObject() ? gameObject()->layer : 0; }

bool Collider2D::InWorld() const {
  GameObject* o = gameObject();
  return alive() && o && enabled() && !o->destroyed() && o->activeInHierarchy();
}

Collider2D::Frame Collider2D::WorldFrame() const {
  Transform* t = transform();
  Vector3 right = t->rotation() * Vector3{1, 0, 0};
  // Dropping z shortens the axis when the object tilts out of the plane; normalising restores unit
  // length.
  Vector2 ax = Vector2{right.x, right.y}.Normalized();
  if (ax.x == 0 && ax.y == 0) ax = {1, 0};  // turned edge-on: keep it axis-aligned
  // A quarter turn counter-clockwise from ax, so the two stay perpendicular.
  Vector2 ay{-ax.y, ax.x};
  Vector3 s = t->lossyScale();
  Vector3 p = t->position();
  Vector2 scale{s.x, s.y};
  // Offset is scaled, then turned: at 90 degrees about z with scale 2, offset (1, 0) moves the
  // centre by (0, 2).
  Vector2 centre = Vector2{p.x, p.y} + ax * (offset.x * scale.x) + ay * (offset.y * scale.y);
  return {centre, ax, ay, scale};
}

}  // namespace eng
