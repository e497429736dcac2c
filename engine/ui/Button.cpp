/*
 * Turns pointer events into clicks and keeps the tint and squash in step with the state.
 * OnPointerDown sets held_ and over_, OnPointerDrag refreshes over_, and OnPointerUp clears both
 * before deciding whether to call Click.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Trace.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace eng {

void Button::AddListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Button::setInteractable(bool on) {
  interactable_ = on;
  // Drops a press in progress, so switching back on before the release does not let that release
  // click.
  if (!on) held_ = over_ = false;
  ApplyLook();
}

bool Button::IsInteractable() const {
  return interactable_ && gameObject() && CanvasGroup::InteractableOf(gameObject());
}

Image* Button::graphic() const {
  if (Image* g = targetGraphic.get()) return g;
  return GetComponent<Image>();
}

void Button::SetSprite(std::shared_ptr<Texture> sprite) {
  if (Image* g = graphic()) g->sprite = std::move(sprite);
}

std::shared_ptr<Texture> Button::sprite() const {
  Image* g = graphic();
  return g ? g->sprite : nullptr;
}

void Button::Click() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  Trace::Emit("click", {{"object", name()}, {"op", onClick.empty() ? "" : onClick.front().op}});
  // Copies: a call may rebind or destroy this button.
  auto bindings = onClick;
  // A listener added or removed during the click counts from the next click.
  auto listeners = listeners_;
  for (auto& b : bindings) b.Invoke();
  for (auto& fn : listeners) fn();
}

std::optional<Vector2> Button::ScreenCenter() const {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt || !gameObject()->activeInHierarchy()) return std::nullopt;
  return rt->ScreenCenter();
}

bool Button::PointerOverMe() const {
  return UI::PointerTarget(Input::mousePosition()) == gameObject();
}

void Button::OnPointerDown() {
  if (!IsInteractable()) return;
  held_ = over_ = true;
  ApplyLook();
}

// With held_ cleared, isPressed() is false and ApplyLook puts pressScale back to 1. Testing
// against the squashed size could make a pointer near the edge flicker between over and not over.
void Button::OnPointerDrag() {
  if (!held_) return;
  held_ = false;  // hit-test at full size
  ApplyLook();
  held_ = true;
  over_ = PointerOverMe();
  ApplyLook();
}

void Button::OnPointerUp() {
  bool wasHeld = held_;
  held_ = over_ = false;
  // Restores full size before PointerOverMe tests the release point; wasHeld keeps the press that
  // was just cleared.
  ApplyLook();
  if (wasHeld && IsInteractable() && PointerOverMe()) Click();
}

void Button::OnDisable() {
  held_ = over_ = false;
  ApplyLook();
}

// LateUpdate runs this too, which picks up a canvas group above being switched off without a call
// to this button.
void Button::ApplyLook() {
  if (Image* g = graphic())
    g->stateTint = !IsInteractable() ? disabledTint : (isPressed() ? pressedTint : normalTint);
  if (auto* rt = dynamic_cast<RectTransform*>(transform()))
    rt->pressScale = isPressed() ? pressedScale : 1.0f;
}

}  // namespace eng
