// Bobs right and back by 0.2 units: by-name move-to 0.2 right of its start in 0.5 s (out-sine),
// ping-pong for ever.
#pragma once

#include "engine/core/Component.h"

class LeftArrowEffect : public eng::Component {
 public:
  void Start() override;
};
