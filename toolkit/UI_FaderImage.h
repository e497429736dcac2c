// Fades a UI image (UseImage) or a sprite to FadeAmmount from the first frame on. On unscaled
// time Speed is a rate in alpha units per second; on game time it is the duration. With its own
// Loop it fades back and forth for ever; without, it fades once and then invokes EventAtEnd.
#pragma once

#include "engine/core/Controls.h"
#include "engine/core/Ref.h"
#include "toolkit/CommonVariable.h"

#include <vector>

namespace eng {
class Image;
class SpriteRenderer;
}  // namespace eng

class UI_FaderImage : public CommonVariable {
 public:
  bool UseImage = false;
  eng::Ref<eng::Image> image;
  eng::Ref<eng::SpriteRenderer> spriteimage;
  float FadeAmmount = 1;                   // target alpha
  bool Loop = false;                       // its own switch, apart from the base's Loop
  std::vector<eng::OpBinding> EventAtEnd;  // may be empty

  void Start() override;
};
