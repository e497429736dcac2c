// Drags its object under the finger. A press on its collider keeps the offset between the
// object and the finger's world point (at depth screenPoint.z through the main camera); every
// drag frame puts the object at the finger's point plus that offset in x and y with z 0; the
// release shows the cursor. Each step raises its event for whoever subscribed. Presses and
// releases are traced as {"kind":"toybox","event":"drag","state":"down"|"up","object":...,
// "x":...,"y":...}.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include "games/toybox/DragEvent.h"

class Drag : public eng::Component {
 public:
  eng::Vector3 screenPoint;  // its z is the depth of the finger's world point
  eng::Vector3 offset;
  DragEvent ActionDownEvent;
  DragEvent ActionMoveEvent;
  DragEvent ActionUpEvent;

  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;

 private:
  // The pointer's world point at depth screenPoint.z (the object's position without a camera).
  eng::Vector3 PointerWorld() const;
  void TraceStep(const char* state) const;
};
