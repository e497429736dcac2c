// Leaves the start-up scene for the main menu a fixed time of real time after it starts.
// Stands in until the ad manager's start-up sequence takes this over.
#pragma once

#include "engine/core/Component.h"

#include <string>

class StartUpHandOver : public eng::Component {
 public:
  float Delay = 6;  // real seconds
  std::string SceneName = "MainMenu";

  void Start() override;
};
