// Build index 12, "ToyBox": a little playground. A brick wall with eleven cracks that the
// child heals with a dragged magic wand (each crack bursts into sparkles), a row of buddies
// sliding through a frame (the chosen one big and breathing, and standing big beside the
// wall), three picture toggles, a power button with its counter, sprite toys that sound when
// tapped, a knob to turn with a finger, and a sky that scrolls, spins, twinkles and drifts.
// The hub brings home, settings, the exit popup for the back key and the level popups.
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "games/toybox/CollisionScript.h"
#include "games/toybox/Drag.h"
#include "games/toybox/PowerActive.h"
#include "games/toybox/SliderButtonSelection.h"
#include "games/toybox/ToyBoxGame.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "shell/SoundContainer.h"
#include "shell/SoundManager.h"
#include "shell/UIController.h"
#include "toolkit/BlinkEffect.h"
#include "toolkit/ButtonEffect.h"
#include "toolkit/CustomButton.h"
#include "toolkit/CustumToggleButton.h"
#include "toolkit/Done_BGScroller.h"
#include "toolkit/DownArrowEffect.h"
#include "toolkit/LeftArrowEffect.h"
#include "toolkit/LoopRotate.h"
#include "toolkit/ReadyEffect.h"
#include "toolkit/RotateAxix.h"
#include "toolkit/Rotation.h"
#include "toolkit/ScaleBtnEffect.h"
#include "toolkit/ScrollScript.h"
#include "toolkit/TurnOff.h"
#include "toolkit/bgScrollling.h"

#include <memory>
#include <string>
#include <vector>

namespace scenes {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

namespace {

constexpr float kPpu = 100;  // world unit = 100 logical pixels
constexpr int kSkyLayer = 8;
// The scrolling sky: a band of the screen's top quarter (180 px), seen by a narrow camera from
// 20 units away, so a 77 x 10.8 quad just fills it (2 x 20 x tan 15 degrees = 10.7 units high,
// 7.1 times as wide).
constexpr float kSkyBand = 0.25f, kSkyFov = 30;
constexpr Vector2 kSkyQuad{77, 10.8f};

// Sorting orders, back to front.
constexpr int kHillsOrder = 1, kWallOrder = 5, kCrackOrder = 6, kToyOrder = 10, kFlashOrder = 12,
              kSparkleOrder = 15, kWandOrder = 20, kConfettiOrder = 40;

// Where the wall stands (screen pixels) and where the wand may go inside it.
constexpr float kWallX = 430, kWallY = 385;

// Logical screen pixels (origin top left, y down) to world units.
Vector3 At(float px, float py) { return {(px - 640) / kPpu, (360 - py) / kPpu, 0}; }

std::string Art(const std::string& name) { return "toybox/" + name + ".svg"; }

eng::SpriteRenderer* AddSprite(const std::string& name, const std::string& art, Vector3 at,
                               int order, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->setPosition(at);
  auto* r = o->AddComponent<eng::SpriteRenderer>();
  r->sprite = eng::Sprite::Load(Art(art), kPpu);
  r->setSortingOrder(order);
  return r;
}

eng::CollectionSprite* AddFrameSprite(const std::string& name, const std::string& art, Vector3 at,
                                      int order) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(at);
  auto frames = std::make_shared<eng::SpriteCollection>();
  frames->Add(art, eng::Sprite::Load(Art(art), kPpu));
  auto* s = o->AddComponent<eng::CollectionSprite>();
  s->collection = frames;
  s->SetSprite(art);
  s->setSortingOrder(order);
  return s;
}

eng::BoxCollider2D* AddBox(GameObject* o, Vector2 size, bool trigger = false) {
  auto* box = o->AddComponent<eng::BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

eng::ParticleSystem* AddSparkles(const std::string& name, Vector3 at, int count) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(at);
  auto* p = o->AddComponent<eng::ParticleSystem>();
  p->playOnAwake = false;
  p->burstCount = count;
  p->duration = 1.0f;
  p->startSpeed = {1.0f, 2.4f};
  p->startLifetime = {0.7f, 1.1f};
  p->startSize = {0.14f, 0.26f};
  p->gravityModifier = 0.2f;
  p->spreadAngle = 180;
  p->shapes = eng::kParticleStar | eng::kParticleCircle;
  p->colors = {kit::kYellow, Color::white(), kit::kCoral, kit::kGrape};
  p->setSortingOrder(kSparkleOrder);
  return p;
}

eng::ParticleSystem* AddConfetti(const std::string& name, Vector3 at, int count) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(at);
  auto* p = o->AddComponent<eng::ParticleSystem>();
  p->playOnAwake = false;
  p->burstCount = count;
  p->duration = 1.5f;
  p->setSortingOrder(kConfettiOrder);
  return p;
}

std::shared_ptr<const SoundContainer> ToyBoxSounds() {
  // 0 click, 1 sparkle (a crack healed), 2 cheer, 3 boing, 4 pop (wand picked up), 5 chime,
  // 6 pop, 7 tick, 8 whoosh (the power button).
  auto c = std::make_shared<SoundContainer>();
  for (const char* name :
       {"click1", "sparkle", "cheer", "boing", "pop1", "chime", "pop2", "tick", "whoosh1"})
    c->AudiosClip.push_back(eng::Synth::Get(name));
  return c;
}

// ---- the sky ----

void BuildCameras() {
  // The sky picture scrolls as a texture on a far quad, drawn by its own camera first; the main
  // camera draws every flat sprite on top of it.
  GameObject* sky = GameObject::Create("SkyCamera");
  sky->transform()->setPosition({0, 0, -10});
  auto* skyCam = sky->AddComponent<eng::Camera>();
  skyCam->depth = -1;
  skyCam->cullingMask = 1 << kSkyLayer;
  skyCam->backgroundColor = kit::kSky;
  // Only the band across the top: the 3D rasterizer's cost grows with the pixels it fills, and
  // below the band the sky is the plain colour the frame is cleared with.
  skyCam->rect = {0, 0, 1, kSkyBand};
  skyCam->fieldOfView = kSkyFov;

  GameObject* main = GameObject::Create("Main Camera");
  main->tag = "MainCamera";
  main->transform()->setPosition({0, 0, -10});
  auto* cam = main->AddComponent<eng::Camera>();
  cam->backgroundColor = kit::kSky;
  cam->orthographic = true;
  cam->orthographicSize = 3.6f;
  cam->clearFlags = eng::CameraClearFlags::Depth;
  cam->cullingMask = ~(1 << kSkyLayer);
}

void BuildSky() {
  GameObject* quad = GameObject::Create("Sky");
  quad->layer = kSkyLayer;
  quad->transform()->setPosition({0, 0, 10});
  quad->transform()->setEulerAngles({-90, 0, 0});  // the plane's face towards the camera
  quad->AddComponent<eng::MeshFilter>()->sharedMesh =
      std::make_shared<eng::Mesh>(eng::Mesh::Plane(kSkyQuad.x, kSkyQuad.y));
  auto material = eng::Material::Create(Color::white(), "SkyClouds");
  material->mainTexture = eng::Graphics::LoadTexture(Art("sky_clouds"));
  material->unlit = true;
  material->doubleSided = true;
  quad->AddComponent<eng::MeshRenderer>()->setSharedMaterial(material);
  quad->AddComponent<bgScrollling>()->speed = 0.02f;
  // The welcome bursts the sky starts.
  AddConfetti("collision", At(300, -20), 60);
  AddConfetti("partical1", At(980, -20), 60);

  // Two hill tiles side by side slide left for ever.
  GameObject* hills = GameObject::Create("Hills");
  hills->transform()->setPosition(At(640, 640));
  for (int i = 0; i < 2; ++i)
    AddSprite("HillTile" + std::to_string(i), "hills", At(640 + 1280.f * i, 640), kHillsOrder,
              hills);
  auto* scroller = hills->AddComponent<Done_BGScroller>();
  scroller->scrollSpeed = 0.4f;
  scroller->tileSizeZ = 12.8f;

  // Clouds drift slowly the other way of the sky's own scroll, a little faster than it.
  GameObject* clouds = GameObject::Create("Clouds");
  const Vector2 cloudAt[] = {{520, 150}, {1180, 120}, {1700, 170}, {2300, 130}};
  for (int i = 0; i < 4; ++i)
    AddSprite("Cloud" + std::to_string(i), "cloud", At(cloudAt[i].x, cloudAt[i].y), 2, clouds);
  auto* drift = clouds->AddComponent<ScrollScript>();
  drift->speed = {0.12f, 0};

  AddSprite("Sun", "sun", At(330, 92), 3)->gameObject()->AddComponent<LoopRotate>();
  const Vector2 starAt[] = {{480, 40}, {790, 150}, {880, 60}, {1000, 130}};
  for (int i = 0; i < 4; ++i)
    AddFrameSprite("Twinkle" + std::to_string(i), "twinkle", At(starAt[i].x, starAt[i].y), 3)
        ->gameObject()
        ->AddComponent<BlinkEffect>();
}

// ---- the wall and the wand ----

struct CrackPlace {
  float x, y, angle, scale;
};
// Eleven cracks spread over the wall (screen pixels), each turned and sized its own way.
constexpr CrackPlace kCracks[] = {
    {250, 260, 10, 1.0f}, {360, 250, -20, 0.9f}, {470, 270, 35, 1.1f}, {590, 255, -5, 0.9f},
    {230, 380, 60, 0.9f}, {340, 360, -40, 1.1f}, {460, 390, 15, 1.0f}, {560, 360, -70, 0.9f},
    {270, 490, 25, 1.1f}, {390, 500, -15, 0.9f}, {520, 480, 45, 1.0f},
};
// The crack each particle effect belongs to, in the order the wand's table names them.
constexpr int kParticleCrack[] = {1, 1, 2, 2, 2, 3, 4, 4, 5, 6, 6, 6, 7, 7, 8, 9, 10, 10, 11, 11};

ToyBoxGame* BuildWall() {
  auto* game = GameObject::Create("ToyBoxGame")->AddComponent<ToyBoxGame>();
  AddSprite("Wall", "wall", At(kWallX, kWallY), kWallOrder);

  for (int i = 0; i < 11; ++i) {
    const CrackPlace& c = kCracks[i];
    auto* crack = AddSprite("crack" + std::to_string(i + 1), "crack", At(c.x, c.y), kCrackOrder);
    crack->transform()->setEulerAngles({0, 0, c.angle});
    crack->transform()->setLocalScale({c.scale, c.scale, 1});
    AddBox(crack->gameObject(), {0.7f, 0.5f});
    game->Cracks.push_back(crack->gameObject());
  }
  for (int i = 0; i < 20; ++i) {
    const CrackPlace& c = kCracks[kParticleCrack[i] - 1];
    // Effects of one crack spread a little around it, so a crack with three bursts looks fuller.
    const float dx = static_cast<float>(i % 3 - 1) * 18;
    AddSparkles("crackParticle" + std::to_string(i + 1), At(c.x + dx, c.y), 12);
  }

  auto* wand = AddSprite("MagicWand", "wand", At(640, 470), kWandOrder);  // 90 x 140 px
  AddBox(wand->gameObject(), {0.9f, 1.4f}, /*trigger=*/true);
  wand->gameObject()->AddComponent<CollisionScript>();
  game->Wand = wand->gameObject()->AddComponent<Drag>();
  // The whole wand stays over the wall (170..690 x 215..555), so it only ever touches cracks.
  game->WandMin = {At(215, 0).x, At(0, 485).y};
  game->WandMax = {At(645, 0).x, At(0, 285).y};

  auto* hint = AddSprite("DragHint", "arrow_down", At(640, 360), kWandOrder);
  hint->gameObject()->AddComponent<DownArrowEffect>();
  game->Hint = hint->gameObject();

  auto* flash = AddSprite("HealFlash", "flash", At(0, 0), kFlashOrder);
  flash->gameObject()->AddComponent<TurnOff>()->times = 0.35f;
  flash->gameObject()->SetActive(false);
  game->Flash = flash->gameObject();
  game->Celebration = AddConfetti("Celebration", At(kWallX, 230), 160);
  return game;
}

// ---- the toys ----

void BuildToys(ToyBoxGame* game) {
  struct Toy {
    const char* name;
    const char* art;
    float x;
    int sound;
  } toys[] = {{"Drum", "drum", 250, 6}, {"Bell", "bell", 410, 5}, {"Duck", "duck", 570, 3}};
  for (const Toy& t : toys) {
    auto* s = AddSprite(t.name, t.art, At(t.x, 630), kToyOrder);
    AddBox(s->gameObject(), {1.2f, 1.2f});
    auto* button = s->gameObject()->AddComponent<CustomButton>();
    button->ClickEvent.push_back({game->gameObject(), "PlayToy", t.sound});
    s->gameObject()->AddComponent<ButtonEffect>();
  }
  // A pinwheel flower turning very slowly in the corner.
  AddSprite("Pinwheel", "pinwheel", At(95, 640), kToyOrder)->gameObject()->AddComponent<Rotation>();

  // The knob turned with a finger, with an arrow bobbing towards it.
  auto* knob = AddSprite("Knob", "knob", At(860, 625), kToyOrder);
  knob->gameObject()->AddComponent<eng::CircleCollider2D>()->radius = 0.62f;
  knob->gameObject()->AddComponent<RotateAxix>();
  AddSprite("KnobArrow", "arrow_right", At(728, 625), kToyOrder)
      ->gameObject()
      ->AddComponent<LeftArrowEffect>();
  // The ready light on its little post beside the power button.
  AddSprite("LampPost", "lamp_post", At(1010, 630), kToyOrder);
  AddFrameSprite("ReadyLight", "lamp", At(1010, 585), kToyOrder + 1)
      ->gameObject()
      ->AddComponent<ReadyEffect>();
}

// ---- the UI: buddies, toggles, power ----

constexpr int kBuddies = 4;
constexpr float kSlot = 95;
constexpr Vector2 kWindowAt{995, 262};  // screen pixels

// UI space (y up, from the screen centre) of a screen point, for placing UI by screen pixels.
Vector2 Ui(Vector2 screen) { return {screen.x - 640, 360 - screen.y}; }

void BuildBuddies(GameObject* canvas, ToyBoxGame* game) {
  // The frame the chosen buddy stands in; its narrow trigger meets one buddy at a time.
  GameObject* window = eng::UI::CreateObject("BuddyWindow", canvas);
  kit::Rect(window)->Anchor({0.5f, 0.5f}, Ui(kWindowAt));
  kit::Rect(window)->SetSize({150, 150});
  auto* frame = window->AddComponent<eng::Image>();
  frame->setColor(kit::kYellow);
  frame->cornerRadius = 36;
  frame->outlineWidth = 6;
  frame->shadowOffset = {0, -8};
  frame->raycastTarget = false;
  window->layer = 2;  // never in the way of the wand's or the pointer's queries
  AddBox(window, {30, 110}, /*trigger=*/true);
  auto* selection = window->AddComponent<SliderButtonSelection>();

  GameObject* strip = eng::UI::CreateObject("BuddyStrip", canvas);
  kit::Rect(strip)->Anchor({0.5f, 0.5f}, Ui(kWindowAt));
  kit::Rect(strip)->SetSize({120, 120});
  GameObject* bar = eng::UI::CreateObject("BuddyBar", strip);
  kit::Rect(bar)->Stretch();
  GameObject* top = eng::UI::CreateObject("BuddyTop", strip);  // after the bar: drawn above it
  kit::Rect(top)->Stretch();
  selection->temp_Bar = bar;
  selection->temp_Top = top;

  for (int i = 0; i < kBuddies; ++i) {
    const std::string n = std::to_string(i + 1);
    eng::Button* b = kit::AddButton(bar, "Buddy" + n, Art("buddy" + n), {0.5f, 0.5f},
                                    {kSlot * i, 0}, {120, 120}, game->gameObject(), "Cheer");
    b->gameObject()->tag = "Buttons";
    b->gameObject()->layer = 2;
    b->transform()->setLocalScale({0.5f, 0.5f, 1});
    b->setInteractable(false);
    AddBox(b->gameObject(), {60, 60});
    selection->buttons.push_back(b);
    game->Buddies.push_back(b->GetComponent<eng::Image>());

    // The chosen buddy also stands big beside the wall.
    auto* big = AddSprite("BigBuddy" + n, "buddy" + n + "_big", At(98, 470), kToyOrder);
    big->gameObject()->SetActive(false);
    selection->uiMainButtons.push_back(big->gameObject());
  }
  game->Strip = kit::Rect(strip);
  game->SlotWidth = kSlot;
  game->SlotCount = kBuddies;

  // Arrows either side, above the row.
  eng::Button* left = kit::AddButton(canvas, "BuddyLeft", Art("arrow_right"), {0.5f, 0.5f},
                                     Ui({kWindowAt.x - 190, kWindowAt.y}), {110, 110},
                                     game->gameObject(), "SlideStrip", -1);
  left->transform()->setLocalScale({-1, 1, 1});
  left->gameObject()->AddComponent<ButtonEffect>();
  kit::AddButton(canvas, "BuddyRight", Art("arrow_right"), {0.5f, 0.5f},
                 Ui({kWindowAt.x + 190, kWindowAt.y}), {110, 110}, game->gameObject(), "SlideStrip",
                 1)
      ->gameObject()
      ->AddComponent<ButtonEffect>();
}

void BuildToggles(GameObject* canvas) {
  GameObject* group = eng::UI::CreateObject("PictureToggles", canvas);
  kit::Rect(group)->Stretch();
  auto* toggles = group->AddComponent<CustumToggleButton>();
  toggles->WhiteColor = kit::kCream;
  toggles->BlackColor = kit::kInk;
  toggles->Candicate = 1;
  const char* names[] = {"Star", "Heart", "Moon"};
  for (int i = 0; i < 3; ++i) {
    eng::Button* b =
        kit::AddButton(group, std::string("Toggle") + names[i], "", {0.5f, 0.5f},
                       Ui({850 + 145.f * i, 445}), {124, 124}, group, "CLickToggle", i);
    auto* badge = b->GetComponent<eng::Image>();
    badge->cornerRadius = 30;
    badge->outlineWidth = 6;
    badge->shadowOffset = {0, -8};
    // The first child is the label the choice is stored by; the picture comes after it.
    kit::AddLabel(b->gameObject(), "Label", names[i], 32, {0.5f, 0}, {0, 4}, {124, 40});
    auto* icon = kit::AddImage(b->gameObject(), "Icon",
                               Art(std::string("icon_") + (i == 0   ? "star"
                                                           : i == 1 ? "heart"
                                                                    : "moon")),
                               {0.5f, 1}, {0, -10}, {74, 74});
    icon->raycastTarget = false;
    toggles->ToggleButtons.push_back({b, "", i + 1});
  }
}

PowerActive* BuildPower(GameObject* canvas) {
  GameObject* holder = eng::UI::CreateObject("Power", canvas);
  kit::Rect(holder)->Stretch();
  auto* power = holder->AddComponent<PowerActive>();
  eng::Button* b = kit::AddButton(holder, "PowerButton", Art("power"), {0.5f, 0.5f},
                                  Ui({1140, 612}), {124, 124}, holder, "StartPower");
  b->gameObject()->AddComponent<ScaleBtnEffect>();
  power->PowerInterButton = b;

  kit::AddImage(holder, "PowerBubble", Art("bubble"), {0.5f, 0.5f}, Ui({1222, 550}), {72, 72})
      ->raycastTarget = false;
  power->TotalPowertx =
      kit::AddLabel(holder, "PowerCount", "0", 40, {0.5f, 0.5f}, Ui({1222, 550}), {72, 72});

  // The wait bar under the button; hidden while the button is ready.
  GameObject* barObj = eng::UI::CreateObject("PowerBar", holder);
  kit::Rect(barObj)->Anchor({0.5f, 0.5f}, Ui({1140, 690}));
  kit::Rect(barObj)->SetSize({130, 18});
  auto* back = barObj->AddComponent<eng::Image>();
  back->setColor(kit::kInk);
  back->cornerRadius = 9;
  GameObject* fill = eng::UI::CreateObject("Fill", barObj);
  kit::Rect(fill)->Stretch(3);
  auto* fillImg = fill->AddComponent<eng::Image>();
  fillImg->setColor(kit::kYellow);
  fillImg->cornerRadius = 6;
  auto* slider = barObj->AddComponent<eng::Slider>();
  slider->fill = fillImg;
  slider->interactable = false;
  power->Bar = slider;
  power->MaxWaitTime = 5;
  return power;
}

}  // namespace

void BuildToyBox() {
  kit::GameScreen screen = kit::AddGameScreen(/*standardSounds=*/false);
  auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sounds->HandleMenual = false;
  sounds->Soundhandle = ToyBoxSounds();
  screen.levels.completeStatus->text = "All fixed!";

  BuildCameras();
  BuildSky();
  ToyBoxGame* game = BuildWall();
  BuildToys(game);

  kit::AddLabel(screen.canvas, "Title", "Toy Box", 64, {0.5f, 1}, {0, -28}, {420, 90});
  BuildBuddies(screen.canvas, game);
  BuildToggles(screen.canvas);
  game->Power = BuildPower(screen.canvas);
  // Just above the button, so the sparkles fly out over it rather than behind it.
  game->PowerZap = AddSparkles("PowerZap", At(1140, 540), 30);

  // How to play: pick up the wand, touch a crack, and it sparkles away.
  kit::AddTutorial(screen.popups, "ToyBox",
                   {{Art("wand")}, {Art("tutorial_crack"), false}, {Art("flash"), false}});
}

}  // namespace scenes
