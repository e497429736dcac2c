// Routes world pointer presses through the colliders: the object of the nearest 3D collider
// under the pointer, else the object of the first 2D collider containing the pointer's world
// point (the 2D query order: most recently created first). Colliders on "Ignore Raycast" are
// not pickable.
#pragma once

#include "engine/math/Math.h"

#include <functional>
#include <optional>

namespace eng {

class GameObject;

class PhysicsPicking {
 public:
  // The camera provides the two conversions; either may return nothing (no camera).
  using ScreenRay = std::function<std::optional<Ray>(Vector2 screen)>;
  using ScreenToWorld2D = std::function<std::optional<Vector2>(Vector2 screen)>;

  // Sets the world's picker (replacing any earlier one).
  static void Install(ScreenRay screenRay, ScreenToWorld2D screenToWorld2D);
  // The same pick, for callers that want it without a press.
  static GameObject* Pick(Vector2 screen, const ScreenRay& screenRay,
                          const ScreenToWorld2D& screenToWorld2D);
};

}  // namespace eng
