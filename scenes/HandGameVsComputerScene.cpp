// kHandGameSolo: hand rock-paper-scissors against the computer. The player's blue hand on the
// left, the computer's purple hand mirrored on the right, the count between them, the outcome
// and winner pictures above, the player's three choice buttons under their hand, and the way
// back (mode choice, main menu) in the top-left corner. World unit = 100 logical pixels.
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "games/handgame/GamePlay.h"
#include "games/handgame/HandPictures.h"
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

const Color kPlayerBlue = Color::Hex(0x1E88E5);
const Color kComputerPurple = Color::Hex(0x8E24AA);

// Sorting orders, back to front.
constexpr int kBackOrder = -100, kCountOrder = 20, kTextOrder = 30;

// The celebration of a player win, played in this order by the game.
// name, at, burst count, speed, spread, direction, shapes, rate, duration, lifetime, gravity.
const std::vector<BurstSettings> kCelebration = {
    {"par_main", 340, 300, 70, eng::Vector2{5, 9}, 45},
    {"par1_sub1", 60, 700, {}, eng::Vector2{8, 12}, 20, eng::Vector3{0.45f, 1, 0}},
    {"par1_sub2", 620, 700, {}, eng::Vector2{8, 12}, 20, eng::Vector3{-0.2f, 1, 0}},
    {"par2_sub1", 340, 150, 30, eng::Vector2{2, 5}, 180, {}, eng::kParticleStar},
    {"par_tail1", 340, 420, 10, eng::Vector2{3, 6}, 25, {}, {}, 40, 1.2f},
    {"par_flash",
     340,
     380,
     40,
     eng::Vector2{2, 4},
     180,
     {},
     eng::kParticleCircle,
     {},
     {},
     eng::Vector2{0.4f, 0.7f},
     0.2f},
};

// A blue plate with a hand on it, bound to Rock(num).
void AddChoice(GameObject* group, const std::string& name, const char* hand, float x,
               GameObject* game, int num) {
  eng::Image* plate = kit::AddImage(group, name, "", {0, 0}, {x, 0}, {150, 130});
  plate->setColor(kPlayerBlue);
  plate->cornerRadius = 32;
  plate->outlineWidth = 6;
  plate->shadowOffset = {0, -8};
  eng::Image* icon =
      kit::AddImage(plate->gameObject(), "Icon", hand, {0.5f, 0.5f}, {0, 0}, {132, 110});
  icon->raycastTarget = false;
  auto* button = plate->gameObject()->AddComponent<eng::Button>();
  button->targetGraphic = plate;
  button->onClick.push_back({game, "Rock", num});
}

}  // namespace

void BuildHandGameVsComputer() {
  // The hub: its exit popup answers the back key.
  UIController* hub = kit::AddHub(/*useButtons=*/false);
  AddCamera();
  kit::AddSoundManager();
  kit::AddBackgroundMusic();
  AddSprite("Background", eng::Sprite::Load("backgrounds/sky.svg", kPpu), {0, 0, 0}, kBackOrder);

  AddHand("HandPlayer", HandFrames(kPlayerBlue), At(190, 395), false);
  AddHand("PCPlayer", HandFrames(kComputerPurple), At(1090, 395), true);

  AddSprite("Counting", eng::Sprite::Load("handgame/count_1.svg", kPpu), At(640, 390), kCountOrder);
  AddSprite("FightText", nullptr, At(640, 138), kTextOrder);
  AddSprite("FinalText", nullptr, At(640, 130), kTextOrder);
  AddSprite("ReadyPlayer",
            eng::Sprite::Create(
                eng::Graphics::RenderText("Rock, paper, scissors!", 60, Color::white(), 6)),
            At(640, 640), kTextOrder);

  AddSound("well_done", "cheer");
  AddSound("LoseSound", "fail");
  AddCelebration(kCelebration);

  auto* game = GameObject::Create("GamePlay")->AddComponent<GamePlay>();
  game->SpriteList = {nullptr,  // entry 0 is never shown
                      eng::Sprite::Load("handgame/count_1.svg", kPpu),
                      eng::Sprite::Load("handgame/count_2.svg", kPpu),
                      eng::Sprite::Load("handgame/count_3.svg", kPpu)};
  game->PlayerWin = eng::Sprite::Load("handgame/winner_player1.svg", 150);
  // A round the computer won: the robot without the winner's crown and a green "again" arrow,
  // so a lost round looks like a friendly "try again", not like a prize.
  game->PcWin = eng::Sprite::Load("handgame/pc_won_again.svg", 150);
  game->Tie = eng::Sprite::Load("handgame/outcome_draw.svg", 150);
  game->PaperVSRock =
      HandPictures::Beats("handgame/left-papper.svg", "handgame/left-rock.svg", "PaperVSRock", 135);
  game->RockVSSessore = HandPictures::Beats("handgame/left-rock.svg", "handgame/left-secor.svg",
                                            "RockVSSessore", 135);
  game->SessoreVSPaper = HandPictures::Beats("handgame/left-secor.svg", "handgame/left-papper.svg",
                                             "SessoreVSPaper", 135);

  GameObject* canvas = eng::UI::CreateCanvas("GameCanvas", 0)->gameObject();
  GameObject* group = eng::UI::CreateObject("ChoiceButtons", canvas);
  kit::Rect(group)->Anchor({0, 0}, {55, 30});
  kit::Rect(group)->SetSize({498, 130});
  AddChoice(group, "RockBtn", "handgame/left-rock.svg", 0, game->gameObject(), 1);
  AddChoice(group, "ScissorsBtn", "handgame/left-secor.svg", 174, game->gameObject(), 2);
  AddChoice(group, "PaperBtn", "handgame/left-papper.svg", 348, game->gameObject(), 3);
  game->BtnDisable = group;

  kit::AddButton(canvas, "SelectionBtn", "ui/button_back.svg", {0, 1}, {24, -24}, {110, 110},
                 game->gameObject(), "SelectionBtns");
  kit::AddButton(canvas, "MenuBtn", "ui/button_home.svg", {0, 1}, {158, -24}, {110, 110},
                 game->gameObject(), "MenuBtns");

  // Keys and pads: player 1's three picks in the buttons' order, left to right.
  kit::AddKeyFocus(1, KeyFocus::Layout::Picks, {{"Rock", 1}, {"Rock", 2}, {"Rock", 3}});

  // How to play: pick a hand, wait for the count, see who won.
  GameObject* popups = eng::UI::CreateCanvas("PopupCanvas", 10)->gameObject();
  kit::AddExitPopup(popups, hub);
  kit::AddTutorial(popups, "HandGameSolo",
                   {{"handgame/left-papper.svg"},
                    {"handgame/count_3.svg", false},
                    {"handgame/winner_player1.svg", false}});
}

}  // namespace scenes
