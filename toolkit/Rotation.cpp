/*
 * Gives the object a 5 degree tilt, then hands it to one long by-name tween.
 */
#include "toolkit/Rotation.h"

#include "engine/core/Transform.h"
#include "engine/tween/NamedTween.h"

void Rotation::Start() {
  transform()->Rotate({0, 0, 5});
  eng::NamedTween::RotateTo(gameObject(),
                            {.z = -15000.f, .speed = 20.f, .ease = eng::NamedEase::Linear});
}
