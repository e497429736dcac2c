// Editor-set settings shared by the self-starting loop components (UI_FaderImage, UI_Rotator,
// UI_Scale), which start their tween by themselves and need no call from anyone.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

class CommonVariable : public eng::Component {
 public:
  float Speed = 1;           // a rate, or a duration (see UI_FaderImage)
  bool UnscaleTime = false;  // run on unscaled time
  bool Local = false;        // rotate in local space (UI_Rotator)
  bool Loop = false;         // back and forth instead of one way (UI_Rotator)
  eng::Ease EaseType = eng::Ease::Linear;
};
