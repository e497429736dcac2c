/*
 * Turns an object by pointer drag: the press stores an offset in baseAngle, and each drag event
 * subtracts it from the pointer's current angle.
 */
#include "toolkit/RotateAxix.h"

#include "engine/core/Input.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace {
constexpr float kDegrees = 57.29578f;
}

float RotateAxix::PointerAngle() const {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return 0;
  eng::Vector3 s = cam->WorldToScreenPoint(transform()->position());
  eng::Vector2 p = eng::Input::mousePosition();
  // Screen y grows downwards; flip it so the angle runs counter-clockwise as the world's does.
  return std::atan2(s.y - p.y, p.x - s.x) * kDegrees;
}

void RotateAxix::OnPointerDown() {
  eng::Debug::Log("123");
  eng::Vector3 right = transform()->right();
  // Pressing at 50 degrees on an object at 20 stores 30; dragging to 80 then gives 50, so the
  // press itself causes no jump.
  baseAngle = PointerAngle() - std::atan2(right.y, right.x) * kDegrees;
}

void RotateAxix::OnPointerDrag() {
  transform()->setRotation(eng::Quaternion::AngleAxis(PointerAngle() - baseAngle, {0, 0, 1}));
}
