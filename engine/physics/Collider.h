// Base of the 3D colliders. A collider takes part in ray casts and contacts while it is enabled
// and its object is active; its layer is its object's layer. Colliders whose object (or an
// ancestor) has a Rigidbody move with it; all others are static.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace eng {

class Rigidbody;
struct RaycastHit;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Mesh };

  ~Collider() override;

  // A trigger reports overlaps (OnTriggerEnter/Exit) and never blocks bodies.
  bool isTrigger = false;
  // Surface response when a body hits it; each is averaged with the other side's value.
  float bounciness = 0.3f;
  float friction = 0.4f;

  int layer() const;
  // The nearest Rigidbody on this object or an ancestor, or nullptr.
  Rigidbody* attachedRigidbody() const;
  // Enabled, on an active object that is not being destroyed.
  bool InWorld() const;

  virtual Shape shape() const = 0;
  // World-space box around the collider.
  virtual Bounds bounds() const = 0;
  // The point of the collider nearest to p (p itself when inside a box or sphere; for a mesh,
  // the nearest point of its surface).
  virtual Vector3 ClosestPoint(Vector3 p) const = 0;
  // This collider alone; a ray that starts inside a box or sphere does not hit it.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

  // Every collider in existence, in creation order (the physics step and queries filter it).
  static const std::vector<Collider*>& All();

 protected:
  Collider();
};

}  // namespace eng
