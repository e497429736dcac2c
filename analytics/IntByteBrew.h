// Starts the analytics service when its scene object starts (the service takes repeated
// requests, so it does not matter who asks first).
#pragma once

#include "engine/core/Component.h"

class IntByteBrew : public eng::Component {
 public:
  void Start() override;
};
