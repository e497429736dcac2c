// One slap-duel fighter: turns the duel's round states into animation (the animator's bool
// parameters and five layer weights eased towards their targets), swaps the skin materials,
// and plays the hit reaction when the fighter is slapped. Driven by GameplayDesign; its swing
// counter is raised by the fighter's animation events (AnimationEvents).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "duel/Skins.h"
#include "duel/Weights.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/SkinnedMeshRenderer.h"

class MeshDeformEffect;
class SoftBodyDeform;

class CharacterHandler : public eng::Component {
 public:
  // Fixed positions in `weights`.
  enum WeightSlot { kRock = 0, kPaper = 1, kSccior = 2, kArmIdle = 3, kArmSwing = 4 };

  // Selectable looks, numbered from 1.
  std::vector<Skins> skins;
  // Body meshes that take the skin in their first material slot.
  std::vector<eng::Ref<eng::SkinnedMeshRenderer>> bodyParts;
  // The head takes the skin in its second material slot.
  eng::Ref<eng::SkinnedMeshRenderer> head;
  eng::Ref<eng::Animator> animator;
  // Layer blends by fixed position (WeightSlot).
  std::vector<Weights> weights;
  // Arm swings since the last State_SwingArm (the duel reads player 1's).
  int countSwing = 0;
  // Short flashes shown on a hit.
  eng::Ref<eng::GameObject> effect_Paint1, effect_Paint2;
  eng::Ref<eng::GameObject> effect_Deormation;
  // Deforms the body while its hit effect is on; dents the face on a hit.
  eng::Ref<SoftBodyDeform> deformLerpMesh;
  eng::Ref<MeshDeformEffect> deformFace;

  void Start() override;
  // Eases every layer weight towards its target.
  void Update() override;

  // Round states, called by the duel.
  void State_Idel();
  void State_SwingArm();
  void State_Rock();
  void State_Paper();
  void State_Sccior();
  void State_TakeSlap();
  void State_Slapidle();
  void State_Slap();
  void State_KnockBack();
  void State_Win();
  void State_Fail();

  void SetWeightRock(float value);
  void SetWeightPaper(float value);
  void SetWeightSccior(float value);
  void SetWeightArmIdle(float value);
  void SetWeightArmSwing(float value);

  // Puts skin b (from 1) on the head and the body parts.
  void SetSkin(int b);
  void SetMatHead(eng::SkinnedMeshRenderer* mesh, const Skins& skin);
  void SetMat(eng::SkinnedMeshRenderer* mesh, const Skins& skin);

  // The hit reaction, on the slapped fighter.
  void ApplyEffect();
  void SwingsCounter();

  // Timed routines on the fighter, in scaled seconds.
  void StartDelay(float times, std::function<void()> before, std::function<void()> after);
  void StartDelay(float times, std::function<void()> action);

  const eng::OpTable* Ops() const override;

  // How long a hit keeps the soft body springing, and the hit reaction's other timings.
  static constexpr float kSoftBodyTime = 2.5f;
  static constexpr float kPaintTime = 0.2f;
  static constexpr float kDeformationFlashTime = 0.15f;
  static constexpr float kKnockbackOn = 0.01f;
  static constexpr float kKnockbackOff = 0.5f;

 private:
  // Sets the seven parameters (-1 leaves one unchanged) and the five layer targets.
  void Apply(int takeslap, int slappos, int slap, int knockback, int swing, int win, int fail,
             float rock, float paper, float sccior, float armIdle, float armSwing);
  void SetBool(const char* parameter, int value);
  void SetTarget(int slot, float value);
  eng::Routine DelayRoutine(float times, std::function<void()> before, std::function<void()> after);
};
