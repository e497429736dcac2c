// Shortcuts on scene objects and transforms that the games use in one line: show, hide,
// destroy, fetch the 2D collider, and park an object under a temporary holder while it is
// carried. Every shortcut ignores an empty object.
#pragma once

#include "engine/math/Math.h"

namespace eng {
class Collider2D;
class GameObject;
class Transform;
}  // namespace eng

class ExtensionMethod {
 public:
  // The 2D collider on the object, or nullptr.
  static eng::Collider2D* Get2DCollider(eng::GameObject* Obj);
  static void Active(eng::GameObject* Obj);
  static void UnActive(eng::GameObject* Obj);
  // Destroys the object at the end of the frame.
  static void Destory(eng::GameObject* Obj);
  // Local position zero and the small uniform scale the picked-up items are shown at.
  static void ResetTranform(eng::Transform* obj);
  // Puts obj under a new empty "Temp Holder" placed at world position pos, itself a child of
  // HoldOrginalParent. HoldTemporayParent and AllowToMovePostion are kept for the callers'
  // sake and not used; the holder is not returned.
  static void MakeChild(eng::Transform* obj, eng::GameObject* HoldTemporayParent,
                        eng::GameObject* HoldOrginalParent, bool AllowToMovePostion,
                        eng::Vector3 pos);
  // Gives obj back to HoldOrginalParent and destroys the holder; nothing when there is no
  // holder. AllowToMovePostion is not used.
  static void UnChildIt(eng::Transform* obj, eng::GameObject* HoldTemporayParent,
                        eng::GameObject* HoldOrginalParent, bool AllowToMovePostion);
};
