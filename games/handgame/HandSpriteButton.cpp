/*
 * Turns a pointer press into the bound operations. The gate, interactable(), is checked in the
 * pointer handler so that a dead button does not darken, and again in Click(), which Press()
 * reaches without a pointer.
 */
#include "games/handgame/HandSpriteButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/GameManagers.h"

namespace {
constexpr float kPressedShade = 0.7f;
}

bool HandSpriteButton::interactable() const {
  if (!isActiveAndEnabled() || GameManagers::Pause) return false;
  auto* box = GetComponent<eng::BoxCollider2D>();
  return box && box->enabled();
}

std::optional<eng::Vector2> HandSpriteButton::ScreenCenter() const {
  if (!gameObject()->activeInHierarchy()) return std::nullopt;
  return eng::ScreenLocator::Locate(gameObject());
}

void HandSpriteButton::Click() {
  if (!interactable()) return;
  eng::Trace::Emit("click",
                   {{"object", name()}, {"op", ClickEvent.empty() ? "" : ClickEvent.front().op}});
  auto calls = ClickEvent;  // a call may change the scene or this button
  for (auto& b : calls) b.Invoke();
}

void HandSpriteButton::OnPointerDown() {
  if (!interactable()) return;
  // Darkened before the bindings run: one of them may disable this button, and OnDisable() must
  // then have the last word on the colour.
  if (!IsNotColorChangeAble) Tint(kPressedShade);
  Click();
}

void HandSpriteButton::Update() {
  if (eng::Input::GetMouseButtonUp(0) && !IsNotColorChangeAble) Tint(1);
}

void HandSpriteButton::OnDisable() {
  // A button disabled while held is lightened here, so it does not come back dark.
  if (!IsNotColorChangeAble) Tint(1);
}

void HandSpriteButton::Tint(float shade) {
  auto* s = GetComponent<eng::SpriteRenderer>();
  if (!s) return;
  eng::Color c = s->color();
  s->setColor({shade, shade, shade, c.a});
}
