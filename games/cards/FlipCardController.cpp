/*
 * Runs a memory game as a chain of coroutines and tween callbacks, with stopController as the gate
 * that refuses input while cards move. Start prepares and shuffles the level's cards, and
 * MoveCardEffectStart deals them and opens the gate. A tap then goes from Update through CastRay
 * to FlipCard, which closes the gate; the end of the turn calls CheckCardMatchOrNot, which reopens
 * it or leaves that to TurnBack. A completed board only sets isWin, and the next Update runs Win
 * once.
 */
#include "games/cards/FlipCardController.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "games/cards/Card.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "shell/UIController.h"
#include "toolkit/ObjectPooler.h"
#include "toolkit/PreAction.h"
#include "toolkit/UI_Scale.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// The card scene's sound numbers.
constexpr int kTurnSound = 3;
constexpr int kTurnPopSound = 6;
constexpr int kMismatchSound = 8;
constexpr int kWinSound = 9;
constexpr int kMatchSound = 11;
// Only the first six faces are dealt.
constexpr size_t kFacesDealt = 6;

// The event name goes in first and the ordered JSON keeps insertion order, so it leads each
// record.
void CardNote(const char* event, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
  nlohmann::ordered_json record = {{"event", event}};
  record.update(fields);
  eng::Trace::Emit("cards", std::move(record));
}

// Positions to a thousandth of a unit, so the trace reads 1.95 and not 1.9500000476837158.
double Round(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }
nlohmann::ordered_json Xyz(eng::Vector3 v) { return {Round(v.x), Round(v.y), Round(v.z)}; }

std::string NameOf(const eng::GameObject* o) { return o ? o->name : ""; }

Card* CardOf(const eng::Ref<eng::GameObject>& o) { return o ? o->GetComponent<Card>() : nullptr; }

// The idle pulse and the collider of a card go off while it is up and on again when it is down.
void SetTappable(Card* card, bool on) {
  if (!card) return;
  if (auto* pulse = card->GetComponent<UI_Scale>()) pulse->setEnabled(on);
  if (auto* collider = card->GetComponent<eng::Collider>()) collider->setEnabled(on);
}

void LightTap() { PreVibration::VibrationType(1, false); }

}  // namespace

void FlipCardController::Start() {
  // A stored level that is not one of ours (a damaged or edited preferences file) plays level 1
  // and is put right, so the next win goes on to level 2.
  if (!eng::PlayerPrefs::HasKey(kLevelKey)) eng::PlayerPrefs::SetInt(kLevelKey, 1);
  levelNumber = eng::PlayerPrefs::GetInt(kLevelKey);
  _once = false;
  // The stored number must fit both limits: with three prepared levels, a stored 4 falls back to
  // level 1.
  const int playable = std::min<int>(kLastLevel, static_cast<int>(levels.size()));
  if (levelNumber < 1 || levelNumber > playable) {
    eng::Debug::LogWarning("FlipLevel " + std::to_string(levelNumber) +
                           " is not a level of this board; playing level 1");
    levelNumber = 1;
    eng::PlayerPrefs::SetInt(kLevelKey, 1);
  }
  if (levels.empty()) {
    eng::Debug::LogError("FlipCardController has no levels");
    return;
  }

  Levels& level = levels[static_cast<size_t>(levelNumber - 1)];
  cards = level.cards;
  // Capped at the cards really listed, since CheckWin counts up to this number.
  totalNumberOfCards = std::min<int>(level.totalNumberOfCards, static_cast<int>(cards.size()));
  if (level.levelObject) level.levelObject->SetActive(true);
  CardNote("level", {{"level", levelNumber}, {"cards", totalNumberOfCards}});

  const std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelStarted(scene); });
  stopController = true;

  // The order matters. GetCardMaterial records the homes and finds the face renderers, SetCards
  // paints those renderers, and the shuffle exchanges the recorded homes. The deal comes last
  // because it flies each card to the home it has by then.
  GetCardMaterial();
  SetCards();
  SwapingCardPostion();
  TraceHomes("deal");
  StartCoroutine(MoveCardEffectStart());
}

void FlipCardController::Update() {
  // Not while the cards move on their own (the deal, a turn, the fly-off): a card in flight
  // would land on a place that the reshuffle gave to another card.
  if (eng::Input::GetKeyDown(eng::KeyCode::S) && !stopController && !isWin) {
    SwapingCardPostion();
    TraceHomes("shuffle");
  }
  if (eng::Input::GetMouseButtonDown(0) && !stopController && !GameManagers::Pause) CastRay();
  // isWin stays true after the last match, so _once keeps Win from storing another level on every
  // later frame.
  if (isWin && !_once) {
    Win();
    _once = true;
  }
}

void FlipCardController::GetCardMaterial() {
  for (auto& card : cards)
    if (card) card->GetMaterial();
}

void FlipCardController::SetCards() {
  const size_t faces = std::min(kFacesDealt, cardTypes.size());
  if (faces == 0) {
    eng::Debug::LogError("FlipCardController has no card faces");
    return;
  }
  // Neighbours in the list share a face: cards 0 and 1 get face 0, cards 2 and 3 face 1. With six
  // faces, cards 12 and 13 wrap round to face 0, so four cards then carry that tag and any two of
  // them match.
  for (size_t k = 0; k < cards.size(); ++k)
    if (cards[k]) cards[k]->SetMaterial(cardTypes[(k / 2) % faces]);
}

void FlipCardController::SwapingCardPostion() {
  const int n = static_cast<int>(cards.size());
  for (int i = 0; i < n; ++i) {
    const int j = eng::Random::Range(0, n);
    Card* a = cards[static_cast<size_t>(i)].get();
    Card* b = cards[static_cast<size_t>(j)].get();
    if (!a || !b || a == b) continue;
    eng::Transform* ta = a->transform();
    eng::Transform* tb = b->transform();
    // Both the current position and the recorded home change hands. Before the deal every card
    // waits at the same off-board x, so this swap gives it the y and z of its new home and it
    // flies in along its own row.
    const eng::Vector3 place = ta->localPosition();
    ta->setLocalPosition(tb->localPosition());
    tb->setLocalPosition(place);
    std::swap(a->orginalPsotion, b->orginalPsotion);
  }
}

void FlipCardController::CastRay() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const eng::Vector2 p = eng::Input::mousePosition();
  const eng::Vector3 from = cam->ScreenToWorldPoint({p.x, p.y, 0});
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(from, transform()->forward(), hit, eng::Physics::kInfinity,
                             cardLayer) ||
      !hit.collider)
    return;
  // The buzz and the tap particles answer any collider hit on the card layer; FlipCard is what
  // checks for a Card and ignores other objects.
  eng::GameObject* hitCard = hit.collider->gameObject();
  LightTap();
  if (particleTap) {
    const eng::Vector3 at = hitCard->transform()->position();
    eng::Transform* pt = particleTap->transform();
    // Placed one unit above the card in y, while the particle system keeps its own z.
    pt->setPosition({at.x, at.y + 1, pt->position().z});
    particleTap->Play();
  }
  StartCoroutine(FlipCard(hitCard));
}

eng::Routine FlipCardController::FlipCard(eng::GameObject* InteryCard) {
  Card* card = InteryCard ? InteryCard->GetComponent<Card>() : nullptr;
  if (!card) co_return;
  PreSounds::Play(kTurnSound);
  PreSounds::Play(kTurnPopSound);
  LightTap();

  // With its collider off, a card that is up cannot be hit again, so it can never become its own
  // partner as secondCard. Matched cards stay this way for the rest of the level.
  SetTappable(card, false);
  // The pulse may have been stopped part-way, so the card is eased back to the scale recorded at
  // set-up.
  eng::Tween::Scale(card->transform(), card->orginalScale, kDealFlight);
  if (!firstCard)
    firstCard = InteryCard;
  else
    secondCard = InteryCard;
  // Set as the turn begins, not when it ends; CheckWin reads this flag.
  card->isCardFlip = true;
  stopController = true;
  CardNote("flip", {{"card", InteryCard->name}, {"tag", card->cardTag}});

  eng::Ref<FlipCardController> self(this);
  eng::Tween::Rotate(card->transform(), {0, flipAngleNew, 0}, flipCardTime).OnComplete([self] {
    if (self) self->CheckCardMatchOrNot();
  });
  co_return;
}

// Runs at the end of each turn. After the first card of an attempt secondCard is still empty, so
// it only lets the player tap again; after the second it compares the tags.
void FlipCardController::CheckCardMatchOrNot() {
  if (!secondCard) {
    stopController = false;
    return;
  }
  Card* first = CardOf(firstCard);
  Card* second = CardOf(secondCard);
  PreVibration::VibrationType(2, false);
  const nlohmann::ordered_json pair = {NameOf(firstCard.get()), NameOf(secondCard.get())};
  if (first && second && first->cardTag == second->cardTag) {
    eng::Debug::Log("Card Match");
    PreSounds::Play(kMatchSound);
    CardNote("match", {{"cards", pair}, {"tag", first->cardTag}});
    stopController = false;
    firstCard = nullptr;
    secondCard = nullptr;
    // Matched cards keep isCardFlip set, and that is all CheckWin needs to count them.
    isWin = CheckWin();
    return;
  }
  PreAction::ShakeCameraPostion(0.3f, 0.1f, false);
  eng::Debug::Log("Card Not Match");
  PreSounds::Play(kMismatchSound);
  CardNote("mismatch", {{"cards", pair}});
  // The gate stays closed and both card refs stay set until TurnBack has finished, so no third
  // card can join the attempt.
  StartCoroutine(TurnBack(first, second));
}

// The cards are held as refs and tested again after the pause and in each callback, because either
// may be gone by then. With the default turn time, taps return about 0.3 + 0.3 = 0.6 s after the
// second card has turned up.
eng::Routine FlipCardController::TurnBack(eng::Ref<Card> first, eng::Ref<Card> second) {
  co_await eng::WaitForSeconds{kMismatchPause};
  const eng::Vector3 down{0, flipAngleNormal, 0};
  if (first)
    eng::Tween::Rotate(first->transform(), down, flipCardTime).OnComplete([first] {
      if (!first) return;
      first->isCardFlip = false;
      SetTappable(first.get(), true);
    });
  eng::Ref<FlipCardController> self(this);
  // Ends the attempt for both cards: they turn for the same time, so the second card's callback
  // alone reopens the gate.
  auto secondDown = [self, first, second] {
    if (Card* c = second.get()) {
      c->isCardFlip = false;
      SetTappable(c, true);
    }
    if (!self) return;
    self->stopController = false;
    self->firstCard = nullptr;
    self->secondCard = nullptr;
    CardNote(
        "turnback",
        {{"cards",
          {first ? first->gameObject()->name : "", second ? second->gameObject()->name : ""}}});
  };
  // Without a second card there is no tween to wait for, so the callback is called directly;
  // otherwise the gate would stay closed.
  if (second)
    eng::Tween::Rotate(second->transform(), down, flipCardTime).OnComplete(secondDown);
  else
    secondDown();
}

bool FlipCardController::CheckWin() {
  const size_t n = std::min(cards.size(), static_cast<size_t>(std::max(totalNumberOfCards, 0)));
  // An empty slot counts as a card that is not up.
  for (size_t i = 0; i < n; ++i)
    if (!cards[i] || !cards[i]->isCardFlip) return false;
  return true;
}

eng::Routine FlipCardController::MoveCardEffect() {
  for (size_t i = 0; i < cards.size(); ++i) {
    if (cards[i]) eng::Tween::LocalMoveX(cards[i]->transform(), kFlyOffX, kFlyOffFlight);
    // No wait after the last card. Twelve cards leave over about 11 x 0.15 = 1.65 s, and the last
    // lands 0.2 s later.
    if (i + 1 < cards.size()) co_await eng::WaitForSeconds{kFlyOffGap};
  }
}

eng::Routine FlipCardController::MoveCardEffectStart() {
  // Twelve cards take about 11 x 0.1 + 0.15 = 1.25 s before the gate opens. An empty slot still
  // uses up its gap.
  for (size_t i = 0; i < cards.size(); ++i) {
    if (Card* card = cards[i].get()) {
      eng::Ref<FlipCardController> self(this);
      eng::Tween::LocalMove(card->transform(), card->orginalPsotion, kDealFlight)
          .SetEase(eng::Ease::OutElastic)
          .OnComplete([self] {
            if (!self) return;
            if (ObjectPooler* pool = ObjectPooler::Instance())
              pool->SpawnFromPool("ShufleSound", self->transform()->position(),
                                  eng::Quaternion::identity());
            LightTap();
          });
    }
    // The next card leaves 0.1 s later; after the last one, taps wait until it has landed (a
    // tap on a card still in flight would stop it where it is).
    co_await eng::WaitForSeconds{i + 1 < cards.size() ? kDealGap : kDealFlight};
  }
  stopController = false;
  CardNote("dealt", {{"cards", static_cast<int>(cards.size())}});
}

void FlipCardController::Win() {
  StartCoroutine(MoveCardEffect());
  if (particleWin) particleWin->Play();
  const int stored = eng::PlayerPrefs::GetInt(kLevelKey);
  // Level 2 leads to 3, and the last level wraps round to 1. levelNumber keeps the level just
  // played, so the trace can show both.
  const int next = stored >= kLastLevel ? 1 : stored + 1;
  eng::PlayerPrefs::SetInt(kLevelKey, next);
  const std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
  eng::Debug::Log("Win");
  PreSounds::Play(kWinSound);
  CardNote("win", {{"level", levelNumber}, {"next", next}});
  if (UIController* hub = UIController::instace.get())
    hub->DelayOpen(
        [] {
          // Looked up again when the delay ends, since the hub found at the win may be gone by
          // then.
          if (UIController* h = UIController::instace.get()) h->Open_LevelComplete();
        },
        kPopupDelay);
  else
    eng::Debug::LogWarning("FlipCardController: no UIController for the level-complete popup");
}

// Writes homes, not current positions: at the deal the cards are still waiting off the board.
void FlipCardController::TraceHomes(const char* event) {
  for (auto& card : cards)
    if (card)
      CardNote(event, {{"card", card->gameObject()->name},
                       {"tag", card->cardTag},
                       {"home", Xyz(card->orginalPsotion)}});
}
