/*
 * Reacts to a trigger contact by destroying the other object and, if its name is in a fixed table,
 * running that entry's list of steps. OnTriggerEnter2D logs and traces the pair, then walks the
 * steps from Reactions(), and each one is either a console line or an effect passed to
 * StartEffect. Effects are looked up by scene name at the moment of contact, so no references are
 * kept between contacts.
 */
#include "games/toybox/CollisionScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

#include <map>
#include <string>
#include <vector>

namespace {

// One step of a crack's reaction: a console line or a particle effect to start.
struct Step {
  // Decides how text is read: true prints it, false takes it as the name of a scene object.
  bool log;
  const char* text;
};
Step Log(const char* text) { return {true, text}; }
Step Fx(const char* name) { return {false, name}; }

// Built on the first call and shared by all instances. Keys match whole names, so "crack1" does
// not also catch "crack10", and steps run in the listed order.
const std::map<std::string, std::vector<Step>, std::less<>>& Reactions() {
  static const std::map<std::string, std::vector<Step>, std::less<>> table = {
      {"crack1", {Log("crack1*******"), Fx("crackParticle1"), Fx("crackParticle2")}},
      {"crack2", {Fx("crackParticle3"), Log("crack2"), Fx("crackParticle4"), Fx("crackParticle5")}},
      {"crack3", {Fx("crackParticle6")}},
      {"crack4", {Fx("crackParticle7"), Fx("crackParticle8")}},
      {"crack5", {Fx("crackParticle9")}},
      {"crack6", {Fx("crackParticle10"), Fx("crackParticle11"), Fx("crackParticle12")}},
      {"crack7", {Fx("crackParticle13"), Fx("crackParticle14")}},
      {"crack8", {Fx("crackParticle15")}},
      {"crack9", {Fx("crackParticle16")}},
      {"crack10", {Fx("crackParticle17"), Fx("crackParticle18")}},
      {"crack11", {Fx("crackParticle19"), Fx("crackParticle20")}},
  };
  return table;
}

// The particle system of the scene object of that name, started unless it already plays.
void StartEffect(const char* name) {
  eng::GameObject* o = eng::GameObject::Find(name);
  // A missing object or one without a particle system gives null, and the step is skipped.
  auto* particles = o ? o->GetComponent<eng::ParticleSystem>() : nullptr;
  if (particles && !particles->isPlaying()) particles->Play();
}

}  // namespace

void CollisionScript::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->gameObject()) return;
  eng::GameObject* o = other->gameObject();
  // Copied so that the lookup after Destroy does not depend on the object.
  const std::string otherName = o->name;
  eng::Debug::Log("Trigger " + name());
  eng::Debug::Log("Trigger " + otherName);
  eng::Trace::Emit("toybox", {{"event", "contact"}, {"object", name()}, {"other", otherName}});
  eng::GameObject::Destroy(o);
  auto it = Reactions().find(otherName);
  if (it == Reactions().end()) return;
  for (const Step& step : it->second) {
    if (step.log)
      eng::Debug::Log(step.text);
    else
      StartEffect(step.text);
  }
}
