// kSlapDuel, "SlapDuel": two fighters across a table in a bright playroom, the three camera
// rigs, the mode choice, each player's three pick buttons at their own edge of the screen, the
// two health bars, the tap-to-slap prompt, confetti, and the hub's result and exit popups.
#include "duel/AnimationEvents.h"
#include "duel/CharacterHandler.h"
#include "duel/GameplayDesign.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "scenes/DuelFighter.h"
#include "scenes/SceneKit.h"
#include "shell/SoundContainer.h"
#include "shell/SoundManager.h"
#include "shell/UIController.h"
#include "toolkit/UI_Scale.h"

#include <memory>
#include <string>

namespace scenes {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

namespace {

const Color kPlayer1 = Color::Hex(0x1E88E5);
const Color kPlayer2 = Color::Hex(0xE53935);
const Color kWood = Color::Hex(0xC98B55);
const Color kWoodDark = Color::Hex(0x9C6535);
const Color kFloor = Color::Hex(0xFFE0B2);
const Color kWall = Color::Hex(0xB3E5FC);

// Starting health, in hits.
constexpr float kStartingHealth = 3;

// Fighters face each other along x across the table.
constexpr float kFighterX = 1.45f;
constexpr float kTableTop = 0.78f;

// ---- the room ----

GameObject* AddMesh(GameObject* parent, const std::string& name, eng::Mesh mesh, Color color,
                    Vector3 pos, Vector3 euler = {0, 0, 0}) {
  GameObject* o = GameObject::Create(name);
  if (parent) o->transform()->SetParent(parent->transform(), false);
  o->transform()->setLocalPosition(pos);
  o->transform()->setLocalEulerAngles(euler);
  o->AddComponent<eng::MeshFilter>()->sharedMesh = std::make_shared<eng::Mesh>(std::move(mesh));
  o->AddComponent<eng::MeshRenderer>()->setSharedMaterial(eng::Material::Create(color, name));
  return o;
}

void BuildRoom() {
  GameObject* room = GameObject::Create("Room");
  AddMesh(room, "Floor", eng::Mesh::Plane(30, 12.3f), kFloor, {0, 0, -0.85f});
  AddMesh(room, "Rug", eng::Mesh::Cylinder(2.6f, 0.04f, 10), kit::kGrass, {0, 0.02f, 0.4f});
  AddMesh(room, "BackWall", eng::Mesh::Box({30, 12, 0.4f}), kWall, {0, 6, 5.5f});
  // A few chunky toys along the wall so the room feels like a playroom.
  AddMesh(room, "BlockYellow", eng::Mesh::Box({0.8f, 0.8f, 0.8f}), kit::kYellow, {-4.2f, 0.4f, 4},
          {0, 20, 0});
  AddMesh(room, "BlockCoral", eng::Mesh::Box({0.7f, 0.7f, 0.7f}), kit::kCoral, {-3.3f, 0.35f, 4.4f},
          {0, -15, 0});
  AddMesh(room, "BlockGrape", eng::Mesh::Box({0.6f, 0.6f, 0.6f}), kit::kGrape, {-3.9f, 1.1f, 4.1f},
          {0, 40, 0});
  AddMesh(room, "Ball", eng::Mesh::Sphere(0.55f, 6, 10), kit::kCoral, {4.1f, 0.55f, 4});
  AddMesh(room, "BallSmall", eng::Mesh::Sphere(0.35f, 5, 8), kit::kYellow, {3.3f, 0.35f, 3.6f});

  GameObject* sun = GameObject::Create("KeyLight");
  sun->transform()->setEulerAngles({48, -35, 0});
  auto* light = sun->AddComponent<eng::Light>();
  light->intensity = 0.6f;
  light->ambient = 0.6f;
}

GameObject* BuildTable() {
  GameObject* table = GameObject::Create("Table");
  AddMesh(table, "Top", eng::Mesh::Box({1.3f, 0.14f, 1.1f}), kWood, {0, kTableTop - 0.07f, 0});
  for (float x : {-0.52f, 0.52f})
    for (float z : {-0.42f, 0.42f})
      AddMesh(table, "Leg", eng::Mesh::Cylinder(0.08f, kTableTop - 0.14f, 6), kWoodDark,
              {x, (kTableTop - 0.14f) * 0.5f, z});
  return table;
}

// The end-of-match stage: a sunny ring with a crown of balloons behind the fighters.
GameObject* BuildFocusPoint() {
  GameObject* focus = GameObject::Create("FocusPoint");
  AddMesh(focus, "Stage", eng::Mesh::Cylinder(2.4f, 0.12f, 12), kit::kYellow, {0, 0.06f, 0.4f});
  AddMesh(focus, "StageRim", eng::Mesh::Cylinder(2.6f, 0.08f, 12), kit::kCoral, {0, 0.04f, 0.4f});
  const Color balloons[] = {kit::kCoral, kit::kYellow, kit::kGrape, kit::kGrass, kPlayer1};
  for (int i = 0; i < 5; ++i)
    AddMesh(focus, "Balloon" + std::to_string(i), eng::Mesh::Sphere(0.35f, 6, 10), balloons[i],
            {-2.2f + 1.1f * i, 2.9f + (i % 2) * 0.35f, 2.4f});
  focus->SetActive(false);
  return focus;
}

GameObject* AddCameraRig(const std::string& name, Vector3 pos, Vector3 euler, float fov,
                         bool active) {
  GameObject* rig = GameObject::Create(name);
  rig->tag = "MainCamera";
  rig->transform()->setPosition(pos);
  rig->transform()->setEulerAngles(euler);
  auto* cam = rig->AddComponent<eng::Camera>();
  cam->fieldOfView = fov;
  cam->backgroundColor = kit::kSky;
  rig->SetActive(active);
  return rig;
}

// ---- the UI ----

// A panel that pops in and out: an empty root (so only the visible card takes taps) with the
// card as its first child.
struct Card {
  GameObject* root = nullptr;
  GameObject* card = nullptr;
  eng::AnimatedPanel* anim = nullptr;
};

Card AddCard(GameObject* canvas, const std::string& name, Vector2 anchor, Vector2 offset,
             Vector2 size, Color color) {
  Card c;
  c.root = eng::UI::CreateObject(name, canvas);
  kit::Rect(c.root)->Anchor(anchor, offset);
  kit::Rect(c.root)->SetSize(size);
  c.card = eng::UI::CreateObject("Card", c.root);
  kit::Rect(c.card)->Stretch();
  auto* body = c.card->AddComponent<eng::Image>();
  body->setColor(color);
  body->cornerRadius = 36;
  body->outlineWidth = 6;
  body->shadowOffset = {0, -10};
  c.anim = c.root->AddComponent<eng::AnimatedPanel>();
  c.anim->panel = kit::Rect(c.card);
  c.root->SetActive(false);
  return c;
}

// Rock, paper and scissors for one player: a column at that player's own edge of the screen,
// under the health bar, so the fighters in the middle (a slap and its reaction) stay in view
// while the next picks are dealt.
eng::AnimatedPanel* BuildPickPanel(GameObject* canvas, GameObject* duel, int player) {
  const bool left = player == 1;
  const std::string op = left ? "Player1SelectMove" : "Player2SelectMove";
  Card c = AddCard(canvas, left ? "player1Ui_Popup" : "player2Ui_Popup", {left ? 0.f : 1.f, 0.5f},
                   {left ? 24.f : -24.f, -48}, {190, 540}, left ? kPlayer1 : kPlayer2);
  const char* pictures[] = {"handgame/left-rock.svg", "handgame/left-papper.svg",
                            "handgame/left-secor.svg"};
  for (int move = 1; move <= 3; ++move) {
    GameObject* bubble = eng::UI::CreateObject("Bubble" + std::to_string(move), c.card);
    kit::Rect(bubble)->Anchor({0.5f, 0.5f}, {0, (2 - move) * 172.f});
    kit::Rect(bubble)->SetSize({148, 148});
    auto* back = bubble->AddComponent<eng::Image>();
    back->setColor(kit::kCream);
    back->cornerRadius = 74;
    back->outlineWidth = 6;
    back->raycastTarget = false;
    eng::Button* b =
        kit::AddButton(bubble, std::string("Move") + std::to_string(move), pictures[move - 1],
                       {0.5f, 0.5f}, {0, 0}, {136, 136}, duel, op, move);
    // Player 2's hands point the other way, towards player 1.
    if (!left) b->transform()->setLocalScale({-1, 1, 1});
    auto* breathe = bubble->AddComponent<UI_Scale>();
    breathe->NewScaleVector = {1.06f, 1.06f, 1};
    breathe->Speed = 0.12f + 0.02f * move;
  }
  return c.anim;
}

// One health bar at the top of its player's half: a face badge and a chunky bar with a notch
// per hit. Player 2's bar is mirrored, so both drain towards the middle of the screen.
struct Bar {
  eng::AnimatedPanel* panel = nullptr;
  eng::Slider* slider = nullptr;
};

Bar BuildHealthBar(GameObject* canvas, int player) {
  const bool left = player == 1;
  const Color color = left ? kPlayer1 : kPlayer2;
  Card c = AddCard(canvas, left ? "player1Bar_Popup" : "player2Bar_Popup", {left ? 0.f : 1.f, 1},
                   {left ? 168.f : -24.f, -24}, {440, 96}, kit::kCream);
  if (!left) c.card->transform()->setLocalScale({-1, 1, 1});

  GameObject* track = eng::UI::CreateObject("Track", c.card);
  kit::Rect(track)->Anchor({1, 0.5f}, {-20, 0});
  kit::Rect(track)->SetSize({300, 52});
  auto* trackImg = track->AddComponent<eng::Image>();
  trackImg->setColor(kit::kInk);
  trackImg->cornerRadius = 22;

  GameObject* fillObj = eng::UI::CreateObject("Fill", track);
  kit::Rect(fillObj)->Stretch(6);
  auto* fill = fillObj->AddComponent<eng::Image>();
  fill->setColor(color);
  fill->cornerRadius = 16;
  fill->type = eng::Image::Type::Filled;
  fill->raycastTarget = false;

  for (int notch = 1; notch < static_cast<int>(kStartingHealth); ++notch) {
    GameObject* n = eng::UI::CreateObject("Notch", track);
    kit::Rect(n)->Anchor({notch / kStartingHealth, 0.5f});
    kit::Rect(n)->SetSize({8, 52});
    n->AddComponent<eng::Image>()->setColor(kit::kInk);
  }

  GameObject* badge = eng::UI::CreateObject("Badge", c.card);
  kit::Rect(badge)->Anchor({0, 0.5f}, {16, 0});
  kit::Rect(badge)->SetSize({84, 84});
  auto* badgeImg = badge->AddComponent<eng::Image>();
  badgeImg->setColor(color);
  badgeImg->cornerRadius = 42;
  badgeImg->outlineWidth = 5;
  eng::Text* tag =
      kit::AddLabel(badge, "Number", left ? "1" : "2", 52, {0.5f, 0.5f}, {0, 0}, {84, 84});
  if (!left) tag->transform()->setLocalScale({-1, 1, 1});

  auto* slider = track->AddComponent<eng::Slider>();
  slider->fill = fill;
  slider->interactable = false;
  slider->minValue = 0;
  slider->maxValue = kStartingHealth;
  slider->SetValueWithoutNotify(kStartingHealth);
  return {c.anim, slider};
}

// "Tap to slap!" with a pointing hand. It must not take taps itself: a tap on it slaps.
GameObject* BuildTapPrompt(GameObject* canvas) {
  GameObject* prompt = eng::UI::CreateObject("txTapToSlap", canvas);
  kit::Rect(prompt)->Anchor({0.5f, 0}, {0, 40});
  kit::Rect(prompt)->SetSize({600, 140});
  GameObject* pill = eng::UI::CreateObject("Pill", prompt);
  kit::Rect(pill)->Stretch();
  auto* pillImg = pill->AddComponent<eng::Image>();
  pillImg->setColor(kit::kYellow);
  pillImg->cornerRadius = 60;
  pillImg->outlineWidth = 6;
  pillImg->shadowOffset = {0, -10};
  pillImg->raycastTarget = false;
  eng::Image* hand = kit::AddImage(pill, "Hand", "ui/tap_hand.svg", {0, 0.5f}, {24, 0}, {120, 120});
  hand->raycastTarget = false;
  eng::Text* label =
      kit::AddLabel(pill, "Label", "Tap to slap!", 64, {1, 0.5f}, {-24, 0}, {440, 110});
  label->raycastTarget = false;
  auto* pulse = prompt->AddComponent<UI_Scale>();
  pulse->NewScaleVector = {1.1f, 1.1f, 1};
  pulse->Speed = 0.5f;
  prompt->SetActive(false);
  return prompt;
}

// Who is playing: two players or one against the computer. The popup covers the screen's home
// button, so it carries its own: a child who came here by mistake goes back without choosing.
eng::AnimatedPanel* BuildModePopup(GameObject* canvas, GameObject* duel, UIController* hub) {
  kit::Popup p = kit::AddPopup(canvas, "mode_Popup", "Who is playing?", {900, 620}, nullptr, "");
  struct Choice {
    const char* name;
    const char* picture;
    const char* label;
    int mode;
    float x;
  };
  const Choice choices[] = {{"TwoPlayers", "ui/button_two_players.svg", "Two players", 1, -210},
                            {"OnePlayer", "ui/button_one_player.svg", "Me vs computer", 2, 210}};
  for (const Choice& ch : choices) {
    kit::AddButton(p.panel, ch.name, ch.picture, {0.5f, 0.5f}, {ch.x, -10}, {300, 220}, duel,
                   "ModeSet", ch.mode);
    kit::AddLabel(p.panel, std::string(ch.name) + "Label", ch.label, 36, {0.5f, 0.5f}, {ch.x, -160},
                  {360, 50});
    kit::AddKeysPicture(p.panel, KeyFocus::Layout::Picks, ch.mode == 1, {ch.x, -245}, 120);
  }
  kit::AddButton(p.panel, "Home", "ui/button_home.svg", {0, 1}, {20, -20}, {100, 100},
                 hub->gameObject(), "Home_Btn");
  return p.anim;
}

// The hub's result popup: who won, and home or play again. A player's win shows three gold
// stars ("WinStars"); the computer's win a smiling face with a green "again" arrow ("TryAgain").
struct ResultPopup {
  eng::Text* status = nullptr;
  GameObject* winLook = nullptr;
  GameObject* tryAgainLook = nullptr;
};

ResultPopup BuildResultPopup(GameObject* canvas, UIController* hub) {
  GameObject* h = hub->gameObject();
  ResultPopup out;
  kit::Popup p = kit::AddPopup(canvas, "LevelFailed_PopUp", "", {820, 500}, nullptr, "");
  out.winLook = eng::UI::CreateObject("WinStars", p.panel);
  kit::Rect(out.winLook)->Stretch();
  for (int i = 0; i < 3; ++i)
    kit::AddImage(out.winLook, "Star" + std::to_string(i), "ui/star_full.svg", {0.5f, 1},
                  {(i - 1) * 130.f, -40 - (i == 1 ? 0.f : 24.f)}, {120, 120})
        ->raycastTarget = false;
  eng::Image* again =
      kit::AddImage(p.panel, "TryAgain", "ui/try_again.svg", {0.5f, 1}, {0, 70}, {190, 190});
  again->raycastTarget = false;
  out.tryAgainLook = again->gameObject();
  out.tryAgainLook->SetActive(false);
  eng::Text* status =
      kit::AddLabel(p.panel, "txLevelStatus", "", 80, {0.5f, 0.5f}, {0, 10}, {760, 110});
  status->setColor(kit::kYellow);
  status->outlineWidth = 6;
  eng::Button* home = kit::AddButton(p.panel, "Home", "ui/button_home.svg", {0.5f, 0}, {-110, 40},
                                     {150, 150}, h, "Home_Btn");
  eng::Button* replay = kit::AddButton(p.panel, "Replay", "ui/button_replay.svg", {0.5f, 0},
                                       {110, 40}, {150, 150}, h, "Replay_Btn", 0);
  kit::AddAdBreak(p.root, {home, replay});
  hub->LevelFailed_PopUp = p.anim;
  out.status = status;
  return out;
}

// The duel's numbered sounds. 7 a pick, 9 the match end, 12 the slap, 13 the winner's cheer;
// the rest keep the shell's standard numbers.
std::shared_ptr<const SoundContainer> DuelSounds() {
  auto c = std::make_shared<SoundContainer>();
  for (const char* name : {"click1", "pop1", "cheer", "whoosh1", "click2", "pop2", "chime", "pop2",
                           "whoosh2", "chime", "boing", "fail", "slap", "cheer"})
    c->AudiosClip.push_back(eng::Synth::Get(name));
  return c;
}

}  // namespace

void BuildSlapDuel() {
  UIController* hub = kit::AddHub(/*useButtons=*/false);
  auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sounds->HandleMenual = false;
  sounds->Soundhandle = DuelSounds();
  kit::AddBackgroundMusic();

  // 3D: the room, the table, the stage for the end, and the fighters.
  BuildRoom();
  GameObject* table = BuildTable();
  GameObject* focus = BuildFocusPoint();
  CharacterHandler* p1 = BuildFighter("Player1", {-kFighterX, 0, 0}, 90, 1);
  CharacterHandler* p2 = BuildFighter("Player2", {kFighterX, 0, 0}, -90, 2);
  for (auto [self, other] : {std::pair{p1, p2}, std::pair{p2, p1}})
    if (auto* events = self->gameObject()->GetComponentInChildren<AnimationEvents>())
      events->opponetHandler = other;

  // Cam1 looks a little from player 1's side (player 2 slaps there), Cam2 from player 2's;
  // both keep player 1 on the left. Cam3 is the end-of-match view of the stage.
  GameObject* cam1 = AddCameraRig("Cam1", {-0.45f, 2.3f, -4.0f}, {9, 6, 0}, 50, true);
  GameObject* cam2 = AddCameraRig("Cam2", {0.45f, 2.3f, -4.0f}, {9, -6, 0}, 50, false);
  GameObject* cam3 = AddCameraRig("Cam3", {0, 1.8f, -4.9f}, {9, 0, 0}, 48, false);

  GameObject* confettiObj = GameObject::Create("Confity");
  confettiObj->transform()->setPosition({0, 3.4f, 0});
  auto* confetti = confettiObj->AddComponent<eng::ParticleSystem>();
  confetti->playOnAwake = false;
  confetti->burstCount = 180;
  confetti->rateOverTime = 60;
  confetti->duration = 2.5f;
  confetti->spreadAngle = 75;
  confetti->startSpeed = {3, 7};
  confetti->startSize = {0.1f, 0.2f};
  confetti->shapeRadius = 0.8f;

  GameObject* beep = GameObject::Create("BeepSound");
  auto* beepSource = beep->AddComponent<eng::AudioSource>();
  beepSource->clip = eng::Synth::Get("boing");
  beepSource->playOnAwake = true;
  beepSource->volume = 0.8f;
  beep->SetActive(false);

  // The duel's controller, then the UI that binds to it.
  GameObject* duelObj = GameObject::Create("GameplayDesign");
  auto* duel = duelObj->AddComponent<GameplayDesign>();

  eng::GameObject* canvas = eng::UI::CreateCanvas("DuelCanvas", 0)->gameObject();
  kit::AddHomeButton(canvas, hub);
  Bar bar1 = BuildHealthBar(canvas, 1);
  Bar bar2 = BuildHealthBar(canvas, 2);
  eng::AnimatedPanel* pick1 = BuildPickPanel(canvas, duelObj, 1);
  eng::AnimatedPanel* pick2 = BuildPickPanel(canvas, duelObj, 2);
  GameObject* prompt = BuildTapPrompt(canvas);
  // Keys and pads: rock, paper, scissors on each player's half; the press key slaps with a tap
  // on the table between the fighters, where no UI lies.
  for (int player : {1, 2}) {
    const char* op = player == 1 ? "Player1SelectMove" : "Player2SelectMove";
    kit::AddKeyFocus(player, KeyFocus::Layout::Picks, {{op, 1}, {op, 2}, {op, 3}},
                     eng::Vector2{640, 330});
  }

  GameObject* popups = eng::UI::CreateCanvas("PopupCanvas", 10)->gameObject();
  eng::AnimatedPanel* modePanel = BuildModePopup(popups, duelObj, hub);
  ResultPopup result = BuildResultPopup(popups, hub);
  kit::AddExitPopup(popups, hub);
  // How to play: pick a hand, win the round, tap to slap.
  kit::AddTutorial(popups, "SlapDuel",
                   {{"handgame/left-rock.svg"},
                    {"handgame/outcome_win.svg", false},
                    {"selection/tile_duel.svg"}});

  duel->player1Handler = p1;
  duel->player2Handler = p2;
  duel->txTapToSlap = prompt;
  duel->table = table;
  duel->Cam1 = cam1;
  duel->Cam2 = cam2;
  duel->Cam3 = cam3;
  duel->focuspoint = focus;
  duel->Confity = confetti;
  duel->player1Ui_Popup = pick1;
  duel->player2Ui_Popup = pick2;
  duel->player1Bar_Popup = bar1.panel;
  duel->player2Bar_Popup = bar2.panel;
  duel->mode_Popup = modePanel;
  duel->player1Health = kStartingHealth;
  duel->player2Health = kStartingHealth;
  duel->player1HealthBar = bar1.slider;
  duel->player2HealthBar = bar2.slider;
  duel->BeepSound = beep;
  duel->txLevelStatus = result.status;
  duel->WinLook = result.winLook;
  duel->TryAgainLook = result.tryAgainLook;
}

}  // namespace scenes
