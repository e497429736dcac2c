// Pulses its object's scale to NewScaleVector and back at Speed scale units per second while it
// is enabled. Disabling stops the pulse where it is, so the next enable pulses from there.
#pragma once

#include "engine/math/Math.h"
#include "toolkit/CommonVariable.h"

class UI_Scale : public CommonVariable {
 public:
  eng::Vector3 NewScaleVector{1.1f, 1.1f, 1.1f};

  void OnEnable() override;
  void OnDisable() override;
};
