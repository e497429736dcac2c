// A body the physics step moves: gravity, forces, drag, and bounces off the colliders that are
// not its own. It collides as one sphere: its sphere collider, or the sphere that fits inside
// the bounds of its first other collider. A kinematic body is moved only by its transform (by
// game code or tweens); it still blocks dynamic bodies and reports contacts.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace eng {

enum class ForceMode {
  Force,          // mass-scaled, spread over the next step
  Acceleration,   // like Force, ignoring mass
  Impulse,        // mass-scaled, at once
  VelocityChange  // at once, ignoring mass
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;
  float drag = 0;  // velocity lost per second, as a fraction
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  Vector3 velocity;
  Vector3 angularVelocity;  // radians per second around each axis
  // Speed (units, and radians, per second) under which a dynamic body counts as still.
  float sleepThreshold = 0.05f;
  // How long a body has to stay still before it counts as resting.
  static constexpr float kSleepDelay = 0.25f;

  // Ignored on kinematic bodies.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  Vector3 position() const;
  // Puts the body at p at once and wakes it (kinematic bodies are usually moved this way or by
  // transform).
  void MovePosition(Vector3 p);

  // At rest: a dynamic body whose speed has stayed under sleepThreshold for kSleepDelay of
  // physics time. Resting bodies are still stepped (nothing freezes them); any push wakes them.
  bool IsSleeping() const { return stillFor_ >= kSleepDelay; }
  // Counts the body as moving again (a push does this by itself; so should code that sets
  // velocity or moves the body by hand).
  void WakeUp() { stillFor_ = 0; }

  // Engine side: the physics step reports the body's speeds after each step of dt seconds.
  void NoteMotion(float dt);
  // Engine side: takes the acceleration gathered from Force and Acceleration pushes.
  Vector3 TakePendingAcceleration();
  Vector3 TakePendingAngularAcceleration();

  // Every body in existence, in creation order.
  static const std::vector<Rigidbody*>& All();

 private:
  Vector3 pending_;
  Vector3 pendingAngular_;
  float stillFor_ = 0;
};

}  // namespace eng
