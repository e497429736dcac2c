// A showcase of every kind of thing the engine draws: a lit 3D mesh, sprites, a collection
// sprite, world text, a line, confetti and UI. Reached with --scene EngineDemo.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "scenes/SceneKit.h"
#include "shell/UIController.h"

#include <memory>

namespace scenes {

using namespace eng;

namespace {

constexpr int k2DLayer = 8;

void AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Color color, Vector3 pos,
             Vector3 euler) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(pos);
  o->transform()->setEulerAngles(euler);
  o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create(color));
}

}  // namespace

void BuildEngineDemo() {
  // 3D: a perspective camera, a warm light and three shapes on a floor.
  GameObject* cam3d = GameObject::Create("Camera3D");
  cam3d->tag = "MainCamera";
  cam3d->transform()->setPosition({0, 2.2f, -7});
  cam3d->transform()->setEulerAngles({12, 0, 0});
  auto* c3 = cam3d->AddComponent<Camera>();
  c3->backgroundColor = kit::kSky;
  c3->fieldOfView = 50;
  c3->cullingMask = 1 << 0;  // the 3D shapes stay on the default layer
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  AddMesh("Floor", std::make_shared<Mesh>(Mesh::Plane(30, 24)), kit::kGrass, {0, -1, 4}, {0, 0, 0});
  AddMesh("Ball", std::make_shared<Mesh>(Mesh::Sphere(1.0f, 16, 24)), kit::kCoral, {-2.6f, 0.2f, 2},
          {0, 0, 0});
  AddMesh("Box", std::make_shared<Mesh>(Mesh::Box({1.6f, 1.6f, 1.6f})), kit::kYellow, {0, 0, 2.5f},
          {0, 35, 0});
  AddMesh("Pillar", std::make_shared<Mesh>(Mesh::Cylinder(0.7f, 2.0f, 12)), kit::kGrape,
          {2.6f, 0, 2}, {0, 0, 0});

  // 2D: an orthographic camera over the 3D view for sprites, a hand, text, a line, confetti.
  GameObject* cam2d = GameObject::Create("Camera2D");
  cam2d->transform()->setPosition({0, 0, -10});
  auto* c2 = cam2d->AddComponent<Camera>();
  c2->orthographic = true;
  c2->orthographicSize = 5;
  c2->depth = 1;
  c2->clearFlags = CameraClearFlags::Nothing;
  c2->cullingMask = 1 << k2DLayer;

  GameObject* star = GameObject::Create("Star");
  star->layer = k2DLayer;
  star->transform()->setPosition({-6.6f, 3.3f, 0});
  star->AddComponent<SpriteRenderer>()->sprite = Sprite::Load("ui/star_full.svg");

  auto hands = SpriteCollection::FromFiles(
      {"handgame/left-rock.svg", "handgame/left-papper.svg", "handgame/left-secor.svg"});
  GameObject* hand = GameObject::Create("Hand");
  hand->layer = k2DLayer;
  hand->transform()->setPosition({6.0f, 3.2f, 0});
  hand->transform()->setLocalScale({0.7f, 0.7f, 1});
  auto* cs = hand->AddComponent<CollectionSprite>();
  cs->collection = hands;
  cs->flipX = true;
  cs->SetSprite("left-papper");

  GameObject* title = GameObject::Create("WorldText");
  title->layer = k2DLayer;
  title->transform()->setPosition({0, 3.9f, 0});
  auto* tm = title->AddComponent<TextMesh>();
  tm->text = "Engine demo";
  tm->fontSize = 72;
  tm->outlineWidth = 6;

  GameObject* line = GameObject::Create("Line");
  line->layer = k2DLayer;
  auto* lr = line->AddComponent<LineRenderer>();
  lr->startWidth = lr->endWidth = 0.18f;
  lr->startColor = kit::kYellow;
  lr->endColor = kit::kCoral;
  lr->SetPositions({{-7, -3.6f, 0}, {-5, -2.6f, 0}, {-3, -3.6f, 0}, {-1, -2.6f, 0}});

  GameObject* confetti = GameObject::Create("Confetti");
  confetti->layer = k2DLayer;
  confetti->transform()->setPosition({4.5f, -2.5f, 0});
  auto* ps = confetti->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->rateOverTime = 30;

  // UI on top: a label, a button bar and the way back to the menu (the hub's home button).
  UIController* hub = kit::AddHub(/*useButtons=*/false);
  kit::AddSoundManager();
  GameObject* canvas = UI::CreateCanvas("Canvas")->gameObject();
  kit::AddHomeButton(canvas, hub);
  kit::AddLabel(canvas, "Caption", "2D, 3D and UI together", 40, {0.5f, 0}, {0, 60}, {900, 60});
  kit::AddImage(canvas, "Play", "ui/button_play.svg", {1, 0}, {-110, 110}, {140, 140});
}

}  // namespace scenes
