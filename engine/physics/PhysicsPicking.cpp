/*
 * Tries the 3D colliders first and asks the 2D query only when there is no ray or it hits nothing,
 * so a 3D hit wins over any 2D collider whatever their depths.
 */
#include "engine/physics/PhysicsPicking.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

namespace eng {

GameObject* PhysicsPicking::Pick(Vector2 screen, const ScreenRay& screenRay,
                                 const ScreenToWorld2D& screenToWorld2D) {
  // An empty std::function tests false and would throw if called, so each conversion is checked
  // before use.
  if (screenRay)
    if (std::optional<Ray> ray = screenRay(screen)) {
      RaycastHit hit;
      if (Physics::Raycast(*ray, hit)) return hit.collider->gameObject();
    }
  if (screenToWorld2D)
    if (std::optional<Vector2> p = screenToWorld2D(screen))
      if (Collider2D* c = Physics2D::OverlapPoint(*p)) return c->gameObject();
  return nullptr;
}

void PhysicsPicking::Install(ScreenRay screenRay, ScreenToWorld2D screenToWorld2D) {
  Physics::Install();
  World::Get().SetWorldPicker([ray = std::move(screenRay), to2D = std::move(screenToWorld2D)](
                                  Vector2 screen) { return Pick(screen, ray, to2D); });
}

}  // namespace eng
