/*
 * Starts an endless swing once, in Start.
 */
#include "toolkit/ButtonEffect.h"

#include "engine/core/Transform.h"
#include "engine/tween/NamedTween.h"

void ButtonEffect::Start() {
  // The tilt must come before RotateTo, which takes the current angle as one end of the swing: 10
  // degrees, about 0.22 s each way.
  transform()->Rotate({0, 0, 5});
  eng::NamedTween::RotateTo(gameObject(), {.z = -5.f,
                                           .speed = 45.f,
                                           .ease = eng::NamedEase::Linear,
                                           .loopType = eng::NamedLoopType::PingPong});
}
