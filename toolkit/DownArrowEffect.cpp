/*
 * Starts one endless tween that makes an arrow bob vertically.
 */
#include "toolkit/DownArrowEffect.h"

#include "engine/core/Transform.h"
#include "engine/tween/NamedTween.h"

void DownArrowEffect::Start() {
  eng::Vector3 p = transform()->position();
  // The target is fixed from the position at Start: y 3 gives 2.8. The z target is 0 whatever the
  // starting depth.
  eng::NamedTween::MoveTo(gameObject(), {.x = p.x,
                                         .y = p.y - 0.2f,
                                         .z = 0.f,
                                         .time = 0.5f,
                                         .ease = eng::NamedEase::OutSine,
                                         .loopType = eng::NamedLoopType::PingPong});
}
