/*
 * Forwards a component's calls to its object, its type's operation table or the World. Routines
 * and delayed calls are held by the World under this component's pointer, so nothing about them is
 * stored here. Operations are looked up by name through the virtual Ops each time.
 */
#include "engine/core/Component.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
// Needs an owning object; there is no null fallback as in transform().
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const {
  return gameObject_ && gameObject_->tag == t;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  // Set before the World is told, so code it runs in response reads the new value.
  enabled_ = on;
  World::Get().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && !gameObject_->destroyed() && gameObject_->activeInHierarchy();
}

bool Component::CallOp(std::string_view op, std::optional<int> arg) {
  const OpTable* t = Ops();
  const OpTable::Fn* fn = t ? t->Find(op) : nullptr;
  // False means no such operation; what the operation itself did is not reported.
  if (!fn) return false;
  (*fn)(*this, arg);
  return true;
}

bool Component::HasOp(std::string_view op) const {
  const OpTable* t = Ops();
  return t && t->Find(op);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return World::Get().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle h) { World::Get().StopRoutine(h); }
void Component::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }
void Component::Invoke(std::string_view op, float delay) {
  World::Get().Invoke(this, std::string(op), delay);
}
void Component::CancelInvoke() { World::Get().CancelInvoke(this, ""); }
void Component::CancelInvoke(std::string_view op) { World::Get().CancelInvoke(this, op); }
bool Component::IsInvoking(std::string_view op) const { return World::Get().IsInvoking(this, op); }

}  // namespace eng
