// What the two tween-layer test files share: a colour target and an angle comparison.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Graphics.h"

#include <cmath>

namespace tween_test {

// A stand-in for sprites, images and texts.
class Tint : public eng::Component, public eng::Colored {
 public:
  eng::Color c = eng::Color::white();
  eng::Color color() const override { return c; }
  void setColor(eng::Color v) override { c = v; }
};

// Difference of two angles in degrees, folded into [0, 180].
inline float AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace tween_test
