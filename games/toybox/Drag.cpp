/*
 * Moves the object with the pointer without making it jump to the pointer: the press stores an
 * offset, and each drag step adds it to the new pointer position. OnPointerDown must therefore
 * come before OnPointerDrag.
 */
#include "games/toybox/Drag.h"

#include "engine/core/Input.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

eng::Vector3 Drag::PointerWorld() const {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return transform()->position();
  eng::Vector2 p = eng::Input::mousePosition();
  return cam->ScreenToWorldPoint({p.x, p.y, screenPoint.z});
}

void Drag::OnPointerDown() {
  // An object at x 5 pressed at world x 4 keeps offset 1, so a pointer at 7 puts it at 8.
  offset = transform()->position() - PointerWorld();
  TraceStep("down");
  ActionDownEvent.Raise();
}

void Drag::OnPointerDrag() {
  eng::Vector3 p = PointerWorld() + offset;
  // Set before the event is raised, so a handler can read or correct the new position.
  transform()->setPosition({p.x, p.y, 0});
  ActionMoveEvent.Raise();
}

void Drag::OnPointerUp() {
  eng::Input::setCursorVisible(true);
  TraceStep("up");
  ActionUpEvent.Raise();
}

void Drag::TraceStep(const char* state) const {
  eng::Vector3 p = transform()->position();
  eng::Trace::Emit(
      "toybox", {{"event", "drag"}, {"state", state}, {"object", name()}, {"x", p.x}, {"y", p.y}});
}
