// What OnCollisionEnter/OnCollisionStay receive: the other collider, its object and the contact
// points. Normals point from the other collider towards the receiving one.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other side's body, if any
  std::vector<ContactPoint> contacts;

  // The other object's tag.
  const std::string& tag() const {
    static const std::string none;
    return gameObject ? gameObject->tag : none;
  }
  bool CompareTag(std::string_view t) const { return gameObject && gameObject->tag == t; }
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace eng
