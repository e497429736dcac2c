// A background that slides left at scrollSpeed units per second of game time and jumps back to
// where it started after every tileSizeZ units, so two tiles side by side scroll for ever.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Done_BGScroller : public eng::Component {
 public:
  float scrollSpeed = 0;  // editor-set
  float tileSizeZ = 0;    // editor-set
  eng::Vector3 startPosition;

  void Start() override;
  void Update() override;
};
