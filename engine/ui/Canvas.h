// A screen-space overlay: the root of a UI tree, covering the 1280x720 logical screen.
// Canvases draw in sortingOrder, then in creation order; inside one, elements draw in hierarchy
// order (a parent before its children, later siblings on top). A canvas inside another canvas
// is drawn as part of its root canvas, in hierarchy order.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  // The outermost canvas above (or on) an object, nullptr when it is not under one.
  static Canvas* RootOf(const GameObject* object);
  // True when no canvas sits above this one.
  bool isRootCanvas() const;
};

}  // namespace eng
