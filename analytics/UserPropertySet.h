// Runs the once-per-run set-up of the shared random-number records when its scene object
// starts; entering the scene again does nothing.
#pragma once

#include "engine/core/Component.h"

#include <functional>

class UserPropertySet : public eng::Component {
 public:
  // The once-per-run guard (tests clear it to simulate a new run).
  static bool AticeOnce;
  // What the set-up runs: PreAction::SetElementsOfRandomBunbers (tests put a counter here).
  // Left empty, the guard still flips and a warning says nothing was wired.
  static std::function<void()> SetElementsOfRandomBunbers;

  void Start() override;
};
