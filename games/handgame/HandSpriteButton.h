// A tappable world sprite: a plain sprite with a 2D box collider fires its bound operations on
// the press (not the release), like the game's other sprite buttons. It reacts only while it and
// its collider are enabled and the game is not paused. While held the sprite darkens; the
// release anywhere lightens it again. Alpha is left alone, so a button may fade in or out.
// A press is traced as {"kind":"click","object":name,"op":first bound operation}.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Controls.h"

#include <vector>

class HandSpriteButton : public eng::Component, public eng::Control {
 public:
  std::vector<eng::OpBinding> ClickEvent;  // editor-set
  bool IsNotColorChangeAble = false;

  // Fires as a press would (trace, bindings); nothing while it cannot be pressed.
  void Click();

  const std::vector<eng::OpBinding>& bindings() const override { return ClickEvent; }
  // Enabled, on an active object, with an enabled box collider, and the game not paused.
  bool interactable() const override;
  std::optional<eng::Vector2> ScreenCenter() const override;
  void Press() override { Click(); }

  void OnPointerDown() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Tint(float shade);
};
