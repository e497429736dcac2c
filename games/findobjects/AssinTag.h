// Marks a findable object of the hidden-object picture with its kind. An object on the pick
// layer without one is a decoy: tapping it costs a try.
#pragma once

#include "engine/core/Component.h"

#include <string>

class AssinTag : public eng::Component {
 public:
  // The object's kind; equal to the itemName of an item-bar entry ("Duck").
  std::string tagIs;
};
