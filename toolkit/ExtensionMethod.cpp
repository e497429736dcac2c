/*
 * Offers null-tolerant one-line helpers for scene objects, with destruction handed on to
 * PreAction. MakeChild and UnChildIt are a pair around a temporary holder, but MakeChild returns
 * nothing, so the caller has to find the holder, for instance as the object's new parent, to pass
 * it to UnChildIt.
 */
#include "toolkit/ExtensionMethod.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "toolkit/PreAction.h"

namespace {
eng::Transform* TransformOf(eng::GameObject* o) { return o ? o->transform() : nullptr; }
}  // namespace

eng::Collider2D* ExtensionMethod::Get2DCollider(eng::GameObject* Obj) {
  return Obj ? Obj->GetComponent<eng::Collider2D>() : nullptr;
}

void ExtensionMethod::Active(eng::GameObject* Obj) {
  if (Obj) Obj->SetActive(true);
}

void ExtensionMethod::UnActive(eng::GameObject* Obj) {
  if (Obj) Obj->SetActive(false);
}

void ExtensionMethod::Destory(eng::GameObject* Obj) { PreAction::DestoryItem(Obj); }

// Rotation is left as it was.
void ExtensionMethod::ResetTranform(eng::Transform* obj) {
  if (!obj) return;
  obj->setLocalPosition({0, 0, 0});
  obj->setLocalScale({0.004f, 0.004000001f, 0.004f});
}

void ExtensionMethod::MakeChild(eng::Transform* obj, eng::GameObject* /*HoldTemporayParent*/,
                                eng::GameObject* HoldOrginalParent, bool /*AllowToMovePostion*/,
                                eng::Vector3 pos) {
  if (!obj) return;
  eng::GameObject* holder = eng::GameObject::Create("Temp Holder");
  holder->transform()->setPosition(pos);
  holder->transform()->SetParent(TransformOf(HoldOrginalParent));
  obj->SetParent(holder->transform());
}

void ExtensionMethod::UnChildIt(eng::Transform* obj, eng::GameObject* HoldTemporayParent,
                                eng::GameObject* HoldOrginalParent, bool /*AllowToMovePostion*/) {
  // A holder already marked destroyed counts as none, so a repeated call does nothing.
  if (!HoldTemporayParent || HoldTemporayParent->destroyed()) return;
  // The object leaves the holder before the holder is destroyed, so it does not go with it. A null
  // obj still lets the holder be destroyed.
  if (obj) obj->SetParent(TransformOf(HoldOrginalParent));
  eng::GameObject::Destroy(HoldTemporayParent);
}
