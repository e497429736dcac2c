// A UI button. A click fires when the pointer is pressed and released on the button (the
// release must still be over it, the button topmost there) while it is interactable; the
// click is traced as {"kind":"click","object":name,"op":first bound operation or ""}, then the
// bound operations run in order, then the listeners. While held the button squashes to
// pressedScale and its target graphic takes pressedTint; a non-interactable button shows
// disabledTint and ignores presses (it still keeps them from reaching what lies behind).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Controls.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class Button : public Component, public Control {
 public:
  std::vector<OpBinding> onClick;
  // The image that shows the button's state; the Image on the same object when not set.
  Ref<Image> targetGraphic;
  Color normalTint = Color::white();
  Color pressedTint{0.82f, 0.82f, 0.82f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 1};
  float pressedScale = 0.95f;

  void AddListener(std::function<void()> listener);
  void RemoveAllListeners() { listeners_.clear(); }

  bool interactable() const override { return interactable_; }
  void setInteractable(bool on);
  // The own flag and every canvas group above.
  bool IsInteractable() const;

  // Swaps the target graphic's picture (on/off toggles, locks).
  void SetSprite(std::shared_ptr<Texture> sprite);
  std::shared_ptr<Texture> sprite() const;

  // Runs a click as a tap would (trace, bindings, listeners); nothing when not interactable.
  void Click();
  bool isPressed() const { return held_ && over_; }

  const std::vector<OpBinding>& bindings() const override { return onClick; }
  std::optional<Vector2> ScreenCenter() const override;
  void Press() override { Click(); }
  bool TakesPointer() const override { return true; }

  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;
  void OnDisable() override;
  void LateUpdate() override { ApplyLook(); }

 private:
  Image* graphic() const;
  bool PointerOverMe() const;
  void ApplyLook();

  std::vector<std::function<void()>> listeners_;
  bool interactable_ = true;
  bool held_ = false;
  bool over_ = false;
};

}  // namespace eng
