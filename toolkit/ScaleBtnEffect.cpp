/*
 * Starts a single tween at set-up and keeps no handle to it; the repetition comes from the
 * ping-pong loop type alone.
 */
#include "toolkit/ScaleBtnEffect.h"

#include "engine/tween/NamedTween.h"

void ScaleBtnEffect::Start() {
  eng::NamedTween::ScaleTo(gameObject(), {.x = 1.1f,
                                          .y = 1.1f,
                                          .time = 0.5f,
                                          .ease = eng::NamedEase::OutElastic,
                                          .loopType = eng::NamedLoopType::PingPong});
}
