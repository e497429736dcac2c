/*
 * Copies a template into the scene by running its builder and placing the result inside one
 * BeginBuild and EndBuild pair.
 */
#include "engine/core/ObjectTemplate.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

GameObject* Instantiate(const ObjectTemplate& objectTemplate, std::optional<Vector3> position,
                        std::optional<Quaternion> rotation, GameObject* parent) {
  if (!objectTemplate) return nullptr;
  World& w = World::Get();
  w.BeginBuild();
  GameObject* copy = objectTemplate();
  if (copy) {
    // Parent first: position and rotation are world values, so they must be set under the final
    // parent.
    if (parent) copy->transform()->SetParent(parent->transform(), false);
    if (position) copy->transform()->setPosition(*position);
    if (rotation) copy->transform()->setRotation(*rotation);
  }
  w.EndBuild();
  return copy;
}

}  // namespace eng
