/*
 * Looks scene objects up by name at each call and keeps no pointers to them. Need() logs a missing
 * object and PlainSprite() a missing renderer; the other by-name helpers build on these two and
 * stop early when they fail. Traces are written after the call that makes the change, so a failed
 * lookup leaves none.
 */
#include "games/handgame/HandStage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "toolkit/iTweens.h"

namespace {

// Overwrites the whole colour, so a tint on the sprite goes back to white along with the new
// alpha. Hiding by alpha keeps the object findable by name for later steps.
bool SetAlpha(const std::string& name, float alpha) {
  eng::SpriteRenderer* s = HandStage::PlainSprite(name);
  if (!s) return false;
  s->setColor({1, 1, 1, alpha});
  eng::Trace::Emit("sprite", {{"object", name}, {"alpha", alpha}});
  return true;
}

}  // namespace

const std::vector<std::string>& HandStage::BurstNames() {
  static const std::vector<std::string> names = {"par_main",  "par1_sub1", "par1_sub2",
                                                 "par2_sub1", "par_tail1", "par_flash"};
  return names;
}

eng::GameObject* HandStage::Need(const std::string& name) {
  eng::GameObject* o = eng::GameObject::Find(name);
  if (!o) eng::Debug::LogError("Hand game: no active object named " + name);
  return o;
}

eng::SpriteRenderer* HandStage::PlainSprite(const std::string& name) {
  eng::GameObject* o = Need(name);
  if (!o) return nullptr;
  auto* s = o->GetComponent<eng::SpriteRenderer>();
  if (!s) eng::Debug::LogError("Hand game: " + name + " has no sprite renderer");
  return s;
}

bool HandStage::Hide(const std::string& name) { return SetAlpha(name, 0); }
bool HandStage::Show(const std::string& name) { return SetAlpha(name, 1); }

// A null picture is accepted: it is traced as an empty name and still returns true. False means
// only that the object or its renderer is missing.
bool HandStage::SetPicture(const std::string& name, const std::shared_ptr<eng::Sprite>& picture) {
  eng::SpriteRenderer* s = PlainSprite(name);
  if (!s) return false;
  s->sprite = picture;
  eng::Trace::Emit("sprite", {{"object", name}, {"picture", picture ? picture->name : ""}});
  return true;
}

// True says that the object exists; whether the frame name was found is not checked here.
bool HandStage::ShowHand(const std::string& name, const std::string& frame) {
  if (!Need(name)) return false;
  iTweens::ChangeSprite(name, frame);
  eng::Trace::Emit("hand", {{"object", name}, {"picture", frame}});
  return true;
}

bool HandStage::PlaySound(const std::string& name) {
  eng::GameObject* o = Need(name);
  auto* source = o ? o->GetComponent<eng::AudioSource>() : nullptr;
  if (!source) return false;
  source->Play();
  return true;
}

bool HandStage::PlayBurst() {
  bool all = true;
  for (const std::string& name : BurstNames()) {
    eng::GameObject* o = Need(name);
    auto* system = o ? o->GetComponent<eng::ParticleSystem>() : nullptr;
    if (system)
      system->Play();
    else
      all = false;
  }
  return all;
}

// Takes a pointer because an inactive object could not be found by name to switch it on again.
// Null is ignored, so unset references may be passed.
void HandStage::SetActive(eng::GameObject* object, bool active) {
  if (!object) return;
  object->SetActive(active);
  eng::Trace::Emit("active", {{"object", object->name}, {"active", active}});
}

void HandStage::Click() {
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
}
