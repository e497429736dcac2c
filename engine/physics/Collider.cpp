/*
 * Keeps the list of 3D colliders, which constructors extend and destructors shrink, and answers
 * what a collider's object decides: its layer, body and presence in the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace eng {
namespace {

// Never freed: colliders of the world's objects unregister during static destruction.
std::vector<Collider*>& Registry() {
  static auto* all = new std::vector<Collider*>();
  return *all;
}

}  // namespace

Collider::Collider() {
  // Only the base part exists yet, so the pure virtual shape queries must not be called from here.
  Registry().push_back(this);
  Physics::Install();
}

Collider::~Collider() {
  auto& all = Registry();
  // std::remove keeps the others in creation order.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// This is the live list: creating or destroying a collider while iterating over it invalidates the
// iterators.
const std::vector<Collider*>& Collider::All() { return Registry(); }

int Collider::layer() const { return gameObject() ? gameObject()->layer : 0; }

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

bool Collider::InWorld() const {
  GameObject* o = gameObject();
  return alive() && o && enabled() && !o->destroyed() && o->activeInHierarchy();
}

}  // namespace eng
