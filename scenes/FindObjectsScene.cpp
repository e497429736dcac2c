// Build index 7: find the objects. Three prepared levels, each a picture three screens wide (a
// playroom, a garden, a beach) with its findable objects and decoys on the pick layer, and its
// own item bar at the top of the screen. The main camera carries the scroller and starts on the
// middle of the picture; the hearts sit beside the bar, the red light glows round the screen's
// edge. World unit = 100 picture pixels.
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "games/findobjects/AssinTag.h"
#include "games/findobjects/CameraScroller.h"
#include "games/findobjects/FindObject.h"
#include "games/findobjects/ItemInfo.h"
#include "games/findobjects/RedLight.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "shell/SoundContainer.h"
#include "shell/SoundManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

constexpr float kPpu = 100;
// Every level's picture has this playable size in pixels, drawn centred on the world's origin;
// its file runs on a little above and below, so the camera's small tilts at a find or a wrong
// tap never look past the picture.
constexpr float kPictureWidth = 3840, kPictureHeight = 720;
constexpr float kViewHeight = 720;  // the screen's logical height: one view is the whole height
constexpr int kPickLayer = 8;
// Sorting orders, back to front.
constexpr int kPictureOrder = -100, kObjectOrder = 0, kBurstOrder = 50;
constexpr int kHeartSlots = 3;

// A point of the playable picture in its pixels (origin top left, y down) to world units.
Vector3 At(float px, float py) {
  return {(px - kPictureWidth / 2) / kPpu, (kPictureHeight / 2 - py) / kPpu, 0};
}

// One object placed in a level: its picture (assets/findobjects/<art>.svg), where its centre
// sits in the picture, a turn and a size factor.
struct Placed {
  const char* art;
  float x, y;
  float angle = 0;
  float scale = 1;
};

// One kind to find: its name (also the item-bar entry's), its picture and where each one hides.
struct Kind {
  const char* name;
  const char* art;
  std::vector<Placed> spots;
};

struct LevelDesign {
  const char* picture;
  int tries;
  std::vector<Kind> kinds;
  std::vector<Placed> decoys;
};

// The three levels. Nothing sits above y 190 of the picture: the item bar, the hearts and the
// buttons cover the top of the screen wherever the picture is scrolled to.
const std::vector<LevelDesign>& Designs() {
  static const std::vector<LevelDesign> designs = {
      {"findobjects/playroom.svg",
       3,
       {{"Duck", "duck", {{"duck", 430, 600}, {"duck", 2230, 380, -8}}},
        {"Ball", "ball", {{"ball", 1500, 625}, {"ball", 3320, 600}}},
        {"Teddy", "teddy", {{"teddy", 250, 400, 6}, {"teddy", 2920, 440}}}},
       {{"book", 1000, 440, -6},
        {"cup", 1830, 360},
        {"clock", 2600, 330},
        {"book", 3560, 640, 10},
        {"cup", 3210, 300, 0, 0.9f}}},
      {"findobjects/garden.svg",
       3,
       {{"Apple", "apple", {{"apple", 560, 330}, {"apple", 1950, 640}, {"apple", 3350, 360, 12}}},
        {"Butterfly", "butterfly", {{"butterfly", 1270, 300, -12}, {"butterfly", 2780, 270, 10}}},
        {"Ladybug", "ladybug", {{"ladybug", 880, 620, 15}, {"ladybug", 3020, 600, -10}}}},
       {{"mushroom", 260, 610},
        {"snail", 1520, 600},
        {"wateringcan", 2330, 560},
        {"mushroom", 3620, 620, 0, 0.9f},
        {"snail", 2500, 650, 0, 0.9f},
        {"wateringcan", 160, 470, 0, 0.85f}}},
      {"findobjects/beach.svg",
       3,
       {{"Starfish",
         "starfish",
         {{"starfish", 360, 620, 10}, {"starfish", 1700, 560, -15}, {"starfish", 3480, 630}}},
        {"Shell", "shell", {{"shell", 1120, 640}, {"shell", 2900, 560, 12}}},
        {"Fish", "fish", {{"fish", 760, 330}, {"fish", 2330, 300, 0, 0.9f}, {"fish", 2920, 330}}}},
       {{"bucket", 560, 530},
        {"crab", 1400, 620},
        {"sandcastle", 2380, 570},
        {"crab", 3720, 560, 0, 0.9f},
        {"bucket", 2700, 650, 0, 0.9f},
        {"sandcastle", 230, 540, 0, 0.85f}}},
  };
  return designs;
}

std::string Art(const char* name) { return std::string("findobjects/") + name + ".svg"; }

GameObject* AddCamera() {
  GameObject* o = GameObject::Create("Main Camera");
  o->tag = "MainCamera";
  o->transform()->setPosition({0, 0, -10});
  auto* cam = o->AddComponent<eng::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = kViewHeight / 2 / kPpu;
  return o;
}

eng::SpriteRenderer* AddSprite(const std::string& name, const std::string& art, Vector3 at,
                               int order, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->setPosition(at);
  auto* r = o->AddComponent<eng::SpriteRenderer>();
  r->sprite = eng::Sprite::Load(art, kPpu);
  r->setSortingOrder(order);
  return r;
}

// An object of the pick layer with a tap box the size of its picture.
GameObject* AddPickable(const std::string& name, const Placed& p, GameObject* level) {
  eng::SpriteRenderer* r = AddSprite(name, Art(p.art), At(p.x, p.y), kObjectOrder, level);
  GameObject* o = r->gameObject();
  o->layer = kPickLayer;
  o->transform()->setLocalEulerAngles({0, 0, p.angle});
  o->transform()->setLocalScale({p.scale, p.scale, 1});
  auto* box = o->AddComponent<eng::BoxCollider2D>();
  box->size = r->sprite ? r->sprite->size() : Vector2{1, 1};
  return o;
}

eng::ParticleSystem* AddBurst(const std::string& name) {
  GameObject* o = GameObject::Create(name);
  auto* p = o->AddComponent<eng::ParticleSystem>();
  p->playOnAwake = false;
  p->setSortingOrder(kBurstOrder);
  return p;
}

// The tap sparkle, the confetti of a find, the grey puff of a wrong tap and the win's shower.
void AddBursts(FindObject* game, GameObject* camera) {
  eng::ParticleSystem* tap = AddBurst("ParticlesTap");
  tap->burstCount = 8;
  tap->shapes = eng::kParticleCircle | eng::kParticleStar;
  tap->spreadAngle = 180;
  tap->startSpeed = {1.2f, 2.2f};
  tap->startLifetime = {0.3f, 0.5f};
  tap->startSize = {0.08f, 0.14f};
  tap->gravityModifier = 0;
  tap->colors = {eng::Color::white(), kit::kYellow};
  game->particlesTap = tap;

  eng::ParticleSystem* found = AddBurst("ParticlesConfity");
  found->burstCount = 45;
  found->spreadAngle = 180;
  found->startSpeed = {3, 6};
  found->startLifetime = {0.8f, 1.3f};
  found->gravityModifier = 0.6f;
  game->particlesConfity = found;

  eng::ParticleSystem* wrong = AddBurst("ParticlesWrong");
  wrong->burstCount = 14;
  wrong->shapes = eng::kParticleCircle;
  wrong->spreadAngle = 180;
  wrong->startSpeed = {1, 2.5f};
  wrong->startLifetime = {0.4f, 0.7f};
  wrong->startSize = {0.12f, 0.22f};
  wrong->gravityModifier = -0.2f;
  wrong->colors = {eng::Color::Hex(0xB0BEC5), eng::Color::Hex(0xECEFF1)};
  game->particlesWrong = wrong;

  // The win's shower rides with the camera, so it rains over whatever part of the picture is
  // in view while the camera glides home.
  eng::ParticleSystem* win = AddBurst("ParticlesWin");
  win->transform()->SetParent(camera->transform(), false);
  win->transform()->setLocalPosition({0, 4.2f, 10});
  win->burstCount = 160;
  win->rateOverTime = 60;
  win->duration = 2.0f;
  win->direction = {0, -1, 0};
  win->spreadAngle = 70;
  win->startSpeed = {2, 6};
  win->shapeRadius = 6.5f;
  win->useUnscaledTime = true;
  game->particlesWin = win;
}

// The sounds by number: the shell's eight, then 8 a wrong tap, 9 the win, 10 unused, 11 a find.
std::shared_ptr<const SoundContainer> FindSounds() {
  auto c = std::make_shared<SoundContainer>();
  for (const char* name : {"click1", "pop1", "cheer", "whoosh1", "click2", "pop2", "chime",
                           "whoosh2", "boing", "cheer", "pop3", "chime"})
    c->AudiosClip.push_back(eng::Synth::Get(name));
  return c;
}

constexpr float kTile = 116, kTileGap = 14, kBarPad = 14;

// Level n's item bar: "ItemBar<n>" (hidden until its level starts; its panel pops in) holding
// "Items<n>", the cream bar with one entry per kind.
GameObject* AddItemBar(GameObject* canvas, int n, const LevelDesign& d, FindObject::Levels& level) {
  GameObject* holder = eng::UI::CreateObject("ItemBar" + std::to_string(n), canvas);
  kit::Rect(holder)->Anchor({0.5f, 1}, {-110, -24});
  const float width = d.kinds.size() * kTile + (d.kinds.size() - 1) * kTileGap + 2 * kBarPad;
  const Vector2 size{width, kTile + 2 * kBarPad};
  kit::Rect(holder)->SetSize(size);
  auto* panel = holder->AddComponent<eng::AnimatedPanel>();

  GameObject* items = eng::UI::CreateObject("Items" + std::to_string(n), holder);
  kit::Rect(items)->Stretch();
  auto* back = items->AddComponent<eng::Image>();
  back->setColor(kit::kCream);
  back->cornerRadius = 36;
  back->outlineWidth = 6;
  back->shadowOffset = {0, -8};
  panel->panel = kit::Rect(items);

  float x = kBarPad;
  for (const Kind& k : d.kinds) {
    eng::Image* tile =
        kit::AddImage(items, std::string(k.name) + "Entry", "", {0, 0.5f}, {x, 0}, {kTile, kTile});
    // Pulses grow the tile about its middle.
    kit::Rect(tile->gameObject())->pivot = {0.5f, 0.5f};
    kit::Rect(tile->gameObject())->setAnchoredPosition({x + kTile / 2, 0});
    tile->setColor(eng::Color::white());
    tile->cornerRadius = 26;
    tile->outlineWidth = 4;
    eng::Image* icon = kit::AddImage(tile->gameObject(), "Picture", Art(k.art), {0.5f, 0.5f},
                                     {0, 4}, {kTile - 22, kTile - 22});
    icon->raycastTarget = false;
    eng::Text* count =
        kit::AddLabel(icon->gameObject(), "Count", "", 44, {1, 0}, {-8, -14}, {60, 56});
    count->setColor(kit::kYellow);
    count->outlineWidth = 5;

    auto* info = tile->gameObject()->AddComponent<ItemInfo>();
    info->itemName = k.name;
    info->itemTotalQuanty = static_cast<int>(k.spots.size());
    info->txShowNumbers = count;
    info->bar = tile->gameObject();
    level.items.push_back(info);
    level.totalItems += info->itemTotalQuanty;
    x += kTile + kTileGap;
  }
  holder->SetActive(false);
  return items;
}

// The picture, the findable objects ("<kind><n>") and the decoys ("Decoy<n>") of level n.
GameObject* AddLevelPicture(int n, const LevelDesign& d, eng::SpriteRenderer*& picture) {
  GameObject* level = GameObject::Create("Level" + std::to_string(n));
  picture = AddSprite("Picture", d.picture, {0, 0, 0}, kPictureOrder, level);
  // The same picture a little larger behind it: the camera's small tilts at a find or a wrong
  // tap would otherwise show a sliver of the camera's clear colour at the view's edges.

  for (const Kind& k : d.kinds) {
    int i = 0;
    for (const Placed& p : k.spots) {
      GameObject* o = AddPickable(std::string(k.name) + std::to_string(++i), p, level);
      o->AddComponent<AssinTag>()->tagIs = k.name;
    }
  }
  int i = 0;
  for (const Placed& p : d.decoys) AddPickable("Decoy" + std::to_string(++i), p, level);
  level->SetActive(false);
  return level;
}

// Three heart slots in a cream pill to the right of the bars; each slot's first child is the
// full heart.
void AddHearts(GameObject* canvas, FindObject* game) {
  constexpr float kHeart = 76, kGap = 8, kPad = 16;
  const Vector2 size{kHeartSlots * kHeart + (kHeartSlots - 1) * kGap + 2 * kPad, kHeart + 2 * kPad};
  eng::Image* pill = kit::AddImage(canvas, "Hearts", "", {1, 1}, {-170, -40}, size);
  pill->setColor(kit::kCream);
  pill->cornerRadius = size.y / 2;
  pill->outlineWidth = 6;
  pill->shadowOffset = {0, -8};
  for (int i = 0; i < kHeartSlots; ++i) {
    eng::Image* slot = kit::AddImage(pill->gameObject(), "Heart" + std::to_string(i + 1),
                                     "findobjects/heart_empty.svg", {0, 0.5f},
                                     {kPad + i * (kHeart + kGap), 0}, {kHeart, kHeart});
    kit::AddImage(slot->gameObject(), "Full", "findobjects/heart_full.svg", {0.5f, 0.5f}, {0, 0},
                  {kHeart, kHeart})
        ->raycastTarget = false;
    game->hearts.push_back(slot->gameObject());
  }
}

}  // namespace

void BuildFindObjects() {
  kit::GameScreen screen = kit::AddGameScreen(/*standardSounds=*/false);
  auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sounds->HandleMenual = false;
  sounds->Soundhandle = FindSounds();

  GameObject* camera = AddCamera();
  auto* scroller = camera->AddComponent<CameraScroller>();
  scroller->scrollSpeed = 1.0f;  // the picture stays under the finger

  auto* game = GameObject::Create("FindObject")->AddComponent<FindObject>();
  game->layerPickMask = 1 << kPickLayer;
  game->scroller = scroller;

  int n = 0;
  for (const LevelDesign& d : Designs()) {
    ++n;
    FindObject::Levels level;
    level.tries = d.tries;
    GameObject* items = AddItemBar(screen.canvas, n, d, level);
    eng::SpriteRenderer* picture = nullptr;
    GameObject* world = AddLevelPicture(n, d, picture);
    // Every picture has the same size and place, so the first one gives the scroll bounds.
    if (!scroller->background) scroller->background = picture;
    level.acticePickObjects = {items, items->transform()->parent()->gameObject(), world};
    game->levels.push_back(std::move(level));
  }
  AddHearts(screen.canvas, game);
  AddBursts(game, camera);

  eng::Image* glow = kit::AddImage(screen.canvas, "RedLight", "findobjects/red_light.svg",
                                   {0.5f, 0.5f}, {0, 0}, {1280, 720});
  glow->preserveAspect = false;
  glow->raycastTarget = false;
  glow->gameObject()->AddComponent<RedLight>()->glow = glow;
  glow->gameObject()->SetActive(false);
  game->redLight = glow->gameObject();
  // The glow is drawn under the home and settings buttons, over the picture.
  glow->transform()->SetAsFirstSibling();

  // How to play: slide the picture, tap what the bar shows, win a star.
  kit::AddTutorial(screen.popups, "FindObjects",
                   {{"findobjects/tutorial_swipe.svg", false},
                    {"findobjects/duck.svg"},
                    {"ui/star_full.svg", false}});
}

}  // namespace scenes
