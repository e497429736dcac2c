// The warm key light of a 3D scene: it shines along its object's forward. The first active,
// enabled Light lights every mesh of the frame; without one the frame uses a warm light from
// the upper left front.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

struct Light3D;

class Light : public Component {
 public:
  Color color{1.0f, 0.93f, 0.81f};  // warm
  float intensity = 0.55f;
  float ambient = 0.62f;  // added to every face so nothing goes dark

  // The rasterizer's light for this component.
  Light3D ToRaster() const;
};

}  // namespace eng
