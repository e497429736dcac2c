// Turns its object towards RotationAngle (Euler degrees) at Speed degrees per second from the
// first frame on, for ever: back and forth with the base's Loop, otherwise on and on by the same
// turn (with the defaults, one degree per second about z).
#pragma once

#include "engine/math/Math.h"
#include "toolkit/CommonVariable.h"

class UI_Rotator : public CommonVariable {
 public:
  eng::Vector3 RotationAngle{0, 0, 1};

  void Start() override;
};
