// The paper toss (build index 11): holding a finger on the room charges a throw and the charge
// bar fills; letting go throws a crumpled paper ball from the throw point towards the spot
// under the finger, as hard as the charge. Each level gives a number of balls and a number to
// land in the bin; reaching it wins, running out of balls loses. Four levels, stored in
// "ThrowPaperLevel", the next one after every win (level 4 leads back to level 1).
//
// A level is decided once, and only when it is certain: a win as soon as enough balls have
// landed, a loss only when the balls are used up and none of them is still flying (a ball is
// settled once it has landed, come to rest, left the room or flown for maxFlightTime), so the
// last ball can still win the level it was thrown in.
//
// Balls come from the object pool under "Papers"; a ball taken from it starts fresh (gravity
// on, collider on, standing still), however it was left by the throw that used it before.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "toolkit/Singleton.h"

#include <string>
#include <vector>

class PaperController : public Singleton<PaperController> {
 public:
  struct Levels {
    int totalPaperTarget = 1;   // balls to land
    int totalPaperChances = 1;  // balls available
  };

  // Editor-set: level n is entry n - 1.
  std::vector<Levels> levels;
  int levelNumber = 1;
  int totalPaperTarget = 0;
  int totalPaperChance = 0;  // balls left
  int counterPaper = 0;      // balls landed in the bin
  float throwForce = 0;      // the current charge
  float maxThrowForce = 10;
  float throwForceIncrementSpeed = 6;  // charge per second of holding
  eng::Ref<eng::Slider> throwBar;
  int layerMask = 0;  // surfaces that can be aimed at
  eng::Ref<eng::Transform> trowPoint;
  eng::Ref<eng::ParticleSystem> particlesWin;
  eng::Ref<eng::Text> txPapersTarget, txPapersChances;
  bool stopController = false;  // input refused once the level has ended
  bool _once = false;           // the loss has run
  bool _once2 = false;          // the win has run

  // Editor-set: where a ball still counts as in the room, and how long a throw may fly before
  // it counts as over.
  eng::Bounds roomBounds{{-100, -100, -100}, {100, 100, 100}};
  float maxFlightTime = 4;
  // Editor-set, optional: the "hold and let go" hint, hidden once the first ball is thrown,
  // and the ball waiting at the throw point, shown while balls are left; it swells a little
  // with the charge.
  eng::Ref<eng::GameObject> holdHint;
  eng::Ref<eng::GameObject> readyPaper;

  static constexpr float kMinThrowForce = 2;
  static constexpr float kAimDistance = 100;
  static constexpr const char* kLevelKey = "ThrowPaperLevel";

  void Start() override;
  void Update() override;

  // Thrown balls that have not settled yet.
  int BallsInFlight() const { return static_cast<int>(flights_.size()); }

 private:
  struct Flight {
    eng::Ref<eng::GameObject> ball;
    float thrownAt = 0;
  };

  void DecideEnd();
  void ShowReadyPaper();
  void Release();
  void Throw(eng::Vector3 aim, const std::string& aimedAt);
  void SettleFlights();
  // Why a ball in flight counts as settled, or nullptr while it is still flying.
  const char* SettledBecause(const Flight& f) const;
  static void StartFresh(eng::GameObject* ball);

  std::vector<Flight> flights_;
  // The current press began on the room, not on a button or a popup.
  bool pressOnRoom_ = false;
};
