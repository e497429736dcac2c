#include "toolkit/ScrollScript.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ScrollScript::Update() {
  eng::Transform* t = transform();
  eng::Vector3 step{speed.x * direction.x, speed.y * direction.y, 0};
  // Along the object's own axes, as a turned strip would scroll.
  t->setLocalPosition(t->localPosition() + t->localRotation() * (step * eng::Time::deltaTime()));
}
