// kHandGameDuo: hand rock-paper-scissors for two players on one device. Player 1 (blue) owns
// the left half, player 2 (red) the right half: each has a hand, three round stars at the top
// (white until played, then gold for a won round and red for a lost one) and three choice
// buttons at the bottom, where a green check shows once they have chosen. The outcome shows
// above the count; after three decided rounds the winner's picture and the final box with home
// and replay appear. A home button (top left) and a restart button (top right) are always at
// hand; the back key opens the exit popup. World unit = 100 logical pixels.
#include "ads/AdShown.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "games/handgame/HandPictures.h"
#include "games/handgame/HandSpriteButton.h"
#include "games/handgame/MultiPlayers.h"
#include "scenes/HandGameKit.h"
#include "scenes/SceneKit.h"
#include "shell/UIController.h"

#include <memory>
#include <string>

namespace scenes {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

using namespace handkit;

const Color kBlue = Color::Hex(0x1E88E5);
const Color kRed = Color::Hex(0xE53935);

// Sorting orders, back to front.
constexpr int kBackOrder = -100, kSlotOrder = 5, kStarOrder = 12, kCountOrder = 20, kTextOrder = 30,
              kVeilOrder = 55, kBoxOrder = 60, kOnBoxOrder = 70;

constexpr float kStarPpu = 150;  // 96 px pictures drawn at 64 px
constexpr float kStarStep = 70;

// The fireworks of the match winner, played in this order by the game.
// name, at, burst count, speed, spread, direction, shapes, rate, duration, lifetime, gravity.
const std::vector<BurstSettings> kCelebration = {
    {"par_main", 640, 330, 90, eng::Vector2{5, 10}, 60},
    {"par1_sub1", 80, 700, {}, eng::Vector2{9, 13}, 20, eng::Vector3{0.4f, 1, 0}},
    {"par1_sub2", 1200, 700, {}, eng::Vector2{9, 13}, 20, eng::Vector3{-0.4f, 1, 0}},
    {"par2_sub1", 640, 120, 40, eng::Vector2{2, 6}, 180, {}, eng::kParticleStar},
    {"par_tail1", 640, 520, 10, eng::Vector2{4, 7}, 30, {}, {}, 50, 1.5f},
    {"par_flash",
     640,
     360,
     50,
     eng::Vector2{2, 5},
     180,
     {},
     eng::kParticleCircle,
     {},
     {},
     eng::Vector2{0.4f, 0.8f},
     0.2f},
};

// One side's three stars, left to right, each over a white empty star: a round still to play.
// A played round covers it with gold (won) or red (lost), the same shape, so the three looks
// never mix up; no slot is red, so red only ever means a lost round.
void AddStars(const char* prefix, float firstX) {
  auto slot = eng::Sprite::Load("ui/star_empty.svg", kStarPpu);
  for (int n = 1; n <= 3; ++n) {
    Vector3 at = At(firstX + (n - 1) * kStarStep, 72);
    AddSprite(std::string(prefix) + "Slot" + std::to_string(n), slot, at, kSlotOrder);
    AddSprite(prefix + std::to_string(n), nullptr, at, kStarOrder);
  }
}

// A plate in the player's colour with a hand on it, bound to op(num).
GameObject* AddChoice(GameObject* group, const std::string& name, const char* hand, float x,
                      Color colour, GameObject* game, const char* op, int num) {
  eng::Image* plate = kit::AddImage(group, name, "", {0, 0}, {x, 0}, {150, 130});
  plate->setColor(colour);
  plate->cornerRadius = 32;
  plate->outlineWidth = 6;
  plate->shadowOffset = {0, -8};
  eng::Image* icon =
      kit::AddImage(plate->gameObject(), "Icon", hand, {0.5f, 0.5f}, {0, 0}, {132, 110});
  icon->raycastTarget = false;
  auto* button = plate->gameObject()->AddComponent<eng::Button>();
  button->targetGraphic = plate;
  button->onClick.push_back({game, op, num});
  return plate->gameObject();
}

GameObject* AddChoiceRow(GameObject* canvas, const std::string& name, Vector2 anchor,
                         Vector2 offset) {
  GameObject* group = eng::UI::CreateObject(name, canvas);
  kit::Rect(group)->Anchor(anchor, offset);
  kit::Rect(group)->SetSize({498, 130});
  return group;
}

// A final-box button: a plain sprite with a box collider and a sprite button.
void AddBoxButton(const std::string& name, const char* picture, Vector3 at, GameObject* game,
                  const char* op) {
  eng::SpriteRenderer* r = AddSprite(name, eng::Sprite::Load(picture, 117), at, kOnBoxOrder);
  auto* box = r->gameObject()->AddComponent<eng::BoxCollider2D>();
  box->size = r->sprite->size();
  auto* button = r->gameObject()->AddComponent<HandSpriteButton>();
  button->ClickEvent.push_back({game, op, std::nullopt});
}

}  // namespace

void BuildHandGameTwoPlayers() {
  // The hub: its exit popup answers the back key.
  UIController* hub = kit::AddHub(/*useButtons=*/false);
  AddCamera();
  kit::AddSoundManager();
  kit::AddBackgroundMusic();
  AddSprite("Background", eng::Sprite::Load("backgrounds/sky.svg", kPpu), {0, 0, 0}, kBackOrder);

  AddHand("Hand1Player", HandFrames(kBlue), At(190, 395), false);
  AddHand("Hand2Player", HandFrames(kRed), At(1090, 395), true);

  AddSprite("Counting", eng::Sprite::Load("handgame/count_1.svg", kPpu), At(640, 390), kCountOrder);
  AddSprite("FightText", nullptr, At(640, 138), kTextOrder);
  AddStars("P1Star", 200);
  AddStars("P2Star", 940);
  auto check = eng::Sprite::Load("ui/button_yes.svg", kPpu);
  AddSprite("Player1Ready", check, At(304, 625), kTextOrder);
  AddSprite("Player2Ready", check, At(976, 625), kTextOrder);

  AddSound("well_done", "cheer");
  AddSound("FireworksSound", "sparkle");
  AddCelebration(kCelebration);

  // The final: a veil and the box (faded in together), the winner's picture and the two
  // buttons. The winner's picture is drawn on the box's own frame and lies exactly over it: the
  // ribbon in the winner's colour with their number, their crowned badge between two cups.
  constexpr float kBoxX = 640, kBoxY = 380;
  eng::SpriteRenderer* box = AddSprite(
      "PopupBox", eng::Sprite::Load("handgame/final_box.svg", kPpu), At(kBoxX, kBoxY), kBoxOrder);
  AddSprite("PopupVeil", eng::Sprite::Load("ui/backdrop.svg", kPpu), {0, 0, 0}, kVeilOrder,
            box->gameObject())
      ->setColor({1, 1, 1, 0});
  AddSprite("FinalText", nullptr, At(kBoxX, kBoxY), kOnBoxOrder);

  auto* game = GameObject::Create("MultiPlayers")->AddComponent<MultiPlayers>();
  AddBoxButton("HomeBtn", "ui/button_home.svg", At(530, 503), game->gameObject(), "Home");
  AddBoxButton("ReplayBtn", "ui/button_replay.svg", At(750, 503), game->gameObject(), "Replay");
  // The final's buttons are sprite buttons that the final itself keeps locked for a while, so
  // the ad break only asks for the interstitial.
  GameObject* adBreak = GameObject::Create("FinalAdBreak");
  adBreak->AddComponent<AdShown>();
  adBreak->SetActive(false);
  game->AdBreak = adBreak;

  game->SpriteList = {nullptr,  // entry 0 is never shown
                      eng::Sprite::Load("handgame/count_1.svg", kPpu),
                      eng::Sprite::Load("handgame/count_2.svg", kPpu),
                      eng::Sprite::Load("handgame/count_3.svg", kPpu)};
  game->Player1Win = eng::Sprite::Load("handgame/final_winner1.svg", kPpu);
  game->Player2Win = eng::Sprite::Load("handgame/final_winner2.svg", kPpu);
  game->Tie = eng::Sprite::Load("handgame/outcome_draw.svg", 150);
  game->PaperVSRock =
      HandPictures::Beats("handgame/left-papper.svg", "handgame/left-rock.svg", "PaperVSRock", 135);
  game->RockVSSessore = HandPictures::Beats("handgame/left-rock.svg", "handgame/left-secor.svg",
                                            "RockVSSessore", 135);
  game->SessoreVSPaper = HandPictures::Beats("handgame/left-secor.svg", "handgame/left-papper.svg",
                                             "SessoreVSPaper", 135);
  game->GStar = eng::Sprite::Load("ui/star_full.svg", kStarPpu);
  game->RStar = eng::Sprite::Load("ui/star_red.svg", kStarPpu);

  GameObject* canvas = eng::UI::CreateCanvas("GameCanvas", 0)->gameObject();
  GameObject* g = game->gameObject();
  GameObject* row1 = AddChoiceRow(canvas, "Player1Buttons", {0, 0}, {55, 30});
  game->Play1Btn1 =
      AddChoice(row1, "P1Rock", "handgame/left-rock.svg", 0, kBlue, g, "PlayerFirst", 1);
  game->Play1Btn2 =
      AddChoice(row1, "P1Scissors", "handgame/left-secor.svg", 174, kBlue, g, "PlayerFirst", 2);
  game->Play1Btn3 =
      AddChoice(row1, "P1Paper", "handgame/left-papper.svg", 348, kBlue, g, "PlayerFirst", 3);
  GameObject* row2 = AddChoiceRow(canvas, "Player2Buttons", {1, 0}, {-55, 30});
  game->Play2Btn2 =
      AddChoice(row2, "P2Paper", "handgame/left-papper.svg", 0, kRed, g, "PlayerSecond", 2);
  game->Play2Btn1 =
      AddChoice(row2, "P2Scissors", "handgame/left-secor.svg", 174, kRed, g, "PlayerSecond", 1);
  game->Play2Btn3 =
      AddChoice(row2, "P2Rock", "handgame/left-rock.svg", 348, kRed, g, "PlayerSecond", 3);

  kit::AddButton(canvas, "ExitBtn", "ui/button_home.svg", {0, 1}, {24, -24}, {110, 110}, g, "Home");
  game->ResetBtn = kit::AddButton(canvas, "ResetBtn", "ui/button_replay.svg", {1, 1}, {-24, -24},
                                  {110, 110}, g, "ResetScene")
                       ->gameObject();

  // Keys and pads: each player's three picks in their row's order, left to right.
  kit::AddKeyFocus(1, KeyFocus::Layout::Picks,
                   {{"PlayerFirst", 1}, {"PlayerFirst", 2}, {"PlayerFirst", 3}});
  kit::AddKeyFocus(2, KeyFocus::Layout::Picks,
                   {{"PlayerSecond", 2}, {"PlayerSecond", 1}, {"PlayerSecond", 3}});

  // How to play: each player picks a hand on their own side, then the count, then the stars.
  GameObject* popups = eng::UI::CreateCanvas("PopupCanvas", 10)->gameObject();
  kit::AddExitPopup(popups, hub);
  kit::AddTutorial(
      popups, "HandGameDuo",
      {{"handgame/left-rock.svg"}, {"handgame/count_3.svg", false}, {"ui/star_full.svg", false}});
}

}  // namespace scenes
