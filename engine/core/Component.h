// Base of every scene component. The engine calls the hooks in this order: Awake when the
// component first exists on an active object, OnEnable, Start before its first Update, Update
// and LateUpdate every frame while enabled, OnDisable, OnDestroy. See docs/engine.md.
#pragma once

#include "engine/core/Ops.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Transform;
struct Collision;
class Collider;
class Collider2D;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;
  template <class T>
  T* GetComponent() const;

  bool enabled() const { return enabled_; }
  // Enabling or disabling calls OnEnable/OnDisable while the object is active.
  void setEnabled(bool on);
  // True when enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Pointer on this object's collider (world objects) or on this UI element.
  virtual void OnPointerDown() {}
  virtual void OnPointerDrag() {}
  virtual void OnPointerUp() {}
  // UI elements that take pointer presses (buttons) return true so the press stops here.
  virtual bool TakesPointer() const { return false; }

  // Contacts, delivered by the physics step.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*c*/) {}
  virtual void OnCollisionStay(const Collision& /*c*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

  // Named operations of this type (nullptr: none).
  virtual const OpTable* Ops() const { return nullptr; }
  // Calls the named operation; false when this type has none of that name.
  bool CallOp(std::string_view op, std::optional<int> arg = std::nullopt);
  bool HasOp(std::string_view op) const;

  // Timed routines run on this component's object.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  // Delayed call of a named operation of this component, in scaled seconds.
  void Invoke(std::string_view op, float delay);
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking(std::string_view op) const;

  // Engine bookkeeping.
  bool awoken_ = false;
  bool started_ = false;
  uint64_t order_ = 0;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
};

}  // namespace eng

#include "engine/core/GameObject.h"
#include "engine/core/KindOf.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
}  // namespace eng
