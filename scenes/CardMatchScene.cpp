// Build index 6, "CardMatch": the memory cards on a wooden tray under a sky, seen straight on by
// an orthographic camera. Four prepared layouts (6, 8, 12 and 16 cards, only the stored level's
// is shown), six animal faces, the tap sparkles and the win confetti, the pooled shuffle sounds,
// the card sounds, the hub's buttons and popups and the how-to-play popup.
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "games/cards/Card.h"
#include "games/cards/FlipCardController.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "shell/SoundContainer.h"
#include "shell/SoundManager.h"
#include "toolkit/ObjectPooler.h"
#include "toolkit/UI_Scale.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

namespace {

// The card colliders' layer, and the backdrop's (seen only by its own camera).
constexpr int kCardLayer = 8;
constexpr int kBackdropLayer = 9;

// The camera shows y from -8.5 to 8.5 and x from about -15.1 to 15.1, so a card at the deal's
// start (x = -18) and at the fly-off's end (x = 17.64) is out of sight.
constexpr float kViewHalfHeight = 8.5f;
constexpr float kPixelsPerUnit = 720 / (2 * kViewHalfHeight);
// The board's middle: below the home and settings buttons.
constexpr float kBoardY = -1.3f;
constexpr float kCardThickness = 0.24f;

struct Layout {
  int columns, rows;
  Vector2 card;  // width, height
  float gap;
};
// Levels 1 to 4: 6, 8, 12 and 16 cards.
const Layout kLayouts[] = {{3, 2, {4.2f, 5.6f}, 0.9f},
                           {4, 2, {4.2f, 5.6f}, 0.9f},
                           {6, 2, {3.7f, 5.0f}, 0.7f},
                           {8, 2, {3.1f, 4.2f}, 0.42f}};

// Six animals of six colours, told apart by a small child at a glance.
const char* const kFaces[] = {"Frog", "Pig", "Chick", "Bear", "Cat", "Whale"};

// ---- meshes ----

// A flat rectangle in the xy plane facing -z (towards the camera), its picture upright as seen
// from there; with `facesBack` it faces +z instead, its picture upright once the card has made
// half a turn about y.
std::shared_ptr<eng::Mesh> Quad(Vector2 size, bool facesBack) {
  auto m = std::make_shared<eng::Mesh>();
  const float w = size.x / 2, h = size.y / 2;
  m->vertices = {{-w, h, 0}, {w, h, 0}, {w, -h, 0}, {-w, -h, 0}};
  if (facesBack) {
    // Local +x is on the viewer's left after the half turn.
    m->uv = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    m->triangles = {0, 2, 1, 0, 3, 2};
  } else {
    m->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
  }
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

// A slab with rounded corners: size.x by size.y in the xy plane, `depth` thick along z.
std::shared_ptr<eng::Mesh> RoundedSlab(Vector2 size, float depth, float radius, int steps = 4) {
  const float w = size.x / 2, h = size.y / 2, d = depth / 2;
  radius = std::fmin(radius, std::fmin(w, h));
  // The outline, counter-clockwise from the right edge's bottom corner arc.
  std::vector<Vector2> rim;
  const Vector2 centres[] = {{w - radius, -h + radius},
                             {w - radius, h - radius},
                             {-w + radius, h - radius},
                             {-w + radius, -h + radius}};
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= steps; ++s) {
      const float a = (-90.f + 90.f * c + 90.f * s / steps) * eng::kDeg2Rad;
      rim.push_back({centres[c].x + radius * std::cos(a), centres[c].y + radius * std::sin(a)});
    }
  auto m = std::make_shared<eng::Mesh>();
  const int n = static_cast<int>(rim.size());
  for (float z : {-d, d}) {
    const int centre = m->VertexCount();
    m->vertices.push_back({0, 0, z});
    for (const Vector2& p : rim) m->vertices.push_back({p.x, p.y, z});
    for (int i = 0; i < n; ++i) {
      const int a = centre + 1 + i, b = centre + 1 + (i + 1) % n;
      if (z < 0)
        m->triangles.insert(m->triangles.end(), {centre, b, a});
      else
        m->triangles.insert(m->triangles.end(), {centre, a, b});
    }
  }
  for (int i = 0; i < n; ++i) {
    const Vector2 p = rim[static_cast<size_t>(i)], q = rim[static_cast<size_t>((i + 1) % n)];
    const int base = m->VertexCount();
    m->vertices.insert(m->vertices.end(),
                       {{p.x, p.y, -d}, {q.x, q.y, -d}, {q.x, q.y, d}, {p.x, p.y, d}});
    m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

GameObject* AddMesh(GameObject* parent, const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                    std::shared_ptr<eng::Material> material, Vector3 pos) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->setLocalPosition(pos);
  o->AddComponent<eng::MeshFilter>()->sharedMesh = std::move(mesh);
  o->AddComponent<eng::MeshRenderer>()->setSharedMaterial(std::move(material));
  return o;
}

std::shared_ptr<eng::Material> Picture(const std::string& path, const std::string& name) {
  auto m = eng::Material::Create(Color::white(), name);
  m->mainTexture = eng::Graphics::LoadTexture(path);
  m->unlit = true;  // the art's own colours, face on
  return m;
}

// ---- the board ----

// The sky and the wooden tray are one flat picture drawn by a camera of their own before the
// cards, so the cards' camera only draws the cards over it.
void BuildBackdrop() {
  GameObject* camObj = GameObject::Create("BackdropCamera");
  camObj->transform()->setPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = kViewHalfHeight;
  cam->depth = -1;
  cam->cullingMask = 1 << kBackdropLayer;
  cam->backgroundColor = kit::kSky;

  GameObject* table = GameObject::Create("Table");
  table->layer = kBackdropLayer;
  table->AddComponent<eng::SpriteRenderer>()->sprite =
      eng::Sprite::Load("cards/table.svg", kPixelsPerUnit);

  GameObject* sun = GameObject::Create("KeyLight");
  sun->transform()->setEulerAngles({35, -30, 0});
  auto* light = sun->AddComponent<eng::Light>();
  light->intensity = 0.55f;
  light->ambient = 0.65f;
}

// One card: the collider, pulse and Card on the root; the dark body as its first child, with the
// face (the first child of the body) on one side and the back on the other.
Card* BuildCard(GameObject* level, const std::string& name, Vector3 at, Vector2 size,
                const std::shared_ptr<eng::Material>& back, int index) {
  GameObject* card = GameObject::Create(name, level);
  card->layer = kCardLayer;
  card->transform()->setLocalPosition(at);
  auto* box = card->AddComponent<eng::BoxCollider>();
  box->size = {size.x, size.y, kCardThickness};
  auto* pulse = card->AddComponent<UI_Scale>();
  pulse->NewScaleVector = {1.04f, 1.04f, 1};
  pulse->Speed = 0.05f + 0.01f * static_cast<float>(index % 3);  // not all in step
  pulse->EaseType = eng::Ease::InOutSine;

  const float radius = size.x * 0.12f;
  GameObject* body = AddMesh(card, "Body", RoundedSlab(size, kCardThickness, radius),
                             eng::Material::Create(kit::kInk, "CardBody"), {0, 0, 0});
  const Vector2 art{size.x - 0.14f, size.y - 0.14f};
  const float skin = kCardThickness / 2 + 0.02f;
  AddMesh(body, "Face", Quad(art, true), back, {0, 0, skin});
  AddMesh(body, "Back", Quad(art, false), back, {0, 0, -skin});
  return card->AddComponent<Card>();
}

FlipCardController::Levels BuildLevel(int number, const Layout& l,
                                      const std::shared_ptr<eng::Material>& back) {
  FlipCardController::Levels level;
  GameObject* root = GameObject::Create("Level" + std::to_string(number));
  level.levelObject = root;
  const float pitchX = l.card.x + l.gap, pitchY = l.card.y + l.gap;
  int k = 0;
  for (int r = 0; r < l.rows; ++r)
    for (int c = 0; c < l.columns; ++c) {
      const Vector3 at{(c - (l.columns - 1) / 2.0f) * pitchX,
                       kBoardY + ((l.rows - 1) / 2.0f - r) * pitchY, 0};
      ++k;
      level.cards.push_back(BuildCard(
          root, "L" + std::to_string(number) + "Card" + std::to_string(k), at, l.card, back, k));
    }
  level.totalNumberOfCards = k;

  // The level's number beside the home button, for the grown-ups; the top middle is the
  // banner's.
  GameObject* label = GameObject::Create("LevelLabel", root);
  label->transform()->setLocalPosition({-8.7f, kViewHalfHeight - 1.45f, -1});
  auto* text = label->AddComponent<eng::TextMesh>();
  text->text = "Level " + std::to_string(number);
  text->fontSize = 48;
  text->pixelsPerUnit = kPixelsPerUnit;
  text->outlineWidth = 6;
  root->SetActive(false);
  return level;
}

eng::ParticleSystem* AddParticles(const std::string& name, Vector3 at) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(at);
  auto* p = o->AddComponent<eng::ParticleSystem>();
  p->playOnAwake = false;
  p->setSortingOrder(10);
  return p;
}

// The pooled deal sounds: one for each card of the largest layout, so every card of a deal
// that lands has a fresh one.
void BuildShuffleSoundPool() {
  auto* pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
  pooler->pools.push_back({"ShufleSound",
                           [] {
                             GameObject* o = GameObject::Create("ShufleSound");
                             auto* s = o->AddComponent<eng::AudioSource>();
                             s->clip = eng::Synth::Get("tick");
                             s->playOnAwake = true;
                             s->volume = 0.7f;
                             // Kept inactive until the pool hands it out, so making the pool
                             // plays nothing and each hand-out plays the sound.
                             o->SetActive(false);
                             return o;
                           },
                           16});
}

// The card scene's numbered sounds: 3 and 6 a card turning, 8 two different cards, 9 the win,
// 11 a pair; the rest keep the shell's standard numbers.
std::shared_ptr<const SoundContainer> CardSounds() {
  auto c = std::make_shared<SoundContainer>();
  for (const char* name : {"click1", "pop1", "cheer", "whoosh1", "click2", "pop2", "pop3",
                           "whoosh2", "boing", "cheer", "sparkle", "chime"})
    c->AudiosClip.push_back(eng::Synth::Get(name));
  return c;
}

}  // namespace

void BuildCardMatch() {
  kit::GameScreen screen = kit::AddGameScreen(/*standardSounds=*/false);
  auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sounds->HandleMenual = false;
  sounds->Soundhandle = CardSounds();

  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->setPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = kViewHalfHeight;
  cam->farClipPlane = 40;
  cam->clearFlags = eng::CameraClearFlags::Depth;
  cam->cullingMask = ~(1 << kBackdropLayer);

  BuildBackdrop();
  BuildShuffleSoundPool();

  GameObject* ctrlObj = GameObject::Create("FlipCardController");
  auto* ctrl = ctrlObj->AddComponent<FlipCardController>();
  // The taps' rays run the way the camera looks.
  ctrlObj->transform()->setRotation(camObj->transform()->rotation());
  ctrl->cardLayer = 1 << kCardLayer;
  ctrl->flipAngleNormal = 0;
  ctrl->flipAngleNew = 180;
  ctrl->flipCardTime = 0.3f;

  for (const char* face : kFaces)
    ctrl->cardTypes.push_back(
        {face, Picture(std::string("cards/face_") + face + ".svg", std::string("Face") + face)});
  const auto back = Picture("cards/back.svg", "CardBack");
  for (int n = 1; n <= 4; ++n) ctrl->levels.push_back(BuildLevel(n, kLayouts[n - 1], back));

  eng::ParticleSystem* tap = AddParticles("ParticleTap", {0, 0, -2});
  tap->burstCount = 18;
  tap->duration = 0.4f;
  tap->spreadAngle = 180;
  tap->startSpeed = {3, 6};
  tap->startLifetime = {0.4f, 0.7f};
  tap->startSize = {0.8f, 1.3f};
  tap->gravityModifier = 0.3f;
  tap->shapes = eng::kParticleStar;
  tap->colors = {kit::kYellow, Color::white(), kit::kCoral};
  ctrl->particleTap = tap;

  // Confetti thrown up and out from below the board's middle.
  eng::ParticleSystem* win = AddParticles("ParticleWin", {0, -9.5f, -2});
  win->burstCount = 260;
  win->rateOverTime = 90;
  win->duration = 1.6f;
  win->spreadAngle = 50;
  win->startSpeed = {14, 24};
  win->startLifetime = {2.0f, 3.0f};
  win->startSize = {0.3f, 0.55f};
  win->shapeRadius = 7;
  ctrl->particleWin = win;

  // How to play: tap a card, see its animal, find the other card with the same animal.
  kit::AddTutorial(
      screen.popups, "CardMatch",
      {{"cards/back.svg"}, {"cards/face_Frog.svg", false}, {"cards/tutorial_pair.svg", false}});
}

}  // namespace scenes
