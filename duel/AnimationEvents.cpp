#include "duel/AnimationEvents.h"

#include "duel/CharacterHandler.h"
#include "duel/FadeOutMaterial.h"
#include "duel/GameplayDesign.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"

void AnimationEvents::Counts() {
  if (CharacterHandler* self = characterHandler.get()) ++self->countSwing;
}

void AnimationEvents::HitEffect() {
  GameplayDesign* duel = GameplayDesign::Instance();
  if (duel && duel->BeepSound) duel->BeepSound->SetActive(true);
  PreVibration::VibrationType(3, false);
  PreSounds::Play(12);
  if (duel) {
    duel->DeductHealth();
    duel->ShakeCam(0.6f, 0.15f);
  }
  if (CharacterHandler* other = opponetHandler.get()) other->ApplyEffect();
}

void AnimationEvents::LoseHat() {
  FadeOutMaterial* loose = looseHat.get();
  eng::GameObject* worn = wornHat.get();
  if (!loose || !worn || !worn->activeSelf()) return;
  eng::Transform* from = worn->transform();
  eng::Transform* to = loose->transform();
  // Lifted clear of the head so the two colliders do not start inside each other.
  to->setPosition(from->position() + eng::Vector3{0, 0.35f, 0});
  to->setRotation(from->rotation());
  // The loose copy wears what the hat wears now (the skin may have changed since it was made).
  auto* wornLook = worn->GetComponent<eng::SkinnedMeshRenderer>();
  auto* looseLook = loose->GetComponent<eng::MeshRenderer>();
  if (wornLook && looseLook && wornLook->sharedMaterial())
    looseLook->setSharedMaterial(std::make_shared<eng::Material>(*wornLook->sharedMaterial()));
  worn->SetActive(false);
  // Enabling starts the fall and the fade; then a little pop up and back, with a tumble.
  loose->gameObject()->SetActive(true);
  if (auto* body = loose->GetComponent<eng::Rigidbody>()) {
    const eng::Vector3 back = -transform()->forward();
    body->velocity = back * 2.2f + eng::Vector3{0, 3.2f, 0};
    body->angularVelocity = transform()->right() * -6.0f;
  }
}

const eng::OpTable* AnimationEvents::Ops() const {
  static const eng::OpTable table = eng::OpTable()
                                        .Add("Counts", &AnimationEvents::Counts)
                                        .Add("HitEffect", &AnimationEvents::HitEffect)
                                        .Add("LoseHat", &AnimationEvents::LoseHat);
  return &table;
}
