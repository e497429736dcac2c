/*
 * Starts one endless rotation tween.
 */
#include "toolkit/LoopRotate.h"

#include "engine/tween/NamedTween.h"

void LoopRotate::Start() {
  // 1080 degrees are three whole turns, so from z 0 a cycle lasts 1080 / 45 = 24 s and restarts
  // without a visible jump.
  eng::NamedTween::RotateTo(gameObject(), {.z = -1080.f,
                                           .speed = 45.f,
                                           .ease = eng::NamedEase::Linear,
                                           .loopType = eng::NamedLoopType::Loop});
}
