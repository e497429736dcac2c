// 2D queries in the xy plane and the 2D trigger contacts.
//
// Order: when several colliders answer a query at the same distance (every collider containing
// a point, say), the most recently created object comes first (then the most recently created
// collider), so among sprites drawn in creation order the one drawn last, on top, leads.
//
// Trigger contacts, each physics step: every pair of 2D colliders on different objects where
// at least one is a trigger and whose shapes overlap gets OnTriggerEnter2D once when the
// overlap starts and OnTriggerExit2D once when it ends (or one of them is disabled or
// deactivated; a destroyed collider ends its pairs silently). No body is needed: objects moved
// by their transform (dragged, tweened) take part. Events go to the enabled components of both
// objects, exits first, in creation order of the colliders.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

#include <limits>
#include <vector>

namespace eng {

class Collider2D;

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Colliders containing the point (boundaries included), in the order above.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                  int layerMask = LayerMask::kDefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kDefaultRaycastLayers);
  // The nearest collider along the ray; one that contains the origin is hit at distance 0.
  // A zero direction (or zero distance) asks only for the colliders containing the origin.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = LayerMask::kDefaultRaycastLayers);
  // Every collider along the ray, nearest first (ties in the order above).
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                               int layerMask = LayerMask::kDefaultRaycastLayers);

  // Triggers answer queries unless this is turned off.
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);

  // Engine side: one physics step (trigger contacts); nothing happens when dt is 0.
  static void Step(float dt);
};

}  // namespace eng
