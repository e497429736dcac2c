// 3D physics: ray casts against the colliders, and the physics step that moves rigid bodies
// and delivers contact events. The step runs in the frame's physics phase on the scaled delta,
// so nothing moves and no contacts are reported while the time scale is 0.
//
// Contacts, each step (after the bodies have moved):
//   - pairs of non-trigger colliders where at least one side has a Rigidbody (dynamic or
//     kinematic) and they touch (closer than the contact offset) get OnCollisionEnter on the
//     first step and OnCollisionStay on every step while touching, the first included;
//   - pairs where one side is a trigger and at least one side has a Rigidbody get
//     OnTriggerEnter once when they start to overlap and OnTriggerExit once when they stop (or
//     one of them is disabled or deactivated; a destroyed collider ends its pairs silently).
// Events go to the enabled components of each collider's object (and of its body's object
// when the body sits on an ancestor): trigger exits first, then trigger enters, then
// collisions, each in the creation order of the colliders.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace eng {

class Collider;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit along the ray within maxDistance on the layers of layerMask. Disabled colliders
  // and inactive objects are skipped; triggers are hit unless queriesHitTriggers is off.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = LayerMask::kDefaultRaycastLayers);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                      int layerMask = LayerMask::kDefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity,
                      int layerMask = LayerMask::kDefaultRaycastLayers);
  // Every hit (one per collider), nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = LayerMask::kDefaultRaycastLayers);
  // Colliders within radius of centre, in creation order.
  static std::vector<Collider*> OverlapSphere(Vector3 centre, float radius,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);

  static Vector3 gravity();
  static void setGravity(Vector3 g);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);
  // Impacts slower than this (units per second along the normal) do not bounce, so bodies
  // come to rest instead of jittering.
  static float bounceThreshold();
  static void setBounceThreshold(float speed);
  // Shapes closer than this count as touching.
  static constexpr float kContactOffset = 0.01f;

  // Registers the physics step (3D and 2D) with the world, once. Colliders and bodies call it
  // when they are made; the game calls it at start-up so the step is in place before any
  // frame runs.
  static void Install();
  // Engine side: one physics step of dt scaled seconds.
  static void Step(float dt);
};

}  // namespace eng
