// The find-the-objects red light: a soft red glow around the screen's edge that flashes each
// time its object is shown (a wrong tap) and hides its object again when the glow has faded.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class RedLight : public eng::Component {
 public:
  eng::Ref<eng::Image> glow;  // this object's image when not set
  float peakAlpha = 0.85f;
  float fadeSeconds = 0.45f;

  void OnEnable() override;
};
