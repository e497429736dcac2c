/*
 * Runs an endless yoyo scale tween between enable and disable, ending it by its transform rather
 * than a handle.
 */
#include "toolkit/UI_Scale.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void UI_Scale::OnEnable() {
  eng::Tween::Scale(transform(), NewScaleVector, Speed)
      .SetSpeedBased()
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetEase(EaseType)
      .SetUpdate(UnscaleTime);
}

void UI_Scale::OnDisable() { eng::Tween::Kill(transform()); }
