#include "toolkit/TapTarget.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "toolkit/PreAction.h"

const std::vector<eng::OpBinding>& TapTarget::bindings() const {
  static const std::vector<eng::OpBinding> none;
  return none;
}

bool TapTarget::interactable() const {
  if (!alive() || !enabled() || !gameObject()->activeInHierarchy() || PreAction::GameIsPause())
    return false;
  auto* collider = GetComponent<eng::Collider2D>();
  return collider && collider->InWorld();
}

std::optional<eng::Vector2> TapTarget::ScreenCenter() const {
  return eng::ScreenLocator::Locate(gameObject());
}

void TapTarget::Press() {
  if (!interactable()) return;
  // A tap's press, then its release, to every other enabled component, as the world's pointer
  // routing sends them; the list is taken first, since a press may add or remove components.
  std::vector<eng::Component*> parts;
  for (eng::Component* c : gameObject()->AllComponents())
    if (c != this && c->enabled()) parts.push_back(c);
  for (eng::Component* c : parts)
    if (c->alive()) c->OnPointerDown();
  for (eng::Component* c : parts)
    if (c->alive()) c->OnPointerUp();
}
