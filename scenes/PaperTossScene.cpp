// Build index 11, "PaperToss": a bright playroom seen from where the child stands, a waste bin
// on a rug in front of the back wall with its scoring trigger inside and its rim trigger, a
// desk with books, a window, the throw point at the bottom of the view, the pool of crumpled
// paper balls, the charge bar, the landed and chances counters, the bin's 3D score, sparkles
// and confetti, and the hub's popups.
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "games/papertoss/PaperCollsionCheck.h"
#include "games/papertoss/PaperController.h"
#include "games/papertoss/PaperScroe.h"
#include "games/papertoss/PaperTrail.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "shell/SoundContainer.h"
#include "shell/SoundManager.h"
#include "shell/UIController.h"
#include "toolkit/ObjectPooler.h"
#include "toolkit/UI_Scale.h"

#include <cmath>
#include <memory>
#include <string>

namespace scenes {

using eng::Color;
using eng::GameObject;
using eng::Mesh;
using eng::Vector2;
using eng::Vector3;

namespace {

const Color kFloor = Color::Hex(0xFFE0B2);
const Color kWall = Color::Hex(0xB3E5FC);
const Color kSideWall = Color::Hex(0x81D4FA);
const Color kWood = Color::Hex(0xC98B55);
const Color kWoodDark = Color::Hex(0x9C6535);
const Color kPaper = Color::Hex(0xFFF8E1);

// The surfaces a throw can be aimed at (floor, walls, desk) are on their own layer.
constexpr int kAimLayer = 9;

// The room: the child stands at the open front (z < 0) and looks at the back wall.
constexpr float kBackWallZ = 2.5f;
constexpr float kSideWallX = 4.2f;
constexpr float kWallHeight = 4.5f;
const Vector3 kBinAt{0, 0, 1.95f};
constexpr float kBinBottomRadius = 0.36f;
constexpr float kBinTopRadius = 0.48f;
constexpr float kBinHeight = 0.7f;
constexpr int kBinSides = 10;
const Vector3 kThrowPoint{0, 0.6f, -0.6f};
constexpr float kBallRadius = 0.12f;

// Four levels: balls to land out of balls given. The pool holds fewer balls than the biggest
// level gives, so balls thrown earlier come back in play.
const PaperController::Levels kLevels[] = {{2, 5}, {3, 6}, {4, 7}, {5, 8}};
constexpr int kPoolSize = 4;

constexpr float kMaxThrowForce = 10;
constexpr float kChargePerSecond = 6;

GameObject* AddMesh(GameObject* parent, const std::string& name, Mesh mesh, Color color,
                    Vector3 pos, Vector3 euler = {0, 0, 0}, bool doubleSided = false) {
  GameObject* o = GameObject::Create(name);
  if (parent) o->transform()->SetParent(parent->transform(), false);
  o->transform()->setLocalPosition(pos);
  o->transform()->setLocalEulerAngles(euler);
  o->AddComponent<eng::MeshFilter>()->sharedMesh = std::make_shared<Mesh>(std::move(mesh));
  auto material = eng::Material::Create(color, name);
  material->doubleSided = doubleSided;
  o->AddComponent<eng::MeshRenderer>()->setSharedMaterial(material);
  return o;
}

// A box that is drawn, blocks balls and can be aimed at.
GameObject* AddAimBox(GameObject* parent, const std::string& name, Vector3 size, Color color,
                      Vector3 pos) {
  GameObject* o = AddMesh(parent, name, Mesh::Box(size), color, pos);
  o->layer = kAimLayer;
  o->AddComponent<eng::BoxCollider>()->size = size;
  return o;
}

// ---- meshes ----

// The two triangles of a quad p0 p1 p2 p3, wound to face one way or the other.
constexpr int kFacingOut[6] = {0, 2, 1, 0, 3, 2};
constexpr int kFacingIn[6] = {0, 1, 2, 0, 2, 3};

// One ring of a tapered tube: quads between radius r0 at y0 and r1 at y1, facing out.
void AddTubeQuads(Mesh& m, float r0, float y0, float r1, float y1, int sides, bool outward) {
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * eng::kPi * i / sides, a1 = 2 * eng::kPi * (i + 1) / sides;
    Vector3 p[4] = {{r0 * std::cos(a0), y0, r0 * std::sin(a0)},
                    {r1 * std::cos(a0), y1, r1 * std::sin(a0)},
                    {r1 * std::cos(a1), y1, r1 * std::sin(a1)},
                    {r0 * std::cos(a1), y0, r0 * std::sin(a1)}};
    int base = m.VertexCount();
    for (const Vector3& v : p) m.vertices.push_back(v);
    for (int k : outward ? kFacingOut : kFacingIn) m.triangles.push_back(base + k);
  }
}

// A flat ring (or disc when rInner is 0) at height y facing up or down.
void AddAnnulus(Mesh& m, float rInner, float rOuter, float y, int sides, bool up) {
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * eng::kPi * i / sides, a1 = 2 * eng::kPi * (i + 1) / sides;
    Vector3 p[4] = {{rInner * std::cos(a0), y, rInner * std::sin(a0)},
                    {rOuter * std::cos(a0), y, rOuter * std::sin(a0)},
                    {rOuter * std::cos(a1), y, rOuter * std::sin(a1)},
                    {rInner * std::cos(a1), y, rInner * std::sin(a1)}};
    int base = m.VertexCount();
    for (const Vector3& v : p) m.vertices.push_back(v);
    // A disc's quads meet in the middle: their second triangle would have no area.
    const int count = rInner > 0 ? 6 : 3;
    for (int k = 0; k < count; ++k) m.triangles.push_back(base + (up ? kFacingOut : kFacingIn)[k]);
  }
}

Mesh Finish(Mesh m, const std::string& name) {
  m.name = name;
  m.RecalculateNormals();
  m.RecalculateBounds();
  return m;
}

// The bin's open tub: a tapered wall and a bottom, seen from inside and out.
Mesh BinTub() {
  Mesh m;
  AddTubeQuads(m, kBinBottomRadius, 0, kBinTopRadius, kBinHeight, kBinSides, true);
  AddAnnulus(m, 0, kBinBottomRadius, 0.02f, kBinSides, true);
  return Finish(std::move(m), "BinTub");
}

// A chunky band around the bin's top edge, straddling the wall: drawn as the rim, and the
// shape of the trigger that notices a ball touching it.
Mesh RimBand() {
  const float in = kBinTopRadius - 0.05f, out = kBinTopRadius + 0.05f;
  const float y0 = kBinHeight - 0.08f, y1 = kBinHeight + 0.03f;
  Mesh m;
  AddTubeQuads(m, out, y0, out, y1, kBinSides, true);
  AddTubeQuads(m, in, y0, in, y1, kBinSides, false);
  AddAnnulus(m, in, out, y1, kBinSides, true);
  AddAnnulus(m, in, out, y0, kBinSides, false);
  return Finish(std::move(m), "RimBand");
}

// A crumpled paper ball: a coarse sphere whose corners are pushed in and out. Corners that
// meet at the same spot move together, so the surface stays closed.
Mesh CrumpledBall() {
  Mesh m = Mesh::Sphere(kBallRadius, 4, 7);
  for (Vector3& v : m.vertices) {
    int hx = static_cast<int>(std::lround(v.x * 1000)),
        hy = static_cast<int>(std::lround(v.y * 1000)),
        hz = static_cast<int>(std::lround(v.z * 1000));
    // Unsigned products: the hash wraps round instead of overflowing.
    unsigned h = static_cast<unsigned>(hx) * 73856093u ^ static_cast<unsigned>(hy) * 19349663u ^
                 static_cast<unsigned>(hz) * 83492791u;
    float bump = 0.82f + 0.3f * static_cast<float>(h % 1000) / 1000.0f;
    v = v * bump;
  }
  m.uv.clear();
  return Finish(std::move(m), "CrumpledPaper");
}

// ---- the room ----

void BuildRoom() {
  GameObject* room = GameObject::Create("Room");
  const float front = -3.5f, depth = kBackWallZ - front;
  AddAimBox(room, "Floor", {2 * kSideWallX, 0.2f, depth}, kFloor, {0, -0.1f, front + depth / 2});
  AddMesh(room, "Rug", Mesh::Cylinder(1.2f, 0.03f, 12), kit::kGrass, {0, 0.015f, kBinAt.z - 0.2f});
  // The back wall is soft like a pin board: a ball that hits it drops straight down, so a
  // throw over the bin that reaches the wall falls in.
  AddAimBox(room, "BackWall", {2 * kSideWallX, kWallHeight, 0.3f}, kWall,
            {0, kWallHeight / 2, kBackWallZ + 0.15f})
      ->GetComponent<eng::BoxCollider>()
      ->bounciness = 0.05f;
  for (float side : {-1.0f, 1.0f})
    AddAimBox(room, side < 0 ? "LeftWall" : "RightWall", {0.3f, kWallHeight, depth}, kSideWall,
              {side * (kSideWallX + 0.15f), kWallHeight / 2, front + depth / 2});
  // A skirting board, a window with a sun and a plant keep the room friendly.
  AddMesh(room, "Skirting", Mesh::Box({2 * kSideWallX, 0.16f, 0.06f}), kit::kCream,
          {0, 0.08f, kBackWallZ - 0.02f});
  const Vector3 window{-2.3f, 1.55f, kBackWallZ};
  AddMesh(room, "WindowFrame", Mesh::Box({1.5f, 1.1f, 0.08f}), Color::white(),
          window + Vector3{0, 0, -0.03f});
  AddMesh(room, "WindowSky", Mesh::Box({1.25f, 0.85f, 0.06f}), kit::kSky,
          window + Vector3{0, 0, -0.07f});
  AddMesh(room, "WindowBar", Mesh::Box({0.08f, 0.85f, 0.05f}), Color::white(),
          window + Vector3{0, 0, -0.1f});
  AddMesh(room, "Sun", Mesh::Sphere(0.16f, 5, 10), kit::kYellow,
          window + Vector3{0.33f, 0.17f, -0.12f});
  AddMesh(room, "PlantPot", Mesh::Cylinder(0.2f, 0.36f, 8), kit::kCoral, {-2.9f, 0.18f, 1.6f});
  AddMesh(room, "PlantLeaves", Mesh::Sphere(0.38f, 4, 7), kit::kGrass, {-2.9f, 0.7f, 1.6f});
  AddMesh(room, "PlantTop", Mesh::Sphere(0.26f, 4, 7), Color::Hex(0x81C784), {-2.8f, 1.02f, 1.55f});

  // The desk on the right, with books and a pencil cup.
  GameObject* desk = GameObject::Create("Desk");
  desk->transform()->setPosition({2.3f, 0, kBackWallZ - 0.5f});
  AddAimBox(desk, "DeskTop", {1.8f, 0.12f, 0.9f}, kWood, {0, 0.76f, 0});
  for (float x : {-0.78f, 0.78f})
    for (float z : {-0.34f, 0.34f})
      AddMesh(desk, "DeskLeg", Mesh::Box({0.1f, 0.7f, 0.1f}), kWoodDark, {x, 0.35f, z});
  AddMesh(desk, "BookBlue", Mesh::Box({0.5f, 0.12f, 0.36f}), Color::Hex(0x1E88E5),
          {-0.4f, 0.88f, 0}, {0, 8, 0});
  AddMesh(desk, "BookCoral", Mesh::Box({0.44f, 0.1f, 0.32f}), kit::kCoral, {-0.38f, 0.99f, 0},
          {0, -10, 0});
  AddMesh(desk, "BookYellow", Mesh::Box({0.4f, 0.09f, 0.3f}), kit::kYellow, {-0.4f, 1.085f, 0},
          {0, 18, 0});
  AddMesh(desk, "PencilCup", Mesh::Cylinder(0.1f, 0.24f, 8), kit::kGrape, {0.45f, 0.94f, 0.05f});
  AddMesh(desk, "Pencil", Mesh::Box({0.04f, 0.36f, 0.04f}), kit::kGrass, {0.43f, 1.08f, 0.05f},
          {0, 0, 12});

  GameObject* sun = GameObject::Create("KeyLight");
  sun->transform()->setEulerAngles({50, -30, 0});
  auto* light = sun->AddComponent<eng::Light>();
  light->intensity = 0.6f;
  light->ambient = 0.6f;
}

// The bin on the rug: the tub (drawn and solid), the rim band with the feedback trigger, the
// scoring trigger low inside, the score board behind it with its 3D text, and the sparkles.
PaperScroe* BuildBin() {
  GameObject* bin = GameObject::Create("Bin");
  bin->transform()->setPosition(kBinAt);
  GameObject* tub = AddMesh(bin, "BinTub", BinTub(), kit::kGrape, {0, 0, 0}, {0, 0, 0}, true);
  tub->AddComponent<eng::MeshCollider>()->setSharedMesh(
      *tub->GetComponent<eng::MeshFilter>()->sharedMesh);
  GameObject* rim = AddMesh(bin, "BinRim", RimBand(), kit::kYellow, {0, 0, 0});
  auto* rimTrigger = rim->AddComponent<eng::MeshCollider>();
  rimTrigger->setSharedMesh(*rim->GetComponent<eng::MeshFilter>()->sharedMesh);
  rimTrigger->isTrigger = true;
  rim->AddComponent<PaperCollsionCheck>();

  GameObject* scoreObj = GameObject::Create("PaperScroe");
  scoreObj->transform()->SetParent(bin->transform(), false);
  // High in the tub, so a landed ball stops where it still peeks out over the rim.
  scoreObj->transform()->setLocalPosition({0, 0.5f, 0});
  auto* inside = scoreObj->AddComponent<eng::BoxCollider>();
  inside->isTrigger = true;
  inside->size = {0.56f, 0.2f, 0.56f};
  auto* score = scoreObj->AddComponent<PaperScroe>();

  // The bin's count on a sign on the wall beside it, clear of the balls' way in (world text
  // is drawn over the meshes).
  const Vector3 sign{1.0f, 1.2f, kBackWallZ};
  GameObject* board = AddMesh(nullptr, "ScoreSign", Mesh::Box({0.56f, 0.56f, 0.06f}), kit::kGrape,
                              sign + Vector3{0, 0, -0.03f});
  AddMesh(board, "ScoreSignEdge", Mesh::Box({0.66f, 0.66f, 0.03f}), kit::kYellow, {0, 0, 0.02f});
  GameObject* text = GameObject::Create("txScore");
  text->transform()->setPosition(sign + Vector3{0, 0, -0.1f});
  auto* tm = text->AddComponent<eng::TextMesh>();
  tm->text = "0";
  tm->fontSize = 96;
  tm->characterSize = 0.4f;
  tm->outlineWidth = 8;
  score->txScore = tm;

  GameObject* sparkleObj = GameObject::Create("particlesScore");
  sparkleObj->transform()->setPosition(kBinAt + Vector3{0, kBinHeight + 0.05f, 0});
  auto* sparkles = sparkleObj->AddComponent<eng::ParticleSystem>();
  sparkles->playOnAwake = false;
  sparkles->burstCount = 40;
  sparkles->duration = 0.5f;
  sparkles->spreadAngle = 35;
  sparkles->startSpeed = {2, 3.5f};
  sparkles->startLifetime = {0.6f, 1.0f};
  sparkles->startSize = {0.05f, 0.1f};
  sparkles->shapeRadius = 0.25f;
  sparkles->shapes = eng::kParticleStar | eng::kParticleCircle;
  sparkles->colors = {kit::kYellow, Color::white(), kit::kCoral};
  score->particlesScore = sparkles;
  return score;
}

std::shared_ptr<Mesh> PaperMesh() {
  static const auto mesh = std::make_shared<Mesh>(CrumpledBall());
  return mesh;
}

// The pool's template: one crumpled ball with its own body.
GameObject* MakePaperBall() {
  GameObject* ball = GameObject::Create("PaperBall");
  ball->tag = "paper";
  ball->AddComponent<eng::MeshFilter>()->sharedMesh = PaperMesh();
  ball->AddComponent<eng::MeshRenderer>()->setSharedMaterial(
      eng::Material::Create(kPaper, "Paper"));
  auto* collider = ball->AddComponent<eng::SphereCollider>();
  collider->radius = kBallRadius;
  collider->bounciness = 0.15f;
  collider->friction = 0.6f;
  auto* body = ball->AddComponent<eng::Rigidbody>();
  body->mass = 1;
  body->angularDrag = 0.5f;
  auto* streak = ball->AddComponent<eng::LineRenderer>();
  streak->startWidth = 0.02f;
  streak->endWidth = 0.14f;
  streak->startColor = Color{1, 1, 1, 0};
  streak->endColor = Color{1, 1, 1, 0.75f};
  ball->AddComponent<PaperTrail>()->line = streak;
  return ball;
}

// ---- the UI ----

GameObject* AddPill(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 offset,
                    Vector2 size, Color color) {
  GameObject* o = eng::UI::CreateObject(name, parent);
  kit::Rect(o)->Anchor(anchor, offset);
  kit::Rect(o)->SetSize(size);
  auto* img = o->AddComponent<eng::Image>();
  img->setColor(color);
  img->cornerRadius = size.y / 2;
  img->outlineWidth = 6;
  img->shadowOffset = {0, -8};
  img->raycastTarget = false;
  return o;
}

// The landed count against the target (bin) and the balls left (paper ball), top centre.
void BuildCounters(GameObject* canvas, PaperController* game) {
  GameObject* bar = AddPill(canvas, "Counters", {0.5f, 1}, {0, -30}, {470, 104}, kit::kCream);
  kit::AddImage(bar, "BinIcon", "papertoss/bin.svg", {0, 0.5f}, {18, 4}, {84, 84})->raycastTarget =
      false;
  eng::Text* target =
      kit::AddLabel(bar, "txPapersTarget", "0/2", 60, {0, 0.5f}, {104, 0}, {140, 90});
  target->raycastTarget = false;
  kit::AddImage(bar, "BallIcon", "papertoss/paper_ball.svg", {1, 0.5f}, {-128, 4}, {84, 84})
      ->raycastTarget = false;
  eng::Text* chances =
      kit::AddLabel(bar, "txPapersChances", "5", 60, {1, 0.5f}, {-24, 0}, {100, 90});
  chances->raycastTarget = false;
  game->txPapersTarget = target;
  game->txPapersChances = chances;
}

// The charge bar at the bottom: a paper ball and a chunky track that fills while holding.
void BuildChargeBar(GameObject* canvas, PaperController* game) {
  GameObject* frame = AddPill(canvas, "ChargeBar", {0, 0}, {110, 34}, {400, 76}, kit::kCream);
  kit::AddImage(frame, "Ball", "papertoss/paper_ball.svg", {0, 0.5f}, {-70, 4}, {96, 96})
      ->raycastTarget = false;
  GameObject* track = eng::UI::CreateObject("Track", frame);
  kit::Rect(track)->Stretch(14);
  auto* trackImg = track->AddComponent<eng::Image>();
  trackImg->setColor(kit::kInk);
  trackImg->cornerRadius = 24;
  trackImg->raycastTarget = false;
  GameObject* fillObj = eng::UI::CreateObject("Fill", track);
  kit::Rect(fillObj)->Stretch(5);
  auto* fill = fillObj->AddComponent<eng::Image>();
  fill->setColor(kit::kCoral);
  fill->cornerRadius = 19;
  fill->type = eng::Image::Type::Filled;
  fill->raycastTarget = false;
  auto* slider = track->AddComponent<eng::Slider>();
  slider->fill = fill;
  slider->interactable = false;
  slider->minValue = 0;
  slider->maxValue = kMaxThrowForce;
  game->throwBar = slider;
}

// A pointing hand over the bin that breathes until the first ball is thrown.
void BuildHoldHint(GameObject* canvas, PaperController* game) {
  eng::Image* hand =
      kit::AddImage(canvas, "HoldHint", "ui/tap_hand.svg", {0.5f, 0.5f}, {0, 90}, {120, 150});
  hand->raycastTarget = false;
  auto* breathe = hand->gameObject()->AddComponent<UI_Scale>();
  breathe->NewScaleVector = {1.15f, 1.15f, 1};
  breathe->Speed = 0.45f;
  game->holdHint = hand->gameObject();
}

// The toss's numbered sounds: 0 a ball touches the bin, 1 a ball lands, 2 a throw, 7 the
// how-to-play popup closing, 9 the win.
std::shared_ptr<const SoundContainer> PaperTossSounds() {
  auto c = std::make_shared<SoundContainer>();
  for (const char* name : {"boing", "chime", "whoosh1", "whoosh2", "click2", "pop2", "pop3", "pop2",
                           "sparkle", "cheer"})
    c->AudiosClip.push_back(eng::Synth::Get(name));
  return c;
}

}  // namespace

void BuildPaperToss() {
  kit::GameScreen screen = kit::AddGameScreen(/*standardSounds=*/false);
  auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sounds->HandleMenual = false;
  sounds->Soundhandle = PaperTossSounds();

  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->setPosition({0, 1.45f, -2.4f});
  camObj->transform()->setEulerAngles({8, 0, 0});
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->fieldOfView = 50;
  cam->backgroundColor = kit::kSky;

  BuildRoom();
  BuildBin();

  GameObject* throwPoint = GameObject::Create("trowPoint");
  throwPoint->transform()->setPosition(kThrowPoint);
  GameObject* ready = GameObject::Create("ReadyPaper");
  ready->transform()->setPosition(kThrowPoint);
  ready->AddComponent<eng::MeshFilter>()->sharedMesh = PaperMesh();
  ready->AddComponent<eng::MeshRenderer>()->setSharedMaterial(
      eng::Material::Create(kPaper, "Paper"));

  auto* pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
  pooler->pools.push_back({"Papers", MakePaperBall, kPoolSize});

  GameObject* confettiObj = GameObject::Create("particlesWin");
  confettiObj->transform()->setPosition({0, 2.8f, 1.6f});
  auto* confetti = confettiObj->AddComponent<eng::ParticleSystem>();
  confetti->playOnAwake = false;
  confetti->burstCount = 160;
  confetti->rateOverTime = 50;
  confetti->duration = 2;
  confetti->spreadAngle = 70;
  confetti->startSpeed = {2.5f, 6};
  confetti->startSize = {0.08f, 0.16f};
  confetti->shapeRadius = 0.8f;

  auto* game = GameObject::Create("PaperController")->AddComponent<PaperController>();
  game->levels.assign(std::begin(kLevels), std::end(kLevels));
  game->maxThrowForce = kMaxThrowForce;
  game->throwForceIncrementSpeed = kChargePerSecond;
  game->layerMask = 1 << kAimLayer;
  game->trowPoint = throwPoint->transform();
  game->particlesWin = confetti;
  game->roomBounds = {{-kSideWallX - 1, -1, -3.5f}, {kSideWallX + 1, 9, kBackWallZ + 1}};
  game->maxFlightTime = 4;
  game->readyPaper = ready;

  BuildCounters(screen.canvas, game);
  BuildChargeBar(screen.canvas, game);
  BuildHoldHint(screen.canvas, game);
  // How to play: hold a finger on a paper ball, let go, and it lands in the bin.
  kit::AddTutorial(
      screen.popups, "PaperToss",
      {{"papertoss/paper_ball.svg"}, {"papertoss/bin.svg", false}, {"ui/star_full.svg", false}});
  screen.levels.completeStatus->text = "Great throws!";
  screen.levels.failedStatus->text = "Try again!";
}

}  // namespace scenes
