// An elastic pulse: by-name scale-to 1.1 x 1.1 in 0.5 s (out-elastic), ping-pong for ever.
#pragma once

#include "engine/core/Component.h"

class ScaleBtnEffect : public eng::Component {
 public:
  void Start() override;
};
