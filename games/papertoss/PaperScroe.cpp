/*
 * Catches paper balls in the bin: the trigger raises the controller's level count and its own,
 * freezes the ball and plays the effects, while Update copies this trigger's own count to the
 * text.
 */
#include "games/papertoss/PaperScroe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "games/papertoss/PaperController.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "toolkit/PreAction.h"

#include <string>

void PaperScroe::Update() {
  if (txScore) txScore->text = std::to_string(ballCounter);
}

void PaperScroe::OnTriggerEnter(eng::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("paper")) return;
  eng::GameObject* ball = other->gameObject();
  PaperController* controller = PaperController::Instance();
  controller->counterPaper += 1;
  PreSounds::Play(1);
  PreVibration::VibrationType(2, false);
  if (auto* rb = other->attachedRigidbody()) {
    rb->useGravity = false;
    // With its collider off nothing would stop the ball any more: it would sink through the
    // bin and the floor. It stays where it landed instead.
    rb->velocity = {};
    rb->angularVelocity = {};
  }
  // This is also the signal to PaperController, whose SettledBecause reads a disabled collider as
  // landed. The count has already gone up by then, so no flight settles as landed uncounted.
  other->setEnabled(false);
  ballCounter += 1;
  PreAction::ShakeCameraPostion(0.4f, 0.1f, false);
  if (particlesScore) particlesScore->Play();
  if (txScore) {
    // Ends a punch that is still running, so two balls in quick succession do not scale the text
    // from two tweens at once.
    eng::Tween::Kill(txScore->transform(), true);
    eng::Tween::PunchScale(txScore->transform(), {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1);
  }
  eng::Debug::Log("Ball In backet");
  eng::Trace::Emit("papertoss", {{"event", "landed"},
                                 {"ball", ball->name},
                                 {"landed", controller->counterPaper},
                                 {"caught", ballCounter}});
}
