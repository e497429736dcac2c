// Starts the logo intro on the first main-menu visit of a run. Later visits skip it: the
// "MainMenu" group is put in its place at once and the logo stays out of sight.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LogoIntro : public eng::Component {
 public:
  // Whether this run has played the intro (reset with the run's state).
  static bool played;

  eng::Ref<eng::GameObject> logo;  // the object with the Logo component

  void Start() override;
};
