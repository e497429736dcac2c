/*
 * Records where a card belongs, moves it to the start of the deal and paints its face. GetMaterial
 * must run before SetMaterial, which paints the renderer that GetMaterial found.
 */
#include "games/cards/Card.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

void Card::GetMaterial() {
  eng::Transform* t = transform();
  orginalScale = t->localScale();
  // Home is read before the card is moved off the board; a second call before the deal would
  // record the off-board x as home.
  orginalPsotion = t->localPosition();
  t->setLocalPosition({kDealFromX, orginalPsotion.y, orginalPsotion.z});
  isCardFlip = false;

  eng::Transform* body = t->GetChild(0);
  eng::Transform* face = body ? body->GetChild(0) : nullptr;
  cardFrontMesh = face ? face->GetComponent<eng::MeshRenderer>() : nullptr;
  if (!cardFrontMesh) {
    eng::Debug::LogError("Card " + gameObject()->name + " has no face renderer");
    cardFrontMaterial = nullptr;
    return;
  }
  const auto& materials = cardFrontMesh->materials();
  cardFrontMaterial = materials.empty() ? nullptr : materials.front();
}

void Card::SetMaterial(const FlipCardController::CardType& cardType) {
  cardTag = cardType.tagName;
  if (!cardFrontMesh) return;
  // Works on a copy so that only the first slot changes and further materials stay.
  std::vector<std::shared_ptr<eng::Material>> materials = cardFrontMesh->materials();
  if (materials.empty())
    materials.push_back(cardType.cardMaterial);
  else
    materials.front() = cardType.cardMaterial;
  cardFrontMesh->sharedMaterials = materials;
  cardFrontMaterial = cardType.cardMaterial;
}
