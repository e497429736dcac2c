// kHandGameModes: the hand game's mode screen. The game's picture and name fade in at the top,
// then the two mode cards (a child against the purple robot, two children) which lead to the
// game against the computer (9) and the two-player game (10); the home button goes back to the
// main menu. The title, caption and cards are world sprites. World unit = 100 logical pixels.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "games/handgame/HandSpriteButton.h"
#include "menus/ModeSelection.h"
#include "scenes/SceneKit.h"

#include <memory>
#include <string>

namespace scenes {

namespace {

using eng::GameObject;
using eng::Vector3;

constexpr float kPpu = 100;
// Logical screen pixels (origin top left, y down) to world units.
Vector3 At(float px, float py) { return {(px - 640) / kPpu, (360 - py) / kPpu, 0}; }

eng::SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<eng::Sprite> sprite,
                               Vector3 at, int order) {
  GameObject* o = GameObject::Create(name);
  o->transform()->setPosition(at);
  auto* r = o->AddComponent<eng::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->setSortingOrder(order);
  return r;
}

void AddModeCard(const std::string& name, const char* picture, Vector3 at, GameObject* screen,
                 int mode) {
  eng::SpriteRenderer* r = AddSprite(name, eng::Sprite::Load(picture, kPpu), at, 10);
  r->gameObject()->AddComponent<eng::BoxCollider2D>()->size = r->sprite->size();
  r->gameObject()->AddComponent<HandSpriteButton>()->ClickEvent.push_back({screen, "Mods", mode});
}

}  // namespace

void BuildHandGameModeChoice() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->setPosition({0, 0, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 3.6f;

  kit::AddSoundManager();
  kit::AddBackgroundMusic();
  AddSprite("Background", eng::Sprite::Load("backgrounds/selection.svg", kPpu), {0, 0, 0}, -100);

  auto* screen = GameObject::Create("ModeSelection")->AddComponent<ModeSelection>();
  AddSprite("Mode", eng::Sprite::Load("selection/tile_handgame.svg", 120), At(640, 132), 10);
  AddSprite("Selection",
            eng::Sprite::Create(
                eng::Graphics::RenderText("Rock, Paper, Scissors", 64, eng::Color::white(), 6)),
            At(640, 272), 10);
  eng::SpriteRenderer* bar =
      AddSprite("Bar", eng::Sprite::Load("ui/bar_fill.svg", kPpu), At(640, 318), 9);
  bar->setColor(kit::kYellow);
  screen->bar = bar->gameObject();
  AddModeCard("SinglePlayer", "ui/button_one_player.svg", At(420, 480), screen->gameObject(), 1);
  AddModeCard("MultiPlayer", "ui/button_two_players.svg", At(860, 480), screen->gameObject(), 2);
  // Under each card, the keys and pads that play it, as large as the room below the card
  // allows (about 110 px tall), so a child finds their own colour's keys.
  for (bool two : {false, true})
    AddSprite(two ? "KeysTwoPlayers" : "KeysOnePlayer",
              eng::Sprite::Load(kit::KeysPicture(KeyFocus::Layout::Picks, two), 110),
              At(two ? 860 : 420, 652), 10);

  GameObject* canvas = eng::UI::CreateCanvas("ModeCanvas", 0)->gameObject();
  kit::AddButton(canvas, "MenuButton", "ui/button_home.svg", {0, 1}, {24, -24}, {120, 120},
                 screen->gameObject(), "MenuBtn");
  kit::AddKeyFocus(0);
}

}  // namespace scenes
