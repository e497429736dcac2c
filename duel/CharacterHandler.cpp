/*
 * Each state is one row of seven animator bools and five layer targets handed to Apply. The bools
 * reach the animator at once, while the targets are only stored and Update moves the real layer
 * weights towards them frame by frame. Everything timed runs as a coroutine through DelayRoutine,
 * and no handle is kept, so a started delay is not cancelled here when the state changes. The hit
 * reaction uses such delays to switch its flashes, the soft body flag and the knockback bool back
 * off.
 */
#include "duel/CharacterHandler.h"

#include "duel/MeshDeformEffect.h"
#include "duel/SoftBodyDeform.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <string>

namespace {
// Ints rather than bools, because a state row needs a third value for "leave this parameter as it
// is".
constexpr int T = 1, F = 0, Keep = -1;

// The reference is resolved on each call, so a timer that fires when the object is unset does
// nothing.
void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

// Clears the hit flag so the soft body starts at rest, then gives every layer its first target.
void CharacterHandler::Start() {
  if (SoftBodyDeform* soft = deformLerpMesh.get()) soft->AtiveHitEffect = false;
  State_Idel();
}

// With increaseSpeed 4 and frames of 0.1 s, a weight going from 0 to 1 reads 0.4, 0.8, 1.2 and
// then stops, since 1.2 is no longer below 1.
void CharacterHandler::Update() {
  const float dt = eng::Time::deltaTime();
  eng::Animator* anim = animator.get();
  for (Weights& w : weights) {
    // No clamping: the last step may overshoot a little, and the weight stays there until the
    // target changes (the animator clamps when it blends). Other targets freeze the weight.
    if (w.newWeightValue == 1 && w.currentWeightValue < 1)
      w.currentWeightValue += dt * w.increaseSpeed;
    else if (w.newWeightValue == 0 && w.currentWeightValue > 0)
      w.currentWeightValue -= dt * w.increaseSpeed;
    // A slot whose layer the animator lacks still eases, but its weight is not sent.
    if (anim && w.layer >= 0 && w.layer < anim->layerCount())
      anim->SetLayerWeight(w.layer, w.currentWeightValue);
  }
}

// ---- states ------------------------------------------------------------------------------

void CharacterHandler::SetBool(const char* parameter, int value) {
  if (value == Keep) return;
  if (eng::Animator* anim = animator.get()) anim->SetBool(parameter, value == T);
}

// Stores the target only; a fighter set up with fewer than five weights ignores the missing slots.
void CharacterHandler::SetTarget(int slot, float value) {
  if (slot >= 0 && slot < static_cast<int>(weights.size()))
    weights[static_cast<size_t>(slot)].newWeightValue = value;
}

// The arguments are positional, and the five floats follow the order of WeightSlot, so the state
// rows below can be read as a table.
void CharacterHandler::Apply(int takeslap, int slappos, int slap, int knockback, int swing, int win,
                             int fail, float rock, float paper, float sccior, float armIdle,
                             float armSwing) {
  SetBool("takeslap", takeslap);
  SetBool("slappos", slappos);
  SetBool("slap", slap);
  SetBool("knockback", knockback);
  SetBool("swing", swing);
  SetBool("win", win);
  SetBool("fail", fail);
  SetWeightRock(rock);
  SetWeightPaper(paper);
  SetWeightSccior(sccior);
  SetWeightArmIdle(armIdle);
  SetWeightArmSwing(armSwing);
}

void CharacterHandler::State_Idel() { Apply(F, F, F, F, F, F, F, 1, 0, 0, 1, 0); }

void CharacterHandler::State_SwingArm() {
  // Zeroed before the swing bool goes on, so the count covers this swing phase alone.
  countSwing = 0;
  Apply(F, F, F, F, T, Keep, Keep, 1, 0, 0, 1, 1);
}

// The hand layers add up: rock is 1,0,0, paper 1,1,0 and sccior 1,1,1, so each shape keeps the
// layers of the one before it. Win and fail stay as they were.
void CharacterHandler::State_Rock() { Apply(F, F, F, F, F, Keep, Keep, 1, 0, 0, 1, 0); }
void CharacterHandler::State_Paper() { Apply(F, F, F, F, F, Keep, Keep, 1, 1, 0, 1, 0); }
void CharacterHandler::State_Sccior() { Apply(F, F, F, F, F, Keep, Keep, 1, 1, 1, 1, 0); }
void CharacterHandler::State_TakeSlap() { Apply(T, F, F, F, F, Keep, Keep, 0, 0, 0, 0, 0); }
void CharacterHandler::State_Slapidle() { Apply(F, T, F, F, F, Keep, Keep, 0, 1, 0, 0, 0); }
// Differs from State_Slapidle only in the slap bool; slappos stays on through the slap.
void CharacterHandler::State_Slap() { Apply(F, T, T, F, F, Keep, Keep, 0, 1, 0, 0, 0); }

// Both delays count from this call: at 0.4 s knockback goes off while takeslap stays on, and at
// 1.0 s the fighter is idle. A state set in between is replaced when they fire.
void CharacterHandler::State_KnockBack() {
  Apply(T, F, F, T, F, Keep, Keep, 0, 0, 0, 0, 0);
  StartDelay(0.4f, [this] { State_TakeSlap(); });
  StartDelay(1.0f, [this] { State_Idel(); });
}

// Win and fail each clear the other, and all five layer targets drop to 0.
void CharacterHandler::State_Win() { Apply(F, F, F, F, F, T, F, 0, 0, 0, 0, 0); }
void CharacterHandler::State_Fail() { Apply(F, F, F, F, F, F, T, 0, 0, 0, 0, 0); }

void CharacterHandler::SetWeightRock(float value) { SetTarget(kRock, value); }
void CharacterHandler::SetWeightPaper(float value) { SetTarget(kPaper, value); }
void CharacterHandler::SetWeightSccior(float value) { SetTarget(kSccior, value); }
void CharacterHandler::SetWeightArmIdle(float value) { SetTarget(kArmIdle, value); }
void CharacterHandler::SetWeightArmSwing(float value) { SetTarget(kArmSwing, value); }

// ---- skins -------------------------------------------------------------------------------

void CharacterHandler::SetSkin(int b) {
  // With three skins, 1 picks index 0 and 3 picks index 2; 0 or 4 is logged and the current look
  // stays.
  if (b < 1 || b > static_cast<int>(skins.size())) {
    eng::Debug::LogError("CharacterHandler on " + name() + ": there is no skin " +
                         std::to_string(b) + " (skins go from 1 to " +
                         std::to_string(skins.size()) + ")");
    return;
  }
  const Skins& skin = skins[static_cast<size_t>(b - 1)];
  SetMatHead(head.get(), skin);
  for (const auto& part : bodyParts) SetMat(part.get(), skin);
}

void CharacterHandler::SetMatHead(eng::SkinnedMeshRenderer* mesh, const Skins& skin) {
  if (!mesh) return;
  auto materials = mesh->sharedMaterials;
  // Slot 1 is written below, so a shorter list is refused rather than grown; slot 0 keeps its
  // material.
  if (materials.size() < 2) {
    eng::Debug::LogError("CharacterHandler on " + name() +
                         ": the head needs two material slots for its skin");
    return;
  }
  materials[1] = skin.body_Mat;
  mesh->sharedMaterials = materials;
}

void CharacterHandler::SetMat(eng::SkinnedMeshRenderer* mesh, const Skins& skin) {
  if (!mesh) return;
  auto materials = mesh->sharedMaterials;
  // Unlike the head, a body part without materials gets a slot made for it.
  if (materials.empty()) materials.resize(1);
  materials[0] = skin.body_Mat;
  mesh->sharedMaterials = materials;
}

// ---- hit reaction ------------------------------------------------------------------------

void CharacterHandler::ApplyEffect() {
  // Every hit starts its own timers; a second slap inside the first one's 2.5 s is still
  // switched off by the first one's timer.
  StartDelay(
      kPaintTime, [this] { SetActive(effect_Paint1, true); },
      [this] { SetActive(effect_Paint1, false); });
  StartDelay(
      kPaintTime, [this] { SetActive(effect_Paint2, true); },
      [this] { SetActive(effect_Paint2, false); });
  if (SoftBodyDeform* soft = deformLerpMesh.get()) soft->AtiveHitEffect = true;
  StartDelay(
      kDeformationFlashTime, [this] { SetActive(effect_Deormation, true); },
      [this] { SetActive(effect_Deormation, false); });
  StartDelay(kSoftBodyTime, [this] {
    if (SoftBodyDeform* soft = deformLerpMesh.get()) soft->AtiveHitEffect = false;
  });
  if (MeshDeformEffect* face = deformFace.get()) face->RandomlyDeformVertices();
  // Pulses the one bool, on at 0.01 s and off at 0.5 s, without going through a state row, so the
  // other parameters and the layer targets are untouched.
  StartDelay(kKnockbackOn, [this] { SetBool("knockback", T); });
  StartDelay(kKnockbackOff, [this] { SetBool("knockback", F); });
}

// Has the same effect as AnimationEvents::Counts, so a swing that triggers both is counted twice.
void CharacterHandler::SwingsCounter() { ++countSwing; }

// ---- timed routines ----------------------------------------------------------------------

eng::Routine CharacterHandler::DelayRoutine(float times, std::function<void()> before,
                                            std::function<void()> after) {
  // The parameters are taken by value because the coroutine outlives the call that started it; its
  // frame must own the callbacks across the wait. Either one may be empty.
  if (before) before();
  co_await eng::WaitForSeconds{times};
  if (after) after();
}

void CharacterHandler::StartDelay(float times, std::function<void()> before,
                                  std::function<void()> after) {
  StartCoroutine(DelayRoutine(times, std::move(before), std::move(after)));
}

void CharacterHandler::StartDelay(float times, std::function<void()> action) {
  // A null first callback means nothing happens until the time is up.
  StartCoroutine(DelayRoutine(times, nullptr, std::move(action)));
}

const eng::OpTable* CharacterHandler::Ops() const {
  // Built on the first call and shared by all fighters, so the returned pointer stays valid.
  static const eng::OpTable table = eng::OpTable()
                                        .Add("State_Idel", &CharacterHandler::State_Idel)
                                        .Add("State_SwingArm", &CharacterHandler::State_SwingArm)
                                        .Add("State_Rock", &CharacterHandler::State_Rock)
                                        .Add("State_Paper", &CharacterHandler::State_Paper)
                                        .Add("State_Sccior", &CharacterHandler::State_Sccior)
                                        .Add("State_TakeSlap", &CharacterHandler::State_TakeSlap)
                                        .Add("State_Slapidle", &CharacterHandler::State_Slapidle)
                                        .Add("State_Slap", &CharacterHandler::State_Slap)
                                        .Add("State_KnockBack", &CharacterHandler::State_KnockBack)
                                        .Add("State_Win", &CharacterHandler::State_Win)
                                        .Add("State_Fail", &CharacterHandler::State_Fail)
                                        .Add("SetSkin", &CharacterHandler::SetSkin)
                                        .Add("ApplyEffect", &CharacterHandler::ApplyEffect)
                                        .Add("SwingsCounter", &CharacterHandler::SwingsCounter);
  return &table;
}
