/*
 * Gathers pushes for the physics step and tracks rest. Continuous pushes add up as acceleration
 * until the step takes and zeroes them, while instant ones change the velocities at once; both
 * restart the rest timer. One shared registry holds each body from construction to destruction.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {

std::vector<Rigidbody*>& RigidbodyRegistry() {
  // Never deleted, so bodies destroyed during static destruction can still remove themselves.
  static auto* all = new std::vector<Rigidbody*>();
  return *all;
}

}  // namespace

Rigidbody::Rigidbody() {
  RigidbodyRegistry().push_back(this);
  Physics::Install();
}

Rigidbody::~Rigidbody() {
  auto& all = RigidbodyRegistry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Rigidbody*>& Rigidbody::All() { return RigidbodyRegistry(); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  WakeUp();
  // A mass of 1e-6 or less gives an inverse of 0, so mass-scaled pushes add nothing instead of
  // dividing by zero; with mass 2, a force of 10 adds 5.
  float invMass = mass > 1e-6f ? 1.0f / mass : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      pending_ += force * invMass;
      break;
    case ForceMode::Acceleration:
      pending_ += force;
      break;
    case ForceMode::Impulse:
      velocity += force * invMass;
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

// Torque treats the body as a unit-inertia ball scaled by mass: enough for a spinning prop.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic) return;
  WakeUp();
  float invMass = mass > 1e-6f ? 1.0f / mass : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      pendingAngular_ += torque * invMass;
      break;
    case ForceMode::Acceleration:
      pendingAngular_ += torque;
      break;
    case ForceMode::Impulse:
      angularVelocity += torque * invMass;
      break;
    case ForceMode::VelocityChange:
      angularVelocity += torque;
      break;
  }
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::MovePosition(Vector3 p) {
  WakeUp();
  transform()->setPosition(p);
}

void Rigidbody::NoteMotion(float dt) {
  bool still = velocity.Length() < sleepThreshold && angularVelocity.Length() < sleepThreshold;
  // One step with either speed at or above the threshold restarts the count; with dt 0.1, the
  // third still step passes the 0.25 s delay.
  stillFor_ = still ? stillFor_ + dt : 0;
}

Vector3 Rigidbody::TakePendingAcceleration() { return std::exchange(pending_, Vector3{}); }
Vector3 Rigidbody::TakePendingAngularAcceleration() {
  return std::exchange(pendingAngular_, Vector3{});
}

}  // namespace eng
