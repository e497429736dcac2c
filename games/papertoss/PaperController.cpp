/*
 * Turns a press into a charge, the charge into an impulse on a pooled ball, and the landed count
 * into one result per level. Each update settles finished flights, decides the result and then
 * reads the pointer, so a release acts on a level that is still open. Release finds the aim by
 * raycast, Throw spends a ball and records a flight, and SettleFlights removes it. PaperScroe
 * raises counterPaper and switches the ball's collider off, and that disabled collider marks the
 * flight as landed here.
 */
#include "games/papertoss/PaperController.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOn.h"
#include "engine/ui/UI.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "shell/UIController.h"
#include "toolkit/ObjectPooler.h"
#include "toolkit/PreAction.h"

#include <algorithm>

namespace {

nlohmann::ordered_json Point(eng::Vector3 p) { return {p.x, p.y, p.z}; }

}  // namespace

// Copies the level's target and ball count into working fields; Throw counts the balls down there,
// so the level list itself stays unchanged.
void PaperController::Start() {
  std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelStarted(scene); });
  if (!eng::PlayerPrefs::HasKey(kLevelKey)) eng::PlayerPrefs::SetInt(kLevelKey, 1);
  // With four levels a stored 7 plays level 4 and a stored 0 plays level 1. Only the field is
  // clamped; the stored value stays as it was.
  levelNumber = eng::PlayerPrefs::GetInt(kLevelKey);
  // A stored level this scene does not have (a damaged or older file) plays the nearest one,
  // rather than reading past the list.
  if (!levels.empty()) levelNumber = std::clamp(levelNumber, 1, static_cast<int>(levels.size()));
  stopController = false;
  counterPaper = 0;
  if (!levels.empty()) {
    const Levels& level = levels[static_cast<size_t>(levelNumber - 1)];
    totalPaperChance = level.totalPaperChances;
    totalPaperTarget = level.totalPaperTarget;
  }
  throwForce = 0;
  if (throwBar) throwBar->SetValueWithoutNotify(0);
  eng::Trace::Emit("papertoss", {{"event", "start"},
                                 {"level", levelNumber},
                                 {"target", totalPaperTarget},
                                 {"chances", totalPaperChance}});
}

void PaperController::Update() {
  // Written anew on every update, because PaperScroe raises counterPaper directly and tells no
  // one.
  if (txPapersTarget)
    txPapersTarget->text = std::to_string(counterPaper) + "/" + std::to_string(totalPaperTarget);
  if (txPapersChances) txPapersChances->text = std::to_string(totalPaperChance);

  // Settling comes first: a ball that came to rest must leave flights_ before DecideEnd tests for
  // an empty list, or the loss would come an update later. Flights are still settled during a
  // pause, while the result waits for its end.
  SettleFlights();
  if (!GameManagers::Pause) DecideEnd();

  // A press counts for the room only when it began off the buttons and popups, so a press on
  // the settings button neither charges nor, once its popup has closed, throws.
  if (eng::Input::GetMouseButtonDown(0)) pressOnRoom_ = !eng::UI::IsPointerOverUI();
  if (stopController) {
    ShowReadyPaper();
    return;
  }

  if (eng::Input::GetMouseButton(0) && pressOnRoom_ && !GameManagers::Pause) {
    // With the defaults a full charge takes 10 / 6, about 1.7 seconds. The limit is tested before
    // the step, so the last step can pass it slightly: 9.95 + 6 * 0.016 gives 10.046.
    if (throwForce < maxThrowForce) throwForce += throwForceIncrementSpeed * eng::Time::deltaTime();
    if (throwBar) throwBar->SetValueWithoutNotify(throwForce);
  }
  // Called even while paused or after a press on a button, because it also clears the press flag
  // and the charge.
  if (eng::Input::GetMouseButtonUp(0)) Release();
  ShowReadyPaper();
}

// Runs on both ways out of Update, so the waiting ball also disappears on the update that ends the
// level.
void PaperController::ShowReadyPaper() {
  eng::GameObject* ready = readyPaper.get();
  if (!ready) return;
  bool show = !stopController && totalPaperChance > 0;
  if (ready->activeSelf() != show) ready->SetActive(show);
  // Half a charge gives 1 + 0.2 * 0.5 = 1.1. The floor of 1e-3 keeps the division valid when
  // maxThrowForce is 0.
  float swell = 1 + 0.2f * std::clamp(throwForce / std::max(maxThrowForce, 1e-3f), 0.0f, 1.0f);
  ready->transform()->setLocalScale({swell, swell, swell});
}

void PaperController::DecideEnd() {
  // One result per level: the win is checked first, so a last ball that lands for the target
  // wins; the loss waits until no ball is left in the air.
  if (_once || _once2) return;
  if (counterPaper >= totalPaperTarget) {
    eng::Debug::Log("Level Completed");
    // Start has made sure the key exists. A stored 2 becomes 3 and a stored 4 becomes 1;
    // levelNumber is left alone, so the trace below still names the level just won.
    int stored = eng::PlayerPrefs::GetInt(kLevelKey);
    int next = stored >= 4 ? 1 : stored + 1;
    eng::PlayerPrefs::SetInt(kLevelKey, next);
    std::string scene = eng::SceneManager::activeSceneName();
    ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
    if (particlesWin) particlesWin->Play();
    PreSounds::Play(9);
    // The callback looks the hub up again instead of keeping this pointer, since the hub may be
    // gone when the delay ends.
    if (UIController* hub = UIController::instace.get())
      hub->DelayOpen(
          [] {
            if (UIController* h = UIController::instace.get()) h->Open_LevelComplete();
          },
          1);
    stopController = true;
    _once2 = true;
    eng::Trace::Emit("papertoss", {{"event", "result"},
                                   {"result", "won"},
                                   {"level", levelNumber},
                                   {"landed", counterPaper},
                                   {"next", next}});
  } else if (totalPaperChance <= 0 && flights_.empty()) {
    eng::Debug::Log("Level Failed");
    if (UIController* hub = UIController::instace.get())
      hub->DelayOpen(
          [] {
            if (UIController* h = UIController::instace.get()) h->Open_LevelFailed();
          },
          0.5f);
    std::string scene = eng::SceneManager::activeSceneName();
    ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelFailed(scene); });
    // stopController closes the input path in Update, while _once keeps DecideEnd from reporting
    // again on the next update.
    stopController = true;
    _once = true;
    eng::Trace::Emit("papertoss", {{"event", "result"},
                                   {"result", "lost"},
                                   {"level", levelNumber},
                                   {"landed", counterPaper}});
  }
}

// Throws only when the press began on the room, the game is not paused, the charge is at least 2
// and the ray hits an aimable surface within 100 units. At the default 6 per second, a charge of 2
// takes about a third of a second. A short charge or a missed aim costs no ball.
void PaperController::Release() {
  const bool fromRoom = pressOnRoom_;
  pressOnRoom_ = false;
  const float charge = throwForce;
  if (fromRoom && !GameManagers::Pause) {
    if (charge >= kMinThrowForce) {
      eng::RaycastHit hit;
      eng::Camera* cam = eng::Camera::main();
      bool aimed = cam && eng::Physics::Raycast(cam->ScreenPointToRay(eng::Input::mousePosition()),
                                                hit, kAimDistance, layerMask);
      if (aimed) {
        std::string name = hit.collider ? hit.collider->gameObject()->name : "";
        eng::Debug::Log("Hit " + name);
        Throw(hit.point, name);
      } else {
        eng::Trace::Emit("papertoss", {{"event", "no-aim"}, {"charge", charge}});
      }
    } else {
      eng::Trace::Emit("papertoss", {{"event", "short"}, {"charge", charge}});
    }
  }
  // The charge belongs to one press: whatever became of it, the next press starts from 0.
  throwForce = 0;
  if (throwBar) {
    // The emptying animation of the previous release may still be running; ending it keeps two
    // tweens from driving one slider.
    eng::Tween::Kill(throwBar.get());
    eng::TweenOn::SliderValue(throwBar.get(), 0, 0.2f);
  }
}

// Reads throwForce itself, so Release has to call it before resetting the charge. Without a throw
// point or a pooled ball it returns early and no chance is spent.
void PaperController::Throw(eng::Vector3 aim, const std::string& aimedAt) {
  if (!trowPoint) return;
  eng::Vector3 from = trowPoint->position();
  eng::GameObject* ball =
      ObjectPooler::Instance()->SpawnFromPool("Papers", from, eng::Quaternion::identity());
  if (!ball) return;  // the pool has said why
  // A copy handed out again while still counted as flying: its old throw is over.
  flights_.erase(std::remove_if(flights_.begin(), flights_.end(),
                                [&](const Flight& f) { return f.ball.get() == ball; }),
                 flights_.end());
  // Has to come before AddForce: clearing the motion afterwards could wipe out the impulse.
  StartFresh(ball);
  // Normalizing drops the distance to the aim point, so only the charge sets the strength: a
  // charge of 5 gives an impulse of length 5 for a near spot and a far one.
  eng::Vector3 direction = (aim - from).Normalized();
  if (auto* rb = ball->GetComponent<eng::Rigidbody>())
    rb->AddForce(direction * throwForce, eng::ForceMode::Impulse);
  // This entry is what holds back the loss: after the last ball totalPaperChance is 0, but
  // flights_ is not empty.
  flights_.push_back({ball, eng::Time::time()});
  PreAction::ShakeCameraPostion(0.2f, 0.01f, false);
  PreVibration::VibrationType(1, false);
  PreSounds::Play(2);
  totalPaperChance -= 1;
  if (holdHint) holdHint->SetActive(false);
  eng::Trace::Emit("papertoss", {{"event", "throw"},
                                 {"charge", throwForce},
                                 {"aim", Point(aim)},
                                 {"aimedAt", aimedAt},
                                 {"ball", ball->name},
                                 {"chances", totalPaperChance}});
}

void PaperController::StartFresh(eng::GameObject* ball) {
  if (auto* rb = ball->GetComponent<eng::Rigidbody>()) {
    rb->useGravity = true;
    rb->velocity = {};
    rb->angularVelocity = {};
    rb->TakePendingAcceleration();
    rb->TakePendingAngularAcceleration();
    rb->WakeUp();
  }
  // PaperScroe disables the collider of a caught ball. Left that way, SettledBecause would report
  // the reused ball as landed at once.
  for (auto* c : ball->GetComponentsInChildren<eng::Collider>(true)) c->setEnabled(true);
}

// The first matching test names the reason. Existence is tested first because the later tests read
// the ball, and the collider before position and sleep, so a caught ball is traced as landed and
// not as resting.
const char* PaperController::SettledBecause(const Flight& f) const {
  eng::GameObject* ball = f.ball.get();
  if (!ball || !ball->activeInHierarchy()) return "gone";
  auto* collider = ball->GetComponent<eng::Collider>();
  if (collider && !collider->enabled()) return "landed";
  if (!eng::Contains(roomBounds, ball->transform()->position())) return "out";
  auto* rb = ball->GetComponent<eng::Rigidbody>();
  if (!rb || rb->IsSleeping()) return "rest";
  // The last way out: a ball that keeps rolling inside the room counts as over after 4 seconds by
  // default, so it cannot hold back the loss for good.
  if (eng::Time::time() - f.thrownAt >= maxFlightTime) return "timeout";
  return nullptr;
}

void PaperController::SettleFlights() {
  // The index moves on only when nothing was removed, since erase shifts the next flight into slot
  // i.
  for (size_t i = 0; i < flights_.size();) {
    if (const char* why = SettledBecause(flights_[i])) {
      eng::GameObject* ball = flights_[i].ball.get();
      eng::Trace::Emit("papertoss", {{"event", "settled"},
                                     {"ball", ball ? ball->name : ""},
                                     {"why", why},
                                     {"at", ball ? Point(ball->transform()->position())
                                                 : nlohmann::ordered_json()}});
      flights_.erase(flights_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}
