/*
 * Starts one endless speed-based rotation tween, local or world by Local; Incremental looping adds
 * the turn again each round instead of reversing.
 */
#include "toolkit/UI_Rotator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void UI_Rotator::Start() {
  eng::Transform* t = transform();
  eng::TweenHandle h = Local ? eng::Tween::LocalRotate(t, RotationAngle, Speed)
                             : eng::Tween::Rotate(t, RotationAngle, Speed);
  h.SetSpeedBased()
      .SetEase(EaseType)
      .SetLoops(-1, Loop ? eng::LoopType::Yoyo : eng::LoopType::Incremental)
      .SetUpdate(UnscaleTime);
}
