/*
 * Combines the settings of the canvas groups from an object up to its topmost ancestor, walking
 * the parents afresh on every call, so a changed group counts at once.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

template <class F>
void ForGroupsAbove(const GameObject* object, F&& f) {
  for (const GameObject* g = object; g;) {
    g->ForEachComponentOf<CanvasGroup>([&](CanvasGroup* cg) {
      // A disabled group is skipped, but the climb goes on past it.
      if (cg->enabled()) f(*cg);
    });
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject* object) {
  float a = 1;
  // Two groups at 0.5 give 0.25; with no group the result stays 1.
  ForGroupsAbove(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableOf(const GameObject* object) {
  bool on = true;
  ForGroupsAbove(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* object) {
  bool on = true;
  ForGroupsAbove(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace eng
