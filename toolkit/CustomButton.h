// A sprite button that reacts to the press, not the release: when the pointer goes down inside
// its enabled box collider (as the main camera sees it) the sprite darkens to grey and
// ClickEvent fires; any release lightens it to white again. Nothing reacts while the game is
// paused, and with IsNotColorChangeAble the colour is never touched. Enabling it whitens the
// sprite and enables its 2D collider; CallAction disables the collider (so it cannot fire twice)
// and then runs `action`. A firing is traced as {"kind":"click","object":...,"op":...}.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Controls.h"

#include <functional>
#include <vector>

namespace eng {
class SpriteRenderer;
}

class CustomButton : public eng::Component, public eng::Control {
 public:
  std::vector<eng::OpBinding> ClickEvent;  // editor-set
  bool IsNotColorChangeAble = false;       // editor-set
  eng::Ref<eng::SpriteRenderer> Spr;
  std::function<void()> action;

  void CallAction();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  const eng::OpTable* Ops() const override;

  const std::vector<eng::OpBinding>& bindings() const override { return ClickEvent; }
  // On an active object, enabled, with an enabled box collider, and the game not paused.
  bool interactable() const override;
  std::optional<eng::Vector2> ScreenCenter() const override;
  void Press() override;

 private:
  void Paint(eng::Color c);
  void Fire();
};
