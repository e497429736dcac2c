// A knob turned with the finger: pressing on its collider remembers the offset between the
// finger's angle around the object (on screen, counter-clockwise from the screen's x axis) and
// the object's own angle about z; dragging turns the object so that offset stays the same.
// A press is written to the console as "123".
#pragma once

#include "engine/core/Component.h"

class RotateAxix : public eng::Component {
 public:
  float baseAngle = 0;  // degrees

  void OnPointerDown() override;
  void OnPointerDrag() override;

 private:
  // Angle in degrees of the pointer around the object as the main camera shows it.
  float PointerAngle() const;
};
