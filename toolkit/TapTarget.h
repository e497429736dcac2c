// Makes a tappable world object that is no control of its own (a tic-tac-toe cell) a control
// for the keys and pads: Press hands the object's components the pointer press and release a
// tap on it gives, so the object's own tap handling runs unchanged. It binds no operation; it
// is interactable while it is active and enabled, its 2D collider is enabled (a tap could hit
// it) and the game is not paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Controls.h"

#include <optional>
#include <vector>

class TapTarget : public eng::Component, public eng::Control {
 public:
  const std::vector<eng::OpBinding>& bindings() const override;
  bool interactable() const override;
  std::optional<eng::Vector2> ScreenCenter() const override;
  void Press() override;
};
