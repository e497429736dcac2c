// The card match: a memory game of face-down 3D cards over four levels. The controller deals the
// level's cards from the left, reads taps itself (a ray from the finger along its own forward
// against the card layer), turns two cards at a time, keeps pairs up and turns the others back,
// and at the win flies the cards off, stores the next level and opens the hub's level-complete
// popup. One per card scene, reached through FlipCardController::Instance().
//
// Every step goes to the trace as {"kind":"cards","event":...}: "level" (the level played),
// "deal" and "shuffle" (one record per card: its name, tag and home position), "dealt" (taps are
// taken from here on), "flip", "match", "mismatch", "turnback" (the two cards are down again and
// taps are taken) and "win".
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/Singleton.h"

#include <memory>
#include <string>
#include <vector>

class Card;

class FlipCardController : public Singleton<FlipCardController> {
 public:
  // One face of the cards.
  struct CardType {
    std::string tagName;
    std::shared_ptr<eng::Material> cardMaterial;
  };
  // One prepared layout of the board: the object holding its cards, and the cards in deal order.
  struct Levels {
    int totalNumberOfCards = 0;
    eng::Ref<eng::GameObject> levelObject;
    std::vector<eng::Ref<Card>> cards;
  };

  // Level n is entry n - 1.
  std::vector<Levels> levels;
  // The faces; the first six are dealt.
  std::vector<CardType> cardTypes;
  // Layers of the card colliders.
  int cardLayer = 0;
  // Y angles (degrees) of a face-down and a face-up card, and the seconds of a turn.
  float flipAngleNormal = 0;
  float flipAngleNew = 180;
  float flipCardTime = 0.3f;
  eng::Ref<eng::ParticleSystem> particleWin;
  eng::Ref<eng::ParticleSystem> particleTap;

  int levelNumber = 0;
  int totalNumberOfCards = 0;
  std::vector<eng::Ref<Card>> cards;
  // Taps are refused: during the deal, every turn, and the pause and turn-back after a mismatch.
  bool stopController = true;
  // The cards turned up in this attempt; empty between attempts.
  eng::Ref<eng::GameObject> firstCard, secondCard;
  bool isWin = false;
  bool _once = false;

  void Start() override;
  // Key S reshuffles the places (not while cards move); a press turns the card under it.
  void Update() override;

  void GetCardMaterial();
  void SetCards();
  // One pass of swaps with a random partner over the whole list: faces stay with their cards,
  // the places move.
  void SwapingCardPostion();
  void CastRay();
  eng::Routine FlipCard(eng::GameObject* InteryCard);
  void CheckCardMatchOrNot();
  bool CheckWin();
  eng::Routine MoveCardEffect();
  eng::Routine MoveCardEffectStart();

  // Seconds between two cards of the deal and of the fly-off, and of one card's flight.
  static constexpr float kDealGap = 0.1f;
  static constexpr float kDealFlight = 0.15f;
  static constexpr float kFlyOffGap = 0.15f;
  static constexpr float kFlyOffFlight = 0.2f;
  // Where the cards fly to at the win: off the board at the right.
  static constexpr float kFlyOffX = 17.64f;
  // How long two different cards stay up after the second one has turned.
  static constexpr float kMismatchPause = 0.3f;
  // The level-complete popup opens this long after the win.
  static constexpr float kPopupDelay = 1;
  // The stored level to play, 1 to 4.
  static constexpr const char* kLevelKey = "FlipLevel";
  static constexpr int kLastLevel = 4;

 private:
  // The sequence of the win: fly-off, confetti, next level stored, analytics, sound, popup.
  void Win();
  // The two different cards turn face down again; taps are taken once both are down.
  eng::Routine TurnBack(eng::Ref<Card> first, eng::Ref<Card> second);
  void TraceHomes(const char* event);
};
