/*
 * Finds the outermost canvas by climbing the transform parents to the top.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

Canvas* Canvas::RootOf(const GameObject* object) {
  Canvas* found = nullptr;
  for (const GameObject* g = object; g;) {
    // No early exit: a match higher up replaces a nearer one.
    if (auto* c = g->GetComponent<Canvas>()) found = c;
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return found;
}

bool Canvas::isRootCanvas() const {
  Transform* p = gameObject()->transform()->parent();
  return !p || RootOf(p->gameObject()) == nullptr;
}

}  // namespace eng
