// The slap duel's fighter template: meshes made from the engine's primitives, the skeleton, the
// skinned renderers, the animator controller with its layers and clips, and the components with
// their editor values. Every number that shapes or times a fighter lives here.
//
// The fighter stands on `position` facing +z turned by yawDegrees. Its active arm (the one that
// pumps, shows the pick and slaps) is the one on the -z side of the world, where the duel's
// cameras stand, so both fighters show their hands and their slaps to the players. Clips are
// written for a right-handed fighter and mirrored for a left-handed one.
#include "scenes/DuelFighter.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "duel/AnimationEvents.h"
#include "duel/CharacterHandler.h"
#include "duel/CustomMeshCollider.h"
#include "duel/FadeOutMaterial.h"
#include "duel/MeshDeformEffect.h"
#include "duel/SoftBodyDeform.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace scenes {

HeadDetail headDetail;
[[maybe_unused]] static const bool kHeadDetailKept =
    eng::RunState::Keep(headDetail, "scenes::headDetail");

using eng::Color;
using eng::GameObject;
using eng::Matrix4x4;
using eng::Mesh;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

namespace {

// ---- look ----------------------------------------------------------------------------------

const Color kSkinTone = Color::Hex(0xFFCBA4);
const Color kCheek = Color::Hex(0xFF8A80);
const Color kInk = Color::Hex(0x2D2A32);
const Color kEyeWhite = Color::Hex(0xFFFFFF);
const Color kMouth = Color::Hex(0x8E2A3A);
const Color kHair = Color::Hex(0x6D4C41);
const Color kSkinColors[] = {Color::Hex(0x1E88E5), Color::Hex(0xE53935), Color::Hex(0x8E24AA)};
// Multiplied with the skin colour: trousers and shoes are darker shades of the shirt.
const Color kTrousers{0.42f, 0.42f, 0.52f};
const Color kShoes{0.25f, 0.25f, 0.3f};
const Color kHatBand{0.62f, 0.62f, 0.7f};

// ---- skeleton (right-handed fighter, joint positions local to their parent) -----------------

constexpr float kHipsY = 0.8f;
constexpr float kWaistUp = 0.10f;  // chest pivot above the hips
constexpr float kNeckUp = 0.56f;   // head pivot above the chest pivot
constexpr float kShoulderX = 0.37f;
constexpr float kShoulderUp = 0.42f;
constexpr float kUpperArm = 0.36f;
constexpr float kForearm = 0.34f;
// The head mesh's centre above the neck, and its radius.
constexpr float kHeadUp = 0.48f;
constexpr float kHeadRadius = 0.5f;

const char* const kFingers[] = {"Index", "Middle", "Ring"};
const float kFingerZ[] = {0.085f, 0.0f, -0.085f};
constexpr float kFingerBase = 0.255f;  // below the wrist
constexpr float kFingerSeg = 0.12f;
constexpr float kHandScale = 1.3f;

// Joint paths below the fighter's root, for side "R" or "L".
std::string BodyPath() { return "Body"; }
std::string ChestPath() { return "Body/Hips/Chest"; }
std::string HeadPath() { return "Body/Hips/Chest/Head"; }
std::string ShoulderPath(const std::string& s) { return ChestPath() + "/Shoulder_" + s; }
std::string ElbowPath(const std::string& s) { return ShoulderPath(s) + "/Elbow_" + s; }
std::string WristPath(const std::string& s) { return ElbowPath(s) + "/Wrist_" + s; }
std::string HandPath(const std::string& s) { return WristPath(s) + "/Hand_" + s; }
std::string FingerPath(const std::string& s, const std::string& f, int seg) {
  std::string p = HandPath(s) + "/" + f + "_" + s;
  if (seg == 2) p += "/" + f + "2_" + s;
  return p;
}

// ---- mirroring -------------------------------------------------------------------------------

// A reflection across the body's middle plane: positions flip x, rotations keep x and turn y
// and z the other way.
Vector3 MirrorPos(Vector3 p) { return {-p.x, p.y, p.z}; }
Vector3 MirrorRot(Vector3 e) { return {e.x, -e.y, -e.z}; }
std::string MirrorPath(std::string p) {
  for (size_t i = 0; i + 1 < p.size(); ++i)
    if (p[i] == '_' && (p[i + 1] == 'R' || p[i + 1] == 'L')) p[i + 1] = p[i + 1] == 'R' ? 'L' : 'R';
  return p;
}

// Writes keys for a right-handed fighter, mirrored when the fighter is left-handed.
class ClipWriter {
 public:
  ClipWriter(std::shared_ptr<eng::AnimationClip> clip, bool mirror)
      : clip_(std::move(clip)), mirror_(mirror) {}
  ClipWriter& Rot(const std::string& path, float t, Vector3 euler) {
    clip_->RotationKey(mirror_ ? MirrorPath(path) : path, t, mirror_ ? MirrorRot(euler) : euler);
    clip_->SetInterpolation(mirror_ ? MirrorPath(path) : path, eng::Interpolation::Smooth);
    return *this;
  }
  ClipWriter& Pos(const std::string& path, float t, Vector3 p) {
    clip_->PositionKey(mirror_ ? MirrorPath(path) : path, t, mirror_ ? MirrorPos(p) : p);
    clip_->SetInterpolation(mirror_ ? MirrorPath(path) : path, eng::Interpolation::Smooth);
    return *this;
  }
  ClipWriter& Event(float t, const std::string& op) {
    clip_->AddEvent(t, op);
    return *this;
  }
  eng::AnimationClip& clip() { return *clip_; }
  std::shared_ptr<eng::AnimationClip> ptr() { return clip_; }

 private:
  std::shared_ptr<eng::AnimationClip> clip_;
  bool mirror_;
};

// ---- poses (right-handed; Euler degrees, applied z, x, y) -----------------------------------

struct ArmPose {
  Vector3 shoulder, elbow, hand;
  Vector3 elbowPos{0, -kUpperArm, 0};
  Vector3 handPos{0, -kForearm, 0};
};

// Hanging at the sides, a little out.
const ArmPose kArmRest{{0, 0, 9}, {-12, 0, 0}, {0, 0, 0}};
// The pick shown in front and out to the cameras' side, below the face: fingers up, the palm
// turned half towards the other fighter and half towards the cameras (the body is turned
// towards them too), so paper shows its palm and scissors their V.
const Vector3 kPresentHand{19.5f, -77.8f, 71.3f};
const ArmPose kArmPresent{{-45, 0, 35}, {-40, 0, 0}, kPresentHand};
const ArmPose kArmPresentBreath{{-47, 0, 36}, {-43, 0, 0}, kPresentHand};
// The pump of "rock, paper, scissors": up, then down on the count, the fist riding along.
const ArmPose kArmPumpUp{{-72, 0, 45}, {-50, 0, 0}, kPresentHand};
const ArmPose kArmPumpDown{{-30, 0, 35}, {-25, 0, 0}, kPresentHand};
// The slap: the wind-up high at the side, the swing, the hit on the other cheek (the arm
// stretched to twice its length to reach across the table) and the follow-through.
constexpr float kUpperArmLength = -kUpperArm, kForearmLength = -kForearm;
ArmPose Stretched(Vector3 shoulder, Vector3 elbow, Vector3 hand, float k) {
  return {shoulder, elbow, hand, {0, kUpperArmLength * k, 0}, {0, kForearmLength * k, 0}};
}
const ArmPose kArmWindUp = Stretched({0, 20, 145}, {-25, 0, 0}, {-10, 120, 10}, 1.3f);
const ArmPose kArmWindUpHigh = Stretched({4, 20, 150}, {-30, 0, 0}, {-10, 120, 10}, 1.3f);
const ArmPose kArmSwingIn = Stretched({-150, -10, 35}, {-15, 0, 0}, {30, -20, -30}, 1.4f);
const ArmPose kArmContact = Stretched({-125, 20, 5}, {-30, 0, 0}, {20, 10, 0}, 2.4f);
const ArmPose kArmFollow = Stretched({-120, 50, -20}, {-50, 0, 0}, {60, 30, 10}, 1.8f);
// Cheering, both arms up.
const ArmPose kArmCheer{{0, 0, 128}, {-15, 0, 0}, {0, 0, 0}};
const ArmPose kArmCheerHigh{{0, 0, 140}, {-5, 0, 0}, {0, 0, 0}};
// Flopping out as the fighter falls.
const ArmPose kArmFlop{{-20, 0, 70}, {-30, 0, 0}, {0, 0, 0}};

// Finger joints of one hand: three fingers of two segments, and the thumb.
struct HandPose {
  std::array<Vector3, 3> finger1, finger2;
  Vector3 thumb1, thumb2;
};
const HandPose kHandRest{{Vector3{0, 0, -14}, {0, 0, -14}, {0, 0, -14}},
                         {Vector3{0, 0, -14}, {0, 0, -14}, {0, 0, -14}},
                         {-40, 0, -10},
                         {0, 0, -10}};
const HandPose kHandRock{{Vector3{0, 0, -100}, {0, 0, -100}, {0, 0, -100}},
                         {Vector3{0, 0, -95}, {0, 0, -95}, {0, 0, -95}},
                         {-20, 0, -62},
                         {0, 0, -35}};
const HandPose kHandPaper{{Vector3{-22, 0, 0}, {0, 0, 0}, {22, 0, 0}},
                          {Vector3{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                          {-82, 0, 12},
                          {0, 0, 0}};
const HandPose kHandSccior{{Vector3{-26, 0, 0}, {20, 0, 0}, {0, 0, -100}},
                           {Vector3{0, 0, 0}, {0, 0, 0}, {0, 0, -95}},
                           {-25, 0, -62},
                           {0, 0, -35}};

void KeyArm(ClipWriter& w, const std::string& side, float t, const ArmPose& p) {
  // The left arm's poses are the right arm's mirrored.
  auto rot = [&](Vector3 e) { return side == "R" ? e : MirrorRot(e); };
  w.Rot(ShoulderPath(side), t, rot(p.shoulder));
  w.Rot(ElbowPath(side), t, rot(p.elbow));
  w.Rot(HandPath(side), t, rot(p.hand));
}
void KeyArmStretch(ClipWriter& w, const std::string& side, float t, const ArmPose& p) {
  KeyArm(w, side, t, p);
  w.Pos(ElbowPath(side), t, p.elbowPos);
  w.Pos(WristPath(side), t, p.handPos);
}
void KeyHand(ClipWriter& w, const std::string& side, float t, const HandPose& p) {
  auto rot = [&](Vector3 e) { return side == "R" ? e : MirrorRot(e); };
  for (int f = 0; f < 3; ++f) {
    w.Rot(FingerPath(side, kFingers[f], 1), t, rot(p.finger1[static_cast<size_t>(f)]));
    w.Rot(FingerPath(side, kFingers[f], 2), t, rot(p.finger2[static_cast<size_t>(f)]));
  }
  w.Rot(FingerPath(side, "Thumb", 1), t, rot(p.thumb1));
  w.Rot(FingerPath(side, "Thumb", 2), t, rot(p.thumb2));
}

// ---- the animator controller ----------------------------------------------------------------

// Layer indices, also written into the fighter's Weights records.
enum Layer { kBaseLayer = 0, kArmIdleLayer, kArmSwingLayer, kRockLayer, kPaperLayer, kScciorLayer };

// Fighters turn this far towards the cameras (degrees) while they are not slapping, so the
// faces and hands read from the players' side and not only in profile.
constexpr float kCheat = 22;

// Swing timing: one pump per clip pass, counted on the down-beat.
constexpr float kSwingLength = 0.6f;
constexpr float kSwingCount = 0.4f;
// The slap meets the other face at this time of the slap clip.
constexpr float kSlapContact = 0.16f;
constexpr float kSlapLength = 0.6f;

eng::AnimatorControllerPtr BuildController(bool mirror) {
  auto c = std::make_shared<eng::AnimatorController>();
  for (const char* p : {"takeslap", "slappos", "slap", "knockback", "swing", "win", "fail"})
    c->AddBool(p);
  auto clip = [&](const std::string& name, float length, bool loop) {
    return ClipWriter(std::make_shared<eng::AnimationClip>(name, length, loop), mirror);
  };
  const std::string R = "R", L = "L";

  // Base layer: the whole body in each round state.
  eng::AnimatorLayer& base = c->AddLayer("Base", 1);
  {
    ClipWriter idle = clip("Idle", 2.0f, true);
    idle.Rot(BodyPath(), 0, {0, kCheat, 0});
    idle.Pos(BodyPath(), 0, {0, 0, 0})
        .Pos(BodyPath(), 1, {0, 0.02f, 0})
        .Pos(BodyPath(), 2, {0, 0, 0});
    idle.Rot(ChestPath(), 0, {0, 0, 0})
        .Rot(ChestPath(), 1, {2, 0, 0})
        .Rot(ChestPath(), 2, {0, 0, 0});
    idle.Rot(HeadPath(), 0, {0, 0, 2})
        .Rot(HeadPath(), 1, {-3, 0, -2})
        .Rot(HeadPath(), 2, {0, 0, 2});
    KeyArm(idle, L, 0, kArmRest);
    KeyArm(idle, L, 1, {{0, 0, -12}, {-16, 0, 0}, {0, 0, 0}});
    KeyArm(idle, L, 2, kArmRest);
    base.AddState("Idle", idle.ptr());

    // Bracing for the slap: leaning in, head down a little, shivering.
    ClipWriter take = clip("TakeSlap", 0.4f, true);
    take.Rot(BodyPath(), 0, {0, kCheat * 0.5f, 0});
    take.Pos(BodyPath(), 0, {0, 0, 0.1f}).Pos(BodyPath(), 0.4f, {0, 0, 0.1f});
    take.Rot(ChestPath(), 0, {8, 0, 0}).Rot(ChestPath(), 0.4f, {8, 0, 0});
    take.Rot(HeadPath(), 0, {8, 0, -3})
        .Rot(HeadPath(), 0.2f, {8, 0, 3})
        .Rot(HeadPath(), 0.4f, {8, 0, -3});
    KeyArm(take, R, 0, {{0, 0, 14}, {-30, 0, 0}, {0, 0, 0}});
    KeyArm(take, L, 0, {{0, 0, -14}, {-30, 0, 0}, {0, 0, 0}});
    base.AddState("TakeSlap", take.ptr());

    // Winding up: leaning back, the open hand high at the side.
    ClipWriter pos = clip("SlapPos", 1.0f, true);
    pos.Rot(BodyPath(), 0, {0, kCheat * 0.5f, 0});
    pos.Pos(BodyPath(), 0, {0, 0, -0.05f}).Pos(BodyPath(), 1, {0, 0, -0.05f});
    pos.Rot(ChestPath(), 0, {-6, 14, 0})
        .Rot(ChestPath(), 0.5f, {-8, 16, 0})
        .Rot(ChestPath(), 1, {-6, 14, 0});
    KeyArmStretch(pos, R, 0, kArmWindUp);
    KeyArmStretch(pos, R, 0.5f, kArmWindUpHigh);
    KeyArmStretch(pos, R, 1, kArmWindUp);
    KeyArm(pos, L, 0, {{0, 0, -20}, {-40, 0, 0}, {0, 0, 0}});
    base.AddState("SlapPos", pos.ptr());

    // The slap: a lunge over the table and a long rubbery swing across the other face.
    ClipWriter slap = clip("Slap", kSlapLength, false);
    slap.Pos(BodyPath(), 0, {0, 0, -0.05f})
        .Pos(BodyPath(), 0.09f, {0, 0, 0.3f})
        .Pos(BodyPath(), kSlapContact, {0, 0, 0.45f})
        .Pos(BodyPath(), 0.3f, {0, 0, 0.42f})
        .Pos(BodyPath(), kSlapLength, {0, 0, 0.3f});
    slap.Rot(BodyPath(), 0, {0, kCheat * 0.5f, 0})
        .Rot(BodyPath(), 0.09f, {6, 0, 0})
        .Rot(BodyPath(), kSlapContact, {12, 0, 0})
        .Rot(BodyPath(), 0.3f, {12, 0, 0})
        .Rot(BodyPath(), kSlapLength, {8, 0, 0});
    slap.Rot(ChestPath(), 0, {-6, 14, 0})
        .Rot(ChestPath(), 0.09f, {4, 6, 0})
        .Rot(ChestPath(), kSlapContact, {16, -6, 0})
        .Rot(ChestPath(), 0.3f, {18, -22, 0})
        .Rot(ChestPath(), kSlapLength, {14, -15, 0});
    KeyArmStretch(slap, R, 0, kArmWindUp);
    KeyArmStretch(slap, R, 0.09f, kArmSwingIn);
    KeyArmStretch(slap, R, kSlapContact, kArmContact);
    KeyArmStretch(slap, R, 0.3f, kArmFollow);
    KeyArmStretch(slap, R, kSlapLength, kArmFollow);
    KeyArm(slap, L, 0, {{0, 0, -20}, {-40, 0, 0}, {0, 0, 0}});
    KeyArm(slap, L, kSlapContact, {{20, 0, -35}, {-30, 0, 0}, {0, 0, 0}});
    slap.Event(kSlapContact, "HitEffect");
    base.AddState("Slap", slap.ptr());

    // Knocked aside: the hit comes on the active side, so the head turns to the other.
    ClipWriter knock = clip("KnockBack", 0.5f, false);
    knock.Rot(BodyPath(), 0, {0, kCheat * 0.5f, 0});
    knock.Pos(BodyPath(), 0, {0, 0, 0.1f})
        .Pos(BodyPath(), 0.08f, {0, 0, -0.12f})
        .Pos(BodyPath(), 0.5f, {0, 0, -0.05f});
    knock.Rot(ChestPath(), 0, {8, 0, 0})
        .Rot(ChestPath(), 0.08f, {-10, -14, 8})
        .Rot(ChestPath(), 0.5f, {-4, -8, 4});
    knock.Rot(HeadPath(), 0, {8, 0, 0})
        .Rot(HeadPath(), 0.07f, {-8, -42, 22})
        .Rot(HeadPath(), 0.5f, {-4, -28, 14});
    KeyArm(knock, R, 0, {{0, 0, 14}, {-30, 0, 0}, {0, 0, 0}});
    KeyArm(knock, R, 0.08f, {{10, 0, 45}, {-40, 0, 0}, {0, 0, 0}});
    KeyArm(knock, L, 0, {{0, 0, -14}, {-30, 0, 0}, {0, 0, 0}});
    KeyArm(knock, L, 0.08f, {{10, 0, -40}, {-40, 0, 0}, {0, 0, 0}});
    base.AddState("KnockBack", knock.ptr());

    // The winner jumps and cheers with open hands.
    ClipWriter win = clip("Win", 0.7f, true);
    win.Rot(BodyPath(), 0, {0, kCheat * 2, 0});
    win.Pos(BodyPath(), 0, {0, 0, 0})
        .Pos(BodyPath(), 0.35f, {0, 0.22f, 0})
        .Pos(BodyPath(), 0.7f, {0, 0, 0});
    win.Rot(HeadPath(), 0, {-6, 0, 0})
        .Rot(HeadPath(), 0.35f, {-12, 0, 0})
        .Rot(HeadPath(), 0.7f, {-6, 0, 0});
    for (const std::string& s : {R, L}) {
      KeyArm(win, s, 0, kArmCheer);
      KeyArm(win, s, 0.35f, kArmCheerHigh);
      KeyArm(win, s, 0.7f, kArmCheer);
      KeyHand(win, s, 0, kHandPaper);
    }
    base.AddState("Win", win.ptr());

    // Knocked out: a dizzy wobble, then a plop down onto the bottom, slumped, where it
    // stood (still in view, face to the cameras); the hat flies off on the way down.
    ClipWriter fail = clip("Fail", 1.6f, false);
    fail.Rot(HeadPath(), 0, {0, 0, 0})
        .Rot(HeadPath(), 0.25f, {10, 0, 22})
        .Rot(HeadPath(), 0.5f, {10, 0, -22})
        .Rot(HeadPath(), 0.8f, {14, 0, 18})
        .Rot(HeadPath(), 1.2f, {10, 0, 26})
        .Rot(HeadPath(), 1.6f, {12, 0, 22});
    fail.Pos(BodyPath(), 0, {0, 0, 0})
        .Pos(BodyPath(), 0.5f, {0, 0.04f, 0})
        .Pos(BodyPath(), 0.8f, {0, -0.6f, -0.08f})
        .Pos(BodyPath(), 1.0f, {0, -0.5f, -0.08f})
        .Pos(BodyPath(), 1.3f, {0, -0.58f, -0.08f});
    fail.Rot(BodyPath(), 0, {0, kCheat, 0})
        .Rot(BodyPath(), 0.5f, {-4, kCheat, 5})
        .Rot(BodyPath(), 0.8f, {-20, kCheat * 1.5f, 0})
        .Rot(BodyPath(), 1.0f, {-14, kCheat * 1.5f, 0})
        .Rot(BodyPath(), 1.3f, {-18, kCheat * 1.5f, 0});
    fail.Rot(ChestPath(), 0, {0, 0, 0})
        .Rot(ChestPath(), 0.5f, {6, 0, -6})
        .Rot(ChestPath(), 0.8f, {-10, 0, 8})
        .Rot(ChestPath(), 1.3f, {-8, 0, 12});
    for (const std::string& s : {R, L}) {
      KeyArm(fail, s, 0, kArmRest);
      KeyArm(fail, s, 0.6f, kArmFlop);
      KeyArm(fail, s, 0.9f, kArmCheer);
      KeyArm(fail, s, 1.3f, kArmFlop);
    }
    fail.Event(0.6f, "LoseHat");
    base.AddState("Fail", fail.ptr());

    base.defaultState = "Idle";
    // Any state: the round state's parameters pick the pose.
    base.AddAnyStateTransition("Fail", {{"fail", true}}).WithDuration(0.15f);
    base.AddAnyStateTransition("Win", {{"win", true}}).WithDuration(0.2f);
    base.AddAnyStateTransition("Slap", {{"slap", true}}).WithDuration(0.04f);
    base.AddAnyStateTransition("SlapPos", {{"slappos", true}, {"slap", false}}).WithDuration(0.25f);
    base.AddAnyStateTransition("KnockBack", {{"knockback", true}}).WithDuration(0.03f);
    base.AddAnyStateTransition("TakeSlap", {{"takeslap", true}, {"knockback", false}})
        .WithDuration(0.25f);
    base.AddAnyStateTransition("Idle", {{"takeslap", false},
                                        {"slappos", false},
                                        {"slap", false},
                                        {"knockback", false},
                                        {"win", false},
                                        {"fail", false}})
        .WithDuration(0.3f);
  }

  // The active arm held up in front: the pose the pick is shown in.
  eng::AnimatorLayer& armIdle = c->AddLayer("ArmIdle", 0);
  {
    ClipWriter w = clip("ArmIdle", 2.0f, true);
    KeyArm(w, R, 0, kArmPresent);
    KeyArm(w, R, 1, kArmPresentBreath);
    KeyArm(w, R, 2, kArmPresent);
    armIdle.AddState("ArmIdle", w.ptr());
  }

  // The pump: one swing per pass, counted on the down-beat. Only the "Swing" state counts, so
  // the layer rests in an empty state while "swing" is off.
  eng::AnimatorLayer& swing = c->AddLayer("ArmSwing", 0);
  {
    ClipWriter w = clip("Swing", kSwingLength, true);
    KeyArm(w, R, 0, kArmPresent);
    KeyArm(w, R, 0.18f, kArmPumpUp);
    KeyArm(w, R, kSwingCount, kArmPumpDown);
    KeyArm(w, R, kSwingLength, kArmPresent);
    w.Rot(ChestPath(), 0, {0, 0, 0})
        .Rot(ChestPath(), 0.18f, {-3, 6, 0})
        .Rot(ChestPath(), kSwingCount, {5, 4, 0})
        .Rot(ChestPath(), kSwingLength, {0, 0, 0});
    w.Event(kSwingCount, "Counts");
    swing.AddState("Rest", nullptr);
    swing.AddState("Swing", w.ptr());
    swing.defaultState = "Rest";
    swing.AddTransition("Rest", "Swing", {{"swing", true}});
    swing.AddTransition("Swing", "Rest", {{"swing", false}}).WithDuration(0.15f);
  }

  // Hand shapes, in override order: paper over rock, scissors over both.
  const std::pair<const char*, const HandPose*> hands[] = {
      {"Rock", &kHandRock}, {"Paper", &kHandPaper}, {"Sccior", &kHandSccior}};
  for (const auto& [name, pose] : hands) {
    eng::AnimatorLayer& layer = c->AddLayer(name, 0);
    ClipWriter w = clip(name, 1.0f, true);
    KeyHand(w, R, 0, *pose);
    layer.AddState(name, w.ptr());
  }
  return c;
}

eng::AnimatorControllerPtr ControllerFor(bool leftHanded) {
  static eng::AnimatorControllerPtr cached[2];
  auto& c = cached[leftHanded ? 1 : 0];
  if (!c) c = BuildController(leftHanded);
  return c;
}

// ---- meshes ---------------------------------------------------------------------------------

Matrix4x4 At(Vector3 p, Vector3 euler = {0, 0, 0}, Vector3 scale = {1, 1, 1}) {
  return Matrix4x4::TRS(p, Quaternion::Euler(euler), scale);
}

// One piece of a skinned mesh: a primitive placed in the renderer's rest space, bound to one
// bone, or blended from bone0 at `from` to bone1 at `to` (a limb that stretches).
struct Piece {
  Mesh mesh;
  Matrix4x4 at;
  Color color = Color::white();
  int bone0 = 0;
  int bone1 = -1;
  Vector3 from, to;
};

Piece Rigid(const Mesh& mesh, const Matrix4x4& at, Color color, int bone) {
  Piece p;
  p.mesh = mesh;
  p.at = at;
  p.color = color;
  p.bone0 = bone;
  return p;
}
Piece Blend(const Mesh& mesh, const Matrix4x4& at, Color color, int bone0, int bone1, Vector3 from,
            Vector3 to) {
  Piece p = Rigid(mesh, at, color, bone0);
  p.bone1 = bone1;
  p.from = from;
  p.to = to;
  return p;
}

struct SkinMesh {
  Mesh mesh;
  std::vector<eng::BoneWeight> weights;
};

SkinMesh Assemble(const std::vector<Piece>& pieces) {
  std::vector<eng::MeshPart> parts;
  for (const Piece& p : pieces) parts.push_back({&p.mesh, p.at, p.color});
  SkinMesh out{Mesh::CombineTransformed(parts), {}};
  for (const Piece& p : pieces) {
    const int first = static_cast<int>(out.weights.size());
    for (int i = 0; i < p.mesh.VertexCount(); ++i) {
      eng::BoneWeight w{p.bone0, p.bone0, 1, 0};
      if (p.bone1 >= 0) {
        const Vector3 v = out.mesh.vertices[static_cast<size_t>(first + i)];
        const Vector3 axis = p.to - p.from;
        float t = Vector3::Dot(v - p.from, axis) / std::max(1e-6f, axis.SqrLength());
        t = std::clamp(t, 0.0f, 1.0f);
        t = t * t * (3 - 2 * t);
        w = {p.bone0, p.bone1, 1 - t, t};
      }
      out.weights.push_back(w);
    }
  }
  return out;
}

// The head: a dense sphere with the face on its front (+z) as small pieces of the same mesh,
// coloured by vertex, so the dents carry the face along.
Mesh BuildHeadMesh(int rings, int segments) {
  const float r = kHeadRadius;
  Mesh skull = Mesh::Sphere(r, rings, segments);
  Mesh blob = Mesh::Sphere(1, 8, 12);
  Mesh small = Mesh::Sphere(1, 6, 8);
  Mesh bead = Mesh::Capsule(1, 3, 8, 3);
  // A point on the skull's surface seen from the centre at yaw/pitch degrees, lifted by `out`.
  auto onSkull = [&](float yaw, float pitch, float out) {
    const float y = yaw * eng::kDeg2Rad, p = pitch * eng::kDeg2Rad;
    return Vector3{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)} * (r + out);
  };
  auto facing = [&](float yaw, float pitch) { return Vector3{-pitch, yaw, 0}; };
  std::vector<eng::MeshPart> parts;
  std::vector<std::unique_ptr<Mesh>> keep;
  parts.push_back({&skull, Matrix4x4::Identity(), kSkinTone});
  for (float side : {-1.0f, 1.0f}) {
    // Big friendly eyes with a white shine, pink cheeks and round ears.
    const float ey = side * 25, ep = 9;
    parts.push_back(
        {&blob, At(onSkull(ey, ep, -0.025f), facing(ey, ep), {0.085f, 0.118f, 0.05f}), kInk});
    parts.push_back(
        {&small, At(onSkull(ey - side * 4, ep + 6, 0.018f), facing(ey, ep), {0.03f, 0.034f, 0.02f}),
         kEyeWhite});
    parts.push_back(
        {&blob, At(onSkull(side * 42, -10, -0.03f), facing(side * 42, -10), {0.1f, 0.072f, 0.05f}),
         kCheek});
    parts.push_back({&blob,
                     At(onSkull(side * 92, 2, -0.05f), facing(side * 92, 2), {0.11f, 0.14f, 0.08f}),
                     kSkinTone});
  }
  // A round nose and a wide smile: overlapping beads along an arc that curls up at its ends.
  parts.push_back(
      {&blob, At(onSkull(0, -3, 0.0f), {}, {0.085f, 0.075f, 0.075f}), Color::Hex(0xFFB38A)});
  constexpr int kBeads = 9;
  for (int i = 0; i < kBeads; ++i) {
    const float u = -1 + 2.0f * i / (kBeads - 1);
    const float yaw = 30 * u;
    const float pitch = -27 + 9 * u * u;
    const float tilt = 90 + 32 * u;
    parts.push_back(
        {&bead, At(onSkull(yaw, pitch, -0.012f), {-pitch, yaw, tilt}, {0.036f, 0.034f, 0.034f}),
         kMouth});
  }
  // A tuft of hair peeking out under the hat.
  for (int i = 0; i < 3; ++i)
    parts.push_back(
        {&blob, At(onSkull(-25.0f + 25 * i, 62, -0.06f), {}, {0.13f, 0.09f, 0.13f}), kHair});
  Mesh head = Mesh::CombineTransformed(parts);
  head.name = "Head";
  return head;
}

Mesh BuildHatMesh() {
  Mesh dome = Mesh::Sphere(1, 8, 14);
  Mesh band = Mesh::Cylinder(1, 1, 14);
  Mesh ball = Mesh::Sphere(1, 6, 10);
  Mesh hat = Mesh::CombineTransformed({
      {&dome, At({0, 0.02f, 0}, {}, {0.5f, 0.36f, 0.5f}), Color::white()},
      {&band, At({0, 0.02f, 0}, {}, {0.53f, 0.12f, 0.53f}), kHatBand},
      {&ball, At({0, 0.42f, 0}, {}, {0.12f, 0.12f, 0.12f}), kHatBand},
  });
  hat.name = "Hat";
  return hat;
}

// A chunky starburst for the slap flash.
Mesh BuildStarMesh() {
  Mesh ray = Mesh::Box({0.07f, 0.34f, 0.04f});
  std::vector<eng::MeshPart> parts;
  for (int i = 0; i < 4; ++i) parts.push_back({&ray, At({}, {0, 0, 45.0f * i}), Color::white()});
  Mesh core = Mesh::Sphere(0.1f, 4, 8);
  parts.push_back({&core, Matrix4x4::Identity(), Color::white()});
  return Mesh::CombineTransformed(parts);
}

// ---- objects --------------------------------------------------------------------------------

Transform* Joint(const std::string& name, Transform* parent, Vector3 local, Vector3 euler = {}) {
  GameObject* o = GameObject::Create(name, parent->gameObject());
  o->transform()->setLocalPosition(local);
  o->transform()->setLocalEulerAngles(euler);
  return o->transform();
}

GameObject* Child(const std::string& name, Transform* parent, Vector3 local = {},
                  Vector3 euler = {}) {
  return Joint(name, parent, local, euler)->gameObject();
}

eng::SkinnedMeshRenderer* AddSkinned(GameObject* o, SkinMesh skin, std::vector<Transform*> bones,
                                     std::vector<std::shared_ptr<eng::Material>> materials) {
  auto* r = o->AddComponent<eng::SkinnedMeshRenderer>();
  skin.mesh.RecalculateBounds();
  r->sharedMesh = std::make_shared<Mesh>(std::move(skin.mesh));
  r->bones = std::move(bones);
  r->boneWeights = std::move(skin.weights);
  r->sharedMaterials = std::move(materials);
  r->rootBone = r->bones.empty() ? nullptr : r->bones.front();
  r->SetBindPosesFromCurrent();
  return r;
}

GameObject* FlatMesh(const std::string& name, Transform* parent, Mesh mesh, Color color,
                     Vector3 local, Vector3 euler = {}, bool unlit = false) {
  GameObject* o = Child(name, parent, local, euler);
  o->AddComponent<eng::MeshFilter>()->sharedMesh = std::make_shared<Mesh>(std::move(mesh));
  auto mat = eng::Material::Create(color, name);
  mat->unlit = unlit;
  o->AddComponent<eng::MeshRenderer>()->setSharedMaterial(mat);
  return o;
}

struct Arm {
  Transform* shoulder;
  Transform* elbow;
  Transform* wrist;
  Transform* hand;
};

Arm BuildArmJoints(Transform* chest, const std::string& side) {
  const bool right = side == "R";
  auto pos = [&](Vector3 p) { return right ? p : MirrorPos(p); };
  auto rot = [&](Vector3 e) { return right ? e : MirrorRot(e); };
  Arm a;
  a.shoulder =
      Joint("Shoulder_" + side, chest, pos({kShoulderX, kShoulderUp, 0}), rot(kArmRest.shoulder));
  a.elbow = Joint("Elbow_" + side, a.shoulder, {0, -kUpperArm, 0}, rot(kArmRest.elbow));
  // The wrist only moves (the slap stretches the forearm); the hand turns on it, so the forearm
  // never twists.
  a.wrist = Joint("Wrist_" + side, a.elbow, {0, -kForearm, 0});
  a.hand = Joint("Hand_" + side, a.wrist, {}, rot(kArmRest.hand));
  // Big mitten hands: the whole hand (and the slapping palm's collider) is scaled up.
  a.hand->setLocalScale({kHandScale, kHandScale, kHandScale});
  for (int f = 0; f < 3; ++f) {
    const size_t i = static_cast<size_t>(f);
    Transform* f1 = Joint(std::string(kFingers[f]) + "_" + side, a.hand,
                          pos({0, -kFingerBase, kFingerZ[f]}), rot(kHandRest.finger1[i]));
    Joint(std::string(kFingers[f]) + "2_" + side, f1, {0, -kFingerSeg, 0},
          rot(kHandRest.finger2[i]));
  }
  Transform* t1 =
      Joint("Thumb_" + side, a.hand, pos({-0.03f, -0.1f, 0.12f}), rot(kHandRest.thumb1));
  Joint("Thumb2_" + side, t1, {0, -0.11f, 0}, rot(kHandRest.thumb2));
  return a;
}

}  // namespace

CharacterHandler* BuildFighter(const std::string& name, eng::Vector3 position, float yawDegrees,
                               int skin) {
  eng::World::Get().BeginBuild();
  GameObject* root = GameObject::Create(name);
  Transform* rt = root->transform();
  rt->setPosition(position);
  rt->setEulerAngles({0, yawDegrees, 0});
  // The arm on the cameras' side (-z) is the active one.
  const bool leftHanded = rt->right().z > 1e-3f;
  const std::string act = leftHanded ? "L" : "R";

  // Skeleton.
  Transform* body = Joint("Body", rt, {});
  Transform* hips = Joint("Hips", body, {0, kHipsY, 0});
  Transform* chest = Joint("Chest", hips, {0, kWaistUp, 0});
  Transform* head = Joint("Head", chest, {0, kNeckUp, 0});
  std::map<std::string, Arm> arms{{"R", BuildArmJoints(chest, "R")},
                                  {"L", BuildArmJoints(chest, "L")}};

  // Bones shared by the body renderers; vertices are placed in the root's rest space.
  std::vector<Transform*> bones{rt, body, hips, chest, head};
  auto boneOf = [&](Transform* t) {
    for (size_t i = 0; i < bones.size(); ++i)
      if (bones[i] == t) return static_cast<int>(i);
    bones.push_back(t);
    return static_cast<int>(bones.size()) - 1;
  };
  auto restPos = [&](Transform* t) { return rt->InverseTransformPoint(t->position()); };
  auto restFrame = [&](Transform* t, Vector3 local, Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
    Matrix4x4 toRoot = rt->worldToLocalMatrix() * t->localToWorldMatrix();
    return toRoot * At(local, euler, scale);
  };

  // Shirt, trousers and shoes: one skinned mesh in the skin colour.
  std::vector<Piece> torso;
  {
    Mesh trunk = Mesh::Capsule(0.4f, 0.95f, 14, 4);
    Mesh belly = Mesh::Sphere(1, 8, 14);
    Mesh leg = Mesh::Capsule(0.15f, 0.95f, 10, 3);
    Mesh shoe = Mesh::Sphere(1, 6, 10);
    Mesh sleeve = Mesh::Capsule(0.13f, 0.42f, 10, 3);
    Mesh collar = Mesh::Cylinder(0.2f, 0.1f, 12);
    const int bRoot = 0, bHips = 2, bChest = 3;
    torso.push_back(Rigid(trunk, restFrame(chest, {0, 0.25f, 0}), Color::white(), bChest));
    torso.push_back(Rigid(belly, restFrame(hips, {0, 0.02f, 0.02f}, {}, {0.42f, 0.3f, 0.4f}),
                          kTrousers, bHips));
    torso.push_back(Rigid(collar, restFrame(chest, {0, 0.55f, 0}), Color::white(), bChest));
    for (float s : {-1.0f, 1.0f}) {
      // Legs stretch from the planted feet to the hips, so a lunge leans them.
      const Vector3 foot{s * 0.17f, 0.08f, 0}, top{s * 0.17f, kHipsY, 0};
      torso.push_back(Blend(leg, At({s * 0.17f, 0.44f, 0}, {}, {1, 0.86f, 1}), kTrousers, bRoot,
                            bHips, foot, top));
      torso.push_back(
          Rigid(shoe, At({s * 0.18f, 0.07f, 0.07f}, {}, {0.16f, 0.1f, 0.24f}), kShoes, bRoot));
    }
    for (const std::string& s : {std::string("R"), std::string("L")}) {
      const Arm& a = arms[s];
      const int b0 = boneOf(a.shoulder), b1 = boneOf(a.elbow);
      torso.push_back(Blend(sleeve, restFrame(a.shoulder, {0, -0.15f, 0}), Color::white(), b0, b1,
                            restPos(a.shoulder), restPos(a.elbow)));
    }
  }

  // Forearms and the big mitten hands in skin tone.
  std::vector<Piece> skinParts;
  {
    Mesh forearm = Mesh::Capsule(0.1f, 0.44f, 10, 3);
    Mesh palm = Mesh::Sphere(1, 8, 12);
    Mesh finger = Mesh::Capsule(0.062f, 0.19f, 8, 3);
    Mesh tip = Mesh::Capsule(0.06f, 0.16f, 8, 3);
    Mesh thumb = Mesh::Capsule(0.066f, 0.18f, 8, 3);
    for (const std::string& s : {std::string("R"), std::string("L")}) {
      const Arm& a = arms[s];
      const int be = boneOf(a.elbow), bw = boneOf(a.wrist), bh = boneOf(a.hand);
      skinParts.push_back(Blend(forearm, restFrame(a.elbow, {0, -0.17f, 0}), Color::white(), be, bw,
                                restPos(a.elbow), restPos(a.wrist)));
      skinParts.push_back(Rigid(palm, restFrame(a.hand, {0, -0.14f, 0}, {}, {0.1f, 0.16f, 0.155f}),
                                Color::white(), bh));
      for (int f = 0; f < 3; ++f) {
        Transform* f1 = a.hand->Find(std::string(kFingers[f]) + "_" + s);
        Transform* f2 = f1->Find(std::string(kFingers[f]) + "2_" + s);
        skinParts.push_back(
            Rigid(finger, restFrame(f1, {0, -0.05f, 0}), Color::white(), boneOf(f1)));
        skinParts.push_back(Rigid(tip, restFrame(f2, {0, -0.04f, 0}), Color::white(), boneOf(f2)));
      }
      Transform* t1 = a.hand->Find("Thumb_" + s);
      Transform* t2 = t1->Find("Thumb2_" + s);
      skinParts.push_back(Rigid(thumb, restFrame(t1, {0, -0.05f, 0}), Color::white(), boneOf(t1)));
      skinParts.push_back(Rigid(tip, restFrame(t2, {0, -0.04f, 0}), Color::white(), boneOf(t2)));
    }
  }

  std::vector<std::shared_ptr<eng::Material>> skinMats;
  for (int i = 0; i < 3; ++i)
    skinMats.push_back(eng::Material::Create(kSkinColors[i], "Skin" + std::to_string(i + 1)));

  GameObject* torsoObj = GameObject::Create("TorsoMesh", root);
  auto* torsoR = AddSkinned(torsoObj, Assemble(torso), bones, {skinMats[0]});
  GameObject* skinObj = GameObject::Create("HandsMesh", root);
  AddSkinned(skinObj, Assemble(skinParts), bones, {eng::Material::Create(kSkinTone, "Hands")});

  // The head: skinned to the head joint, carrying both deformers and the baked collider.
  GameObject* headObj = Child("HeadMesh", head, {0, kHeadUp, 0.02f});
  SkinMesh headSkin{BuildHeadMesh(headDetail.rings, headDetail.segments), {}};
  headSkin.weights.assign(headSkin.mesh.vertices.size(), eng::BoneWeight{0, 0, 1, 0});
  // Slot 0 draws the face (vertex colours on white); slot 1 holds the skin.
  auto* headR = AddSkinned(headObj, std::move(headSkin), {head},
                           {eng::Material::Create(Color::white(), "Face"), skinMats[0]});
  auto* soft = headObj->AddComponent<SoftBodyDeform>();
  soft->deformRadius = 0.16f;
  soft->deformStrength = 0.02f;
  soft->restoreSpeed = 1.5f;
  auto* face = headObj->AddComponent<MeshDeformEffect>();
  face->effectRadius = 0.26f;
  face->effectStrength = -0.15f;
  face->randomVertexCount = 10;
  soft->deformEffect = face;
  face->deform = soft;
  auto* meshCollider = headObj->AddComponent<CustomMeshCollider>();
  meshCollider->parentst = head;

  // The hat, worn on the head in the skin colour; a loose copy falls and fades at the end.
  Mesh hatMesh = BuildHatMesh();
  GameObject* hatObj = Child("Hat", head, {0, kHeadUp + 0.3f, 0.0f}, {-6, 0, 0});
  // No bones: the worn hat rides rigidly on the head joint.
  auto* hatR = AddSkinned(hatObj, {hatMesh, {}}, {}, {skinMats[0]});

  GameObject* loose = Child("LooseHat", rt, {0, 2.5f, 0});
  loose->AddComponent<eng::MeshFilter>()->sharedMesh = std::make_shared<Mesh>(hatMesh);
  loose->AddComponent<eng::MeshRenderer>()->setSharedMaterial(skinMats[0]);
  auto* looseCollider = loose->AddComponent<eng::SphereCollider>();
  looseCollider->radius = 0.24f;
  looseCollider->center = {0, 0.1f, 0};
  looseCollider->bounciness = 0.45f;
  auto* looseBody = loose->AddComponent<eng::Rigidbody>();
  looseBody->mass = 0.3f;
  looseBody->drag = 0.3f;
  looseBody->angularDrag = 1.5f;
  auto* fade = loose->AddComponent<FadeOutMaterial>();
  fade->fadeDelay = 1.2f;
  fade->fadeDuration = 1.5f;
  loose->SetActive(false);
  // Somewhere for the hat to land.
  auto* floor = Child("HatFloor", rt, {0, -0.05f, -0.6f})->AddComponent<eng::BoxCollider>();
  floor->size = {3.2f, 0.1f, 3.6f};

  // Hit flashes on the active cheek, where the other fighter's slaps land.
  const float cheekX = leftHanded ? -1.0f : 1.0f;
  Vector3 cheek{cheekX * 0.42f, kHeadUp - 0.08f, 0.2f};
  Mesh mark = Mesh::Sphere(1, 6, 10);
  GameObject* paint1 =
      FlatMesh("SlapMark", head, mark, Color::Hex(0xFF5252), cheek, {0, cheekX * 65, 0});
  paint1->transform()->setLocalScale({0.2f, 0.16f, 0.06f});
  GameObject* paint2 =
      FlatMesh("SlapStar", head, BuildStarMesh(), Color::Hex(0xFFEB3B),
               cheek + Vector3{cheekX * 0.22f, 0.12f, -0.05f}, {0, cheekX * 90, 15}, true);
  paint2->transform()->setLocalScale({1.6f, 1.6f, 1.6f});
  GameObject* ring = FlatMesh("SlapRing", head, Mesh::Cylinder(1, 1, 14), Color{1, 1, 1, 0.55f},
                              cheek + Vector3{cheekX * 0.1f, 0, 0}, {0, 0, 90}, true);
  ring->transform()->setLocalScale({0.42f, 0.02f, 0.42f});
  for (GameObject* e : {paint1, paint2, ring}) e->SetActive(false);

  // The slapping palm touches the other head through a kinematic body.
  GameObject* palm = Child("SlapPalm", arms[act].hand, {0, -0.2f, 0});
  palm->tag = "Deformer";
  palm->AddComponent<eng::SphereCollider>()->radius = 0.2f;
  auto* palmBody = palm->AddComponent<eng::Rigidbody>();
  palmBody->isKinematic = true;
  palmBody->useGravity = false;

  // Animator, fighter and its events.
  auto* animator = root->AddComponent<eng::Animator>();
  animator->setController(ControllerFor(leftHanded));

  auto* handler = root->AddComponent<CharacterHandler>();
  for (const auto& m : skinMats) handler->skins.push_back({m});
  handler->bodyParts = {torsoR, hatR};
  handler->head = headR;
  handler->animator = animator;
  handler->weights = {
      {"Rock", kRockLayer, 6, 1, 1},         {"Paper", kPaperLayer, 6, 0, 0},
      {"Sccior", kScciorLayer, 6, 0, 0},     {"ArmIdle", kArmIdleLayer, 4, 1, 1},
      {"ArmSwing", kArmSwingLayer, 6, 0, 0},
  };
  handler->effect_Paint1 = paint1;
  handler->effect_Paint2 = paint2;
  handler->effect_Deormation = ring;
  handler->deformLerpMesh = soft;
  handler->deformFace = face;
  handler->SetSkin(std::clamp(skin, 1, 3));

  auto* events = root->AddComponent<AnimationEvents>();
  events->characterHandler = handler;
  events->wornHat = hatObj;
  events->looseHat = fade;

  eng::World::Get().EndBuild();
  return handler;
}

}  // namespace scenes
