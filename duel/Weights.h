// One animator layer whose weight the fighter eases towards a target every frame.
#pragma once

#include <string>

struct Weights {
  std::string name;  // label for the editor
  int layer = 0;     // animator layer index
  // Weight change per second of scaled time, both up and down.
  float increaseSpeed = 1;
  // Target weight; the fighter's state operations set it to 0 or 1.
  float newWeightValue = 0;
  // Weight applied to the layer now.
  float currentWeightValue = 0;
};
