/*
 * Starts one endless tween that makes an arrow bob sideways.
 */
#include "toolkit/LeftArrowEffect.h"

#include "engine/core/Transform.h"
#include "engine/tween/NamedTween.h"

void LeftArrowEffect::Start() {
  // The target is fixed from the position at Start: x 1 gives 1.2. The z target is 0 whatever the
  // starting depth.
  eng::Vector3 p = transform()->position();
  eng::NamedTween::MoveTo(gameObject(), {.x = p.x + 0.2f,
                                         .y = p.y,
                                         .z = 0.f,
                                         .time = 0.5f,
                                         .ease = eng::NamedEase::OutSine,
                                         .loopType = eng::NamedLoopType::PingPong});
}
