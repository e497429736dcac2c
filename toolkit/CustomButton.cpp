/*
 * Turns mouse presses on a 2D box collider into calls of the bound click operations. Update tests
 * the pointer in world space and passes a hit to Fire, while Press reaches the same Fire from code
 * once interactable agrees. Both need an enabled box and a game that is not paused. CallAction
 * switches the collider off and OnEnable switches it on again.
 */
#include "toolkit/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/ExtensionMethod.h"
#include "toolkit/PreAction.h"

namespace {
const eng::Color kPressed{0.5f, 0.5f, 0.5f, 1};
}

void CustomButton::Awake() { Spr = GetComponent<eng::SpriteRenderer>(); }

void CustomButton::OnEnable() {
  if (!IsNotColorChangeAble) Paint(eng::Color::white());
  if (eng::Collider2D* c = ExtensionMethod::Get2DCollider(gameObject())) c->setEnabled(true);
}

void CustomButton::Update() {
  if (eng::Input::GetMouseButtonDown(0) && !PreAction::GameIsPause()) {
    eng::Camera* cam = eng::Camera::main();
    auto* box = GetComponent<eng::BoxCollider2D>();
    // A disabled collider has no extent to touch: after CallAction the button stays quiet.
    if (cam && box && box->enabled()) {
      eng::Vector3 p = cam->ScreenToWorldPoint(
          {eng::Input::mousePosition().x, eng::Input::mousePosition().y, 0});
      // The point is put at z 0, so the depth of the camera plays no part in the test.
      if (eng::Contains(box->bounds(), {p.x, p.y, 0})) {
        if (!IsNotColorChangeAble) Paint(kPressed);
        Fire();
      }
    }
  }
  // The release is not tested against the box, so the tint also comes off when the pointer has
  // slid away from the button.
  if (eng::Input::GetMouseButtonUp(0) && !PreAction::GameIsPause() && !IsNotColorChangeAble)
    Paint(eng::Color::white());
}

void CustomButton::Fire() {
  eng::Trace::Emit("click",
                   {{"object", name()}, {"op", ClickEvent.empty() ? "" : ClickEvent.front().op}});
  auto calls = ClickEvent;  // a call may change the scene or this button
  for (auto& b : calls) b.Invoke();
}

void CustomButton::Press() {
  if (interactable()) Fire();
}

void CustomButton::CallAction() {
  // The collider goes off before the action runs, so an action that enables it again has the last
  // word.
  if (eng::Collider2D* c = ExtensionMethod::Get2DCollider(gameObject())) c->setEnabled(false);
  if (action) action();
}

bool CustomButton::interactable() const {
  if (!isActiveAndEnabled() || PreAction::GameIsPause()) return false;
  auto* box = GetComponent<eng::BoxCollider2D>();
  return box && box->enabled();
}

std::optional<eng::Vector2> CustomButton::ScreenCenter() const {
  // Only a hidden object has no position here; a button that is merely switched off or paused is
  // still located.
  if (!gameObject()->activeInHierarchy()) return std::nullopt;
  return eng::ScreenLocator::Locate(gameObject());
}

const eng::OpTable* CustomButton::Ops() const {
  static eng::OpTable t = eng::OpTable().Add("CallAction", &CustomButton::CallAction);
  return &t;
}

void CustomButton::Paint(eng::Color c) {
  if (eng::SpriteRenderer* s = Spr.get()) s->setColor(c);
}
