// Settings shared by a UI element and everything under it: alpha multiplies the drawn alpha of
// all of them; interactable off turns their buttons and sliders off; blocksRaycasts off lets
// pointer presses pass through them (to UI behind, or to the world).
#pragma once

#include "engine/core/Component.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Products over the enabled groups on an object and its ancestors.
  static float AlphaOf(const GameObject* object);
  static bool InteractableOf(const GameObject* object);
  static bool BlocksRaycastsOf(const GameObject* object);
};

}  // namespace eng
