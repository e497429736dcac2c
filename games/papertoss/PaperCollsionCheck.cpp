/*
 * Answers a collider tagged "paper" entering the trigger with a sound, a vibration and a trace
 * record; it changes no controller state, so counting stays with PaperScroe.
 */
#include "games/papertoss/PaperCollsionCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"

void PaperCollsionCheck::OnTriggerEnter(eng::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("paper")) return;
  PreSounds::Play(0);
  PreVibration::VibrationType(2, false);
  eng::Debug::Log("Paper hit bucket");
  eng::Trace::Emit("papertoss", {{"event", "rim"}, {"ball", other->gameObject()->name}});
}
