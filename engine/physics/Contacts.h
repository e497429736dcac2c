// Contact points between two 3D colliders, used for collision and trigger events.
#pragma once

#include "engine/physics/Collision.h"

#include <vector>

namespace eng::contacts {

// At most this many points per touching pair: enough to place a dent, few enough that one
// touch does not push a surface many times over.
constexpr int kMaxPoints = 4;

// True when a and b overlap or are closer than skin. With out, also fills in the contact
// points, deepest first, with normals pointing from b towards a (thisCollider = a).
// Supported: sphere and box against sphere, box and mesh; two meshes never touch.
bool Find(const Collider& a, const Collider& b, float skin, std::vector<ContactPoint>* out);

}  // namespace eng::contacts
