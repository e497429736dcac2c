// One memory card on the board: its face (which picture it shows, and so which cards it pairs
// with), its home place on the board and whether it is turned up. The controller turns and moves
// it; the card only remembers and repaints itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "games/cards/FlipCardController.h"

#include <memory>
#include <string>

class Card : public eng::Component {
 public:
  // The face: the renderer on the first child of the card's first child.
  eng::Ref<eng::MeshRenderer> cardFrontMesh;
  // The face's first material as found at set-up.
  std::shared_ptr<eng::Material> cardFrontMaterial;
  // Face up, or turning up.
  bool isCardFlip = false;
  // The face's kind; two cards match when their tags are equal.
  std::string cardTag;
  eng::Vector3 orginalScale{1, 1, 1};
  // The home place (local); the shuffle exchanges it between cards.
  eng::Vector3 orginalPsotion;

  // Remembers scale and home, puts the card at the start of the deal (off the board at the
  // left), face down, and finds its face renderer.
  void GetMaterial();
  // Gives the card the face of `cardType`: its tag, and its material on the face renderer.
  void SetMaterial(const FlipCardController::CardType& cardType);

  // Where the deal starts: this far to the left, off the board.
  static constexpr float kDealFromX = -18;
};
