// Bobs down and up by 0.2 units: by-name move-to 0.2 below its start in 0.5 s (out-sine),
// ping-pong for ever. An arrow that points at something to touch.
#pragma once

#include "engine/core/Component.h"

class DownArrowEffect : public eng::Component {
 public:
  void Start() override;
};
