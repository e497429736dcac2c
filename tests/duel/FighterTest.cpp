// The fighter: round states into animator parameters and layer targets, the layer easing, the
// skins, the hit reaction's timers, the animation events, and the built fighter doing what the
// duel needs of it (two counted swings, the hand shapes, a slap that lands in time, the hat).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "duel/AnimationEvents.h"
#include "duel/CharacterHandler.h"
#include "duel/CustomMeshCollider.h"
#include "duel/FadeOutMaterial.h"
#include "duel/GameplayDesign.h"
#include "duel/MeshDeformEffect.h"
#include "duel/SoftBodyDeform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "scenes/DuelFighter.h"
#include "tests/duel/FighterTestKit.h"

using namespace eng;
using namespace fighter_test;

namespace {

const char* const kParams[] = {"takeslap", "slappos", "slap", "knockback", "swing", "win", "fail"};

// A fighter without a body: an animator with the seven parameters and one layer per weight.
class FighterHandlerTest : public FighterFixture {
 protected:
  void SetUp() override {
    FighterFixture::SetUp();
    auto controller = std::make_shared<AnimatorController>();
    for (const char* p : kParams) controller->AddBool(p);
    for (const char* l : {"Base", "Rock", "Paper", "Sccior", "ArmIdle", "ArmSwing"})
      controller->AddLayer(l, 0);
    World::Get().BeginBuild();
    GameObject* o = GameObject::Create("Fighter");
    animator = o->AddComponent<Animator>();
    animator->setController(controller);
    handler = o->AddComponent<CharacterHandler>();
    handler->animator = animator;
    handler->weights = {{"Rock", 1, 2, 0, 0},
                        {"Paper", 2, 2, 0, 0},
                        {"Sccior", 3, 2, 0, 0},
                        {"ArmIdle", 4, 2, 0, 0},
                        {"ArmSwing", 5, 2, 0, 0}};
    World::Get().EndBuild();
  }
  std::string Params() const {
    std::string s;
    for (const char* p : kParams) s += animator->GetBool(p) ? 'T' : 'F';
    return s;
  }
  std::vector<float> Targets() const {
    std::vector<float> t;
    for (const Weights& w : handler->weights) t.push_back(w.newWeightValue);
    return t;
  }
  Animator* animator = nullptr;
  CharacterHandler* handler = nullptr;
};

// Every state sets its parameters and the five layer targets; "win" and "fail" are left as they
// were by all but Idle, Win and Fail (checked from both starting values).
TEST_F(FighterHandlerTest, StatesSetParametersAndLayerTargets) {
  struct Case {
    const char* op;
    const char* params;          // takeslap slappos slap knockback swing win fail; '?' unchanged
    std::vector<float> targets;  // rock paper sccior armIdle armSwing
  } cases[] = {
      {"State_Idel", "FFFFFFF", {1, 0, 0, 1, 0}},
      {"State_SwingArm", "FFFFT??", {1, 0, 0, 1, 1}},
      {"State_Rock", "FFFFF??", {1, 0, 0, 1, 0}},
      {"State_Paper", "FFFFF??", {1, 1, 0, 1, 0}},
      {"State_Sccior", "FFFFF??", {1, 1, 1, 1, 0}},
      {"State_TakeSlap", "TFFFF??", {0, 0, 0, 0, 0}},
      {"State_Slapidle", "FTFFF??", {0, 1, 0, 0, 0}},
      {"State_Slap", "FTTFF??", {0, 1, 0, 0, 0}},
      {"State_KnockBack", "TFFTF??", {0, 0, 0, 0, 0}},
      {"State_Win", "FFFFFTF", {0, 0, 0, 0, 0}},
      {"State_Fail", "FFFFFFT", {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    for (bool before : {false, true}) {
      SCOPED_TRACE(std::string(c.op) + (before ? " from all true" : " from all false"));
      for (const char* p : kParams) animator->SetBool(p, before);
      for (Weights& w : handler->weights) w.newWeightValue = 0.5f;
      ASSERT_TRUE(handler->CallOp(c.op));
      std::string want = c.params;
      for (char& ch : want)
        if (ch == '?') ch = before ? 'T' : 'F';
      EXPECT_EQ(Params(), want);
      EXPECT_EQ(Targets(), c.targets);
    }
}

// Weights move by speed x delta towards a target of 0 or 1, overshoot on their last step and stay
// there; a speed of 0 never moves; other targets freeze; the animator layer follows.
TEST_F(FighterHandlerTest, LayerWeightsEaseWithoutClampingAndDriveTheAnimator) {
  struct Case {
    const char* what;
    float speed, target, start;
    int frames;
    float expected;
  } cases[] = {
      {"rising", 2, 1, 0, 15, 0.5f},
      {"falling", 3, 0, 1, 10, 0.5f},
      {"overshoots once and stays", 0.7f, 1, 0.99f, 30, 0.99f + 0.7f / 60},
      {"falls below 0 and stays", 0.7f, 0, 0.005f, 30, 0.005f - 0.7f / 60},
      {"speed 0 never moves", 0, 1, 0.25f, 120, 0.25f},
      {"a half target freezes", 5, 0.5f, 0.3f, 60, 0.3f},
  };
  Frames(1);  // Start: State_Idel
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Weights& w = handler->weights[CharacterHandler::kPaper];
    w.increaseSpeed = c.speed;
    w.newWeightValue = c.target;
    w.currentWeightValue = c.start;
    Frames(c.frames);
    EXPECT_NEAR(w.currentWeightValue, c.expected, 1e-4f);
    EXPECT_NEAR(animator->GetLayerWeight(w.layer), c.expected, 1e-4f);
  }
}

TEST_F(FighterHandlerTest, AnEmptyWeightListIsFineAndSettersIgnoreMissingEntries) {
  handler->weights.clear();
  Frames(2);
  handler->State_Sccior();
  handler->SetWeightArmSwing(1);
  Frames(2);
  EXPECT_TRUE(handler->weights.empty());
}

// Skins are numbered from 1: the head takes the skin in its second slot, the body parts in
// their first. Numbers outside the list and a head with one slot are reported, not fatal.
TEST_F(FighterHandlerTest, SetSkinUsesTheNumberedEntryAndReportsBadInput) {
  World::Get().BeginBuild();
  auto* head = GameObject::Create("Head")->AddComponent<SkinnedMeshRenderer>();
  auto* shirt = GameObject::Create("Shirt")->AddComponent<SkinnedMeshRenderer>();
  auto* hat = GameObject::Create("Hat")->AddComponent<SkinnedMeshRenderer>();
  World::Get().EndBuild();
  auto face = Material::Create(Color::white(), "Face");
  std::vector<std::shared_ptr<Material>> mats;
  for (uint32_t c : {0x1E88E5u, 0xE53935u, 0x8E24AAu})
    mats.push_back(Material::Create(Color::Hex(c)));
  for (const auto& m : mats) handler->skins.push_back({m});
  head->sharedMaterials = {face, mats[0]};
  shirt->sharedMaterials = {mats[0]};
  handler->head = head;
  handler->bodyParts = {shirt, hat};

  handler->SetSkin(2);
  EXPECT_EQ(head->sharedMaterials[0], face);
  EXPECT_EQ(head->sharedMaterials[1], mats[1]);
  EXPECT_EQ(shirt->sharedMaterials[0], mats[1]);
  EXPECT_EQ(hat->sharedMaterials.size(), 1u);
  EXPECT_EQ(hat->sharedMaterials[0], mats[1]);

  for (int bad : {0, 4, -1}) {
    Trace::ClearCaptured();
    handler->SetSkin(bad);
    EXPECT_EQ(Lines("error").size(), 1u) << bad;
    EXPECT_EQ(shirt->sharedMaterials[0], mats[1]) << bad;
  }
  head->sharedMaterials = {face};
  Trace::ClearCaptured();
  handler->SetSkin(3);
  EXPECT_EQ(Lines("error").size(), 1u);
  EXPECT_EQ(head->sharedMaterials.size(), 1u);
  EXPECT_EQ(shirt->sharedMaterials[0], mats[2]);
}

// A fighter with its effect objects and a soft body, for the hit reaction's timers.
class HitReactionTest : public FighterHandlerTest {
 protected:
  void SetUp() override {
    FighterHandlerTest::SetUp();
    World::Get().BeginBuild();
    for (auto* e : {&paint1, &paint2, &deformation}) {
      *e = GameObject::Create("Effect");
      (*e)->SetActive(false);
    }
    soft = GameObject::Create("Head")->AddComponent<SoftBodyDeform>();
    World::Get().EndBuild();
    handler->effect_Paint1 = paint1;
    handler->effect_Paint2 = paint2;
    handler->effect_Deormation = deformation;
    handler->deformLerpMesh = soft;
    Frames(1);
  }
  GameObject *paint1 = nullptr, *paint2 = nullptr, *deformation = nullptr;
  SoftBodyDeform* soft = nullptr;
};

TEST_F(HitReactionTest, OneHitFlashesSpringsAndKnocksBackOnItsTimers) {
  handler->State_TakeSlap();
  handler->ApplyEffect();
  EXPECT_TRUE(paint1->activeSelf() && paint2->activeSelf() && deformation->activeSelf());
  EXPECT_TRUE(soft->AtiveHitEffect);
  EXPECT_FALSE(animator->GetBool("knockback"));
  struct Check {
    double at;
    bool paint, deformation, soft, knockback;
  } checks[] = {{0.05, true, true, true, true},    {0.17, true, false, true, true},
                {0.25, false, false, true, true},  {0.55, false, false, true, false},
                {2.45, false, false, true, false}, {2.55, false, false, false, false}};
  double t = 0;
  for (const Check& c : checks) {
    Frames(static_cast<int>(std::lround((c.at - t) / kFrame)));
    t = c.at;
    SCOPED_TRACE(c.at);
    EXPECT_EQ(paint1->activeSelf(), c.paint);
    EXPECT_EQ(paint2->activeSelf(), c.paint);
    EXPECT_EQ(deformation->activeSelf(), c.deformation);
    EXPECT_EQ(soft->AtiveHitEffect, c.soft);
    EXPECT_EQ(animator->GetBool("knockback"), c.knockback);
  }
}

// Two slaps 1.5 s apart: each starts its own timers, so the first one's 2.5 s timer switches
// the body's springing off at 2.5 s although the second slap came later.
TEST_F(HitReactionTest, TheFirstHitsTimerEndsTheSpringingOfASecondHit) {
  handler->ApplyEffect();
  Frames(90);  // 1.5 s
  handler->ApplyEffect();
  EXPECT_TRUE(soft->AtiveHitEffect);
  Frames(6);  // 1.6 s: the second knock-back is on
  EXPECT_TRUE(animator->GetBool("knockback"));
  Frames(54);  // 2.5 s: the first hit's timer ends the springing
  EXPECT_FALSE(soft->AtiveHitEffect);
  Frames(60);  // 3.5 s
  EXPECT_FALSE(soft->AtiveHitEffect);
}

TEST_F(HitReactionTest, KnockBackGoesBackToTakeSlapThenIdle) {
  handler->State_KnockBack();
  EXPECT_EQ(Params(), "TFFTFFF");
  Frames(27);  // 0.45 s
  EXPECT_EQ(Params(), "TFFFFFF");
  Frames(36);  // 1.05 s
  EXPECT_EQ(Params(), "FFFFFFF");
}

TEST_F(HitReactionTest, TheCounterAndTheSwingResetWorkFromEitherSide) {
  World::Get().BeginBuild();
  auto* events = handler->gameObject()->AddComponent<AnimationEvents>();
  World::Get().EndBuild();
  events->characterHandler = handler;
  handler->State_SwingArm();
  events->Counts();
  handler->SwingsCounter();
  EXPECT_EQ(handler->countSwing, 2);
  handler->State_SwingArm();
  EXPECT_EQ(handler->countSwing, 0);
}

// The hit event reaches the duel through its accessor (beep, health, shake) and starts the
// other fighter's hit reaction; without a duel or an opponent it still does not fail.
TEST_F(HitReactionTest, HitEffectReachesTheDuelAndTheOtherFighter) {
  World::Get().BeginBuild();
  GameObject* beep = GameObject::Create("BeepSound");
  beep->SetActive(false);
  auto* duel = GameObject::Create("GameplayDesign")->AddComponent<GameplayDesign>();
  auto* events = GameObject::Create("Slapper")->AddComponent<AnimationEvents>();
  World::Get().EndBuild();
  duel->BeepSound = beep;
  duel->player1Win = true;
  events->opponetHandler = handler;
  Frames(1);
  events->HitEffect();
  EXPECT_TRUE(beep->activeSelf());
  EXPECT_FLOAT_EQ(duel->player2Health, 2);
  EXPECT_FLOAT_EQ(duel->player1Health, 3);
  EXPECT_TRUE(soft->AtiveHitEffect);
  EXPECT_TRUE(paint1->activeSelf());

  events->opponetHandler = nullptr;
  events->HitEffect();
  EXPECT_FLOAT_EQ(duel->player2Health, 1);
}

using FighterEventsTest = FighterFixture;

TEST_F(FighterEventsTest, HitEffectWithoutDuelOrOpponentDoesNotFail) {
  World::Get().BeginBuild();
  auto* events = GameObject::Create("Slapper")->AddComponent<AnimationEvents>();
  World::Get().EndBuild();
  Frames(1);
  events->HitEffect();
  events->Counts();
  events->LoseHat();
  Frames(2);
  SUCCEED();
}

// ---- the built fighter -------------------------------------------------------------------

class BuiltFighterTest : public FighterFixture {
 protected:
  void SetUp() override {
    FighterFixture::SetUp();
    World::Get().BeginBuild();
    beep = GameObject::Create("BeepSound");
    beep->SetActive(false);
    duel = GameObject::Create("GameplayDesign")->AddComponent<GameplayDesign>();
    p1 = scenes::BuildFighter("Player1", {-scenes::kDuelSpacing / 2, 0, 0}, 90, 1);
    p2 = scenes::BuildFighter("Player2", {scenes::kDuelSpacing / 2, 0, 0}, -90, 2);
    Events(p1)->opponetHandler = p2;
    Events(p2)->opponetHandler = p1;
    World::Get().EndBuild();
    duel->BeepSound = beep;
    Frames(1);
  }
  static AnimationEvents* Events(CharacterHandler* h) {
    return h->gameObject()->GetComponent<AnimationEvents>();
  }
  static Transform* Find(CharacterHandler* h, const std::string& name) {
    std::vector<Transform*> open{h->transform()};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      if (t->gameObject()->name == name) return t;
      for (Transform* c : t->children()) open.push_back(c);
    }
    return nullptr;
  }
  GameObject* beep = nullptr;
  GameplayDesign* duel = nullptr;
  CharacterHandler *p1 = nullptr, *p2 = nullptr;
};

TEST_F(BuiltFighterTest, TheFighterIsWiredTheWayTheDuelNeedsIt) {
  for (CharacterHandler* h : {p1, p2}) {
    SCOPED_TRACE(h->name());
    ASSERT_TRUE(h->animator && h->head && h->deformFace && h->deformLerpMesh);
    EXPECT_EQ(h->skins.size(), 3u);
    EXPECT_EQ(h->weights.size(), 5u);
    EXPECT_EQ(h->animator->layerCount(), 6);
    for (const Weights& w : h->weights) EXPECT_EQ(h->animator->GetLayerName(w.layer), w.name);
    // A dense head, and both deformers on the very mesh the head draws.
    const auto& mesh = h->head->sharedMesh;
    EXPECT_GE(mesh->VertexCount(), 2000);
    EXPECT_LE(mesh->VertexCount(), 8000);
    EXPECT_EQ(h->deformLerpMesh->deformableMesh, mesh);
    EXPECT_EQ(h->deformFace->deformableMesh, mesh);
    EXPECT_NE(h->head->GetComponent<CustomMeshCollider>(), nullptr);
    EXPECT_FALSE(h->deformLerpMesh->AtiveHitEffect);
  }
  // The slapping palm is the hand on the cameras' side: right for player 1, left for player 2.
  Transform* palm1 = Find(p1, "SlapPalm");
  Transform* palm2 = Find(p2, "SlapPalm");
  ASSERT_TRUE(palm1 && palm2);
  EXPECT_EQ(palm1->parent()->gameObject()->name, "Hand_R");
  EXPECT_EQ(palm2->parent()->gameObject()->name, "Hand_L");
  for (Transform* palm : {palm1, palm2}) {
    EXPECT_EQ(palm->gameObject()->tag, "Deformer");
    EXPECT_NE(palm->gameObject()->GetComponent<SphereCollider>(), nullptr);
  }
  // Player 1 wears skin 1 and player 2 skin 2 on the shirt and in the head's second slot.
  EXPECT_EQ(p1->bodyParts[0]->sharedMaterials[0], p1->skins[0].body_Mat);
  EXPECT_EQ(p2->bodyParts[0]->sharedMaterials[0], p2->skins[1].body_Mat);
  EXPECT_EQ(p2->head->sharedMaterials[1], p2->skins[1].body_Mat);
}

// Player 1's counter reaches 2 during the swing (the duel waits for exactly that), and
// State_SwingArm in the middle of a swing starts the count again.
TEST_F(BuiltFighterTest, TheSwingCountsTwoAndRestartsOnSwingArm) {
  p1->State_SwingArm();
  p2->State_SwingArm();
  double first = SecondsUntil([&] { return p1->countSwing == 1; }, 2);
  ASSERT_GT(first, 0);
  p1->State_SwingArm();
  EXPECT_EQ(p1->countSwing, 0);
  double second = SecondsUntil([&] { return p1->countSwing == 1; }, 2);
  EXPECT_GT(second, 0.3);  // the next down-beat, not a replay of the one just counted
  double two = SecondsUntil([&] { return p1->countSwing == 2; }, 2);
  EXPECT_GT(two, 0.3);
  EXPECT_LT(two, 1.0);
  EXPECT_EQ(p2->countSwing, 3);  // never reset: its own three down-beats
  // Showing the hand stops the counting.
  p1->State_Rock();
  Frames(120);
  EXPECT_EQ(p1->countSwing, 2);
}

// The hand layers drive what shows: paper over rock, scissors over both, on the active hand.
TEST_F(BuiltFighterTest, HandLayersShowRockPaperAndScissors) {
  struct Case {
    const char* state;
    bool extended[3];  // index, middle, ring
  } cases[] = {{"State_Rock", {false, false, false}},
               {"State_Paper", {true, true, true}},
               {"State_Sccior", {true, true, false}}};
  const char* fingers[] = {"Index", "Middle", "Ring"};
  for (const Case& c : cases)
    for (auto [h, side] : {std::pair{p1, "R"}, std::pair{p2, "L"}}) {
      SCOPED_TRACE(std::string(c.state) + " " + h->name());
      h->CallOp(c.state);
      Frames(40);
      Transform* hand = Find(h, std::string("Hand_") + side);
      ASSERT_NE(hand, nullptr);
      const Vector3 along = hand->rotation() * Vector3{0, -1, 0};
      for (int f = 0; f < 3; ++f) {
        Transform* tip = Find(h, std::string(fingers[f]) + "2_" + side);
        ASSERT_NE(tip, nullptr);
        const float cosine = Vector3::Dot(along, tip->rotation() * Vector3{0, -1, 0});
        EXPECT_EQ(cosine > 0.8f, c.extended[f]) << fingers[f] << " cos " << cosine;
      }
    }
}

// The round winner's slap: the hit event lands well within 0.45 s of State_Slap, the slapping
// palm really touches the other face (a "Deformer" contact), and the face dents.
TEST_F(BuiltFighterTest, TheSlapLandsInTimeAndTouchesTheOtherFace) {
  for (int winner : {1, 2}) {
    SCOPED_TRACE(winner);
    CharacterHandler* slapper = winner == 1 ? p1 : p2;
    CharacterHandler* loser = winner == 1 ? p2 : p1;
    float& loserHealth = winner == 1 ? duel->player2Health : duel->player1Health;
    duel->player1Win = winner == 1;
    duel->player2Win = winner == 2;
    const float before = loserHealth;
    loser->State_TakeSlap();
    slapper->State_Slapidle();
    Frames(40);
    Trace::ClearCaptured();
    auto rest = *loser->deformLerpMesh->deformedVertices;
    const auto headBefore = loser->head->sharedMesh->vertices;
    slapper->State_Slap();
    double landed = SecondsUntil([&] { return loserHealth < before; }, 1);
    EXPECT_GT(landed, 0.05);
    EXPECT_LT(landed, 0.3);
    EXPECT_FLOAT_EQ(loserHealth, before - 1);
    EXPECT_TRUE(loser->deformLerpMesh->AtiveHitEffect);
    EXPECT_FALSE(slapper->deformLerpMesh->AtiveHitEffect);
    Frames(10);
    EXPECT_GT(Count(Lines("info"), "Hits"), 0);
    EXPECT_NE(*loser->deformLerpMesh->deformedVertices, rest);
    EXPECT_NE(loser->head->sharedMesh->vertices, headBefore);
    // Round over: both back to idle, and the reactions run out.
    loser->State_Idel();
    slapper->State_Idel();
    Frames(200);
  }
}

// The round's other poses keep the fighter's own palm off its own face.
TEST_F(BuiltFighterTest, NoPoseTouchesTheFightersOwnFace) {
  for (const char* op : {"State_SwingArm", "State_Rock", "State_Paper", "State_Sccior",
                         "State_TakeSlap", "State_Slapidle", "State_Win", "State_Idel"}) {
    p1->CallOp(op);
    p2->CallOp(op);
    Frames(50);
  }
  EXPECT_EQ(Count(Lines("info"), "Hits"), 0);
}

// The knock-out throws the hat: the worn one goes, the loose one falls, fades and switches off.
TEST_F(BuiltFighterTest, TheLoserLosesItsHatAtTheKnockOut) {
  p1->State_Win();
  p2->State_Fail();
  Transform* worn = Find(p2, "Hat");
  Transform* loose = Find(p2, "LooseHat");
  ASSERT_TRUE(worn && loose);
  EXPECT_TRUE(worn->gameObject()->activeSelf());
  EXPECT_FALSE(loose->gameObject()->activeSelf());
  double off = SecondsUntil([&] { return !worn->gameObject()->activeSelf(); }, 2);
  ASSERT_GT(off, 0);
  EXPECT_TRUE(loose->gameObject()->activeSelf());
  EXPECT_EQ(loose->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color,
            p2->skins[1].body_Mat->color);
  const float startY = loose->position().y;
  Frames(60);
  EXPECT_LT(loose->position().y, startY - 0.5f);
  EXPECT_GT(loose->position().y, -0.5f);  // landed on the floor under the fighter
  double gone = SecondsUntil([&] { return !loose->gameObject()->activeSelf(); }, 4);
  EXPECT_GT(gone, 0);
  EXPECT_TRUE(worn->gameObject()->activeSelf() == false);
  EXPECT_TRUE(Find(p1, "Hat")->gameObject()->activeSelf());
}

}  // namespace
