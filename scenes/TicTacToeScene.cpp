// Build index 4, "TicTacToe": a big grape tray with nine cream cells in the middle of a sunny
// sky, each side's card beside it (player 1 on the left in blue; player 2 in red or the purple
// robot on the right) with portrait, caption and tool icon, the turn banner at the top, the
// mode and mark choices, the result banners and winner badges, the placing sparkles and the
// winning line, and the hub's screen (home, settings, exit and result popups).
// World unit = 100 logical pixels.
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "games/tictactoe/Grid.h"
#include "games/tictactoe/TicTacToe.h"
#include "scenes/GameScenes.h"
#include "scenes/HandGameKit.h"
#include "scenes/SceneKit.h"
#include "shell/SoundContainer.h"
#include "shell/SoundManager.h"
#include "shell/UIController.h"
#include "toolkit/TapTarget.h"
#include "toolkit/UI_Scale.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

using handkit::At;

const Color kPlayer1 = Color::Hex(0x1E88E5);
const Color kPlayer2 = Color::Hex(0xE53935);
const Color kComputer = Color::Hex(0x8E24AA);

// Sorting orders, back to front.
constexpr int kBackOrder = -100, kBoardOrder = -10, kCellOrder = 0, kMarkOrder = 5, kLineOrder = 20,
              kSparkleOrder = 50;

// The board: its centre on the screen, the cell pitch and the cell's tap area.
constexpr float kBoardX = 640, kBoardY = 412;
constexpr float kCellStep = 164;
constexpr float kCellTap = 1.5f;  // world units: the whole 150 px tile

// The tools in tool order: the mark's name and picture.
struct Tool {
  const char* name;
  const char* picture;
};
constexpr std::array<Tool, 3> kTools = {{{"Cross", "tictactoe/mark_cross.svg"},
                                         {"Ring", "tictactoe/mark_ring.svg"},
                                         {"Star", "tictactoe/mark_star.svg"}}};

// The eight winning lines as cell numbers 1..9 in reading order.
constexpr int kLines[8][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7},
                              {2, 5, 8}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7}};

// The scene's numbered sounds: the shell's first seven, then 7 a button, 9 a result, 10 a mark.
std::shared_ptr<const SoundContainer> TicTacToeSounds() {
  auto c = std::make_shared<SoundContainer>();
  for (const char* name : {"click1", "pop1", "cheer", "whoosh1", "click2", "pop2", "chime",
                           "click2", "whoosh2", "chime", "pop3"})
    c->AudiosClip.push_back(eng::Synth::Get(name));
  return c;
}

eng::SpriteRenderer* AddSprite(const std::string& name, const std::string& picture, Vector3 at,
                               int order, GameObject* parent = nullptr) {
  return handkit::AddSprite(name, eng::Sprite::Load(picture, handkit::kPpu), at, order, parent);
}

// ---- the board ----

std::vector<Grid*> BuildBoard(eng::ParticleSystem* sparkles) {
  AddSprite("Board", "tictactoe/board.svg", At(kBoardX, kBoardY), kBoardOrder);
  std::vector<Grid*> cells;
  for (int n = 1; n <= 9; ++n) {
    const int row = (n - 1) / 3, col = (n - 1) % 3;
    const Vector3 at = At(kBoardX + (col - 1) * kCellStep, kBoardY + (row - 1) * kCellStep);
    eng::SpriteRenderer* tile =
        AddSprite("Cell" + std::to_string(n), "tictactoe/cell.svg", at, kCellOrder);
    GameObject* o = tile->gameObject();
    o->AddComponent<eng::BoxCollider2D>()->size = {kCellTap, kCellTap};
    o->AddComponent<TapTarget>();  // the keys' and pads' way to tap it
    auto* cell = o->AddComponent<Grid>();
    cell->placeParticles = sparkles;
    for (const Tool& tool : kTools) {
      eng::SpriteRenderer* mark = AddSprite(tool.name, tool.picture, at, kMarkOrder, o);
      mark->gameObject()->SetActive(false);
      cell->gameStates.push_back({tool.name, mark->gameObject()});
    }
    cells.push_back(cell);
  }
  // Each line is listed on every cell it passes through.
  for (const auto& line : kLines) {
    Grid::Path path;
    for (int n : line) path.grids.emplace_back(cells[n - 1]);
    for (int n : line) cells[n - 1]->path.push_back(path);
  }
  return cells;
}

eng::ParticleSystem* BuildSparkles() {
  eng::ParticleSystem* p = handkit::AddBurst("PlaceParticles", At(kBoardX, kBoardY));
  p->setSortingOrder(kSparkleOrder);
  p->burstCount = 26;
  p->shapes = eng::kParticleStar | eng::kParticleCircle;
  p->spreadAngle = 180;
  p->startSpeed = {2, 4.5f};
  p->startLifetime = {0.5f, 0.9f};
  p->startSize = {0.1f, 0.2f};
  p->gravityModifier = 0.35f;
  p->shapeRadius = 0.3f;
  return p;
}

eng::LineRenderer* BuildLine() {
  GameObject* o = GameObject::Create("WinLine");
  auto* line = o->AddComponent<eng::LineRenderer>();
  line->startWidth = line->endWidth = 0.3f;
  line->outlineWidth = 0.06f;
  line->setColor(kit::kYellow);
  line->setSortingOrder(kLineOrder);
  return line;
}

// ---- the sides ----

// An empty root that pops in and out, with its visible content as the first child.
struct Panel {
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  eng::AnimatedPanel* anim = nullptr;
};

Panel AddPanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 offset,
               Vector2 size) {
  Panel p;
  p.root = eng::UI::CreateObject(name, parent);
  kit::Rect(p.root)->Anchor(anchor, offset);
  kit::Rect(p.root)->SetSize(size);
  p.body = eng::UI::CreateObject("Body", p.root);
  kit::Rect(p.body)->Stretch();
  p.anim = p.root->AddComponent<eng::AnimatedPanel>();
  p.anim->panel = kit::Rect(p.body);
  p.root->SetActive(false);
  return p;
}

// A full-screen panel whose pieces sit where they belong on the screen.
Panel AddStage(GameObject* parent, const std::string& name) {
  Panel p = AddPanel(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
  kit::Rect(p.root)->Stretch();
  return p;
}

eng::Image* AddPlate(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 offset,
                     Vector2 size, Color color, float radius) {
  eng::Image* img = kit::AddImage(parent, name, "", anchor, offset, size);
  img->setColor(color);
  img->cornerRadius = radius;
  img->outlineWidth = 6;
  img->shadowOffset = {0, -10};
  img->raycastTarget = false;
  return img;
}

// A line of text as a picture, so that it fades like the portrait beside it.
eng::Image* AddCaption(GameObject* parent, const std::string& name, const std::string& text,
                       int size, Vector2 offset, Vector2 box) {
  eng::Image* img = kit::AddImage(parent, name, "", {0.5f, 0.5f}, offset, box);
  img->sprite = eng::Graphics::RenderText(text, size, Color::white(), 5);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

struct SideCard {
  eng::Image* portrait = nullptr;
  eng::Image* caption = nullptr;
  std::vector<eng::Ref<GameObject>> icons;
};

// One side's card: the portrait, the caption on a pill of the side's colour, and below it the
// bubble where the chosen tool's icon shows.
SideCard AddSideCard(GameObject* stage, const std::string& side, bool left, Color color,
                     const std::string& portrait, const std::string& caption) {
  SideCard out;
  eng::Image* card = AddPlate(stage, side + "Card", {left ? 0.f : 1.f, 0.5f},
                              {left ? 40.f : -40.f, 360 - kBoardY}, {290, 460}, kit::kCream, 44);
  GameObject* c = card->gameObject();
  out.portrait = kit::AddImage(c, "img" + side, portrait, {0.5f, 0.5f}, {0, 112}, {200, 208});
  out.portrait->raycastTarget = false;
  AddPlate(c, side + "Pill", {0.5f, 0.5f}, {0, -28}, {250, 66}, color, 33);
  out.caption = AddCaption(c, "imgtx" + side, caption, 40, {0, -28}, {236, 60});
  AddPlate(c, side + "ToolBubble", {0.5f, 0.5f}, {0, -146}, {124, 124}, Color::white(), 62);
  for (const Tool& tool : kTools) {
    eng::Image* icon = kit::AddImage(c, side + "Icon" + tool.name, tool.picture, {0.5f, 0.5f},
                                     {0, -146}, {100, 100});
    icon->setColor(color);
    icon->raycastTarget = false;
    icon->gameObject()->SetActive(false);
    out.icons.emplace_back(icon->gameObject());
  }
  return out;
}

// A banner at the top of the screen: the side's face and a short line.
eng::AnimatedPanel* AddBanner(GameObject* canvas, const std::string& name, Color color,
                              const std::string& face, const std::string& text, int fontSize,
                              Vector2 size) {
  Panel p = AddPanel(canvas, name, {0.5f, 1}, {0, -24}, size);
  auto* pill = p.body->AddComponent<eng::Image>();
  pill->setColor(color);
  pill->cornerRadius = size.y / 2;
  pill->outlineWidth = 6;
  pill->shadowOffset = {0, -10};
  pill->raycastTarget = false;
  if (!face.empty()) {
    eng::Image* f = kit::AddImage(p.body, "Face", face, {0, 0.5f}, {10, 0}, {size.y, size.y});
    f->raycastTarget = false;
  }
  const float textX = face.empty() ? 0 : size.y / 2;
  eng::Text* label = kit::AddLabel(p.body, "Label", text, fontSize, {0.5f, 0.5f}, {textX, 0},
                                   {size.x - size.y - 30, size.y});
  label->raycastTarget = false;
  return p.anim;
}

// ---- the choices ----

GameObject* AddHomeOnPanel(GameObject* panel, UIController* hub) {
  return kit::AddButton(panel, "Home", "ui/button_home.svg", {0, 1}, {20, -20}, {100, 100},
                        hub->gameObject(), "Home_Btn")
      ->gameObject();
}

eng::AnimatedPanel* BuildModeChoice(GameObject* canvas, GameObject* game, UIController* hub) {
  kit::Popup p =
      kit::AddPopup(canvas, "popUp_ChosseMatch", "Who is playing?", {900, 640}, nullptr, "");
  struct Choice {
    const char* name;
    const char* picture;
    const char* label;
    int mode;
    float x;
  };
  const Choice choices[] = {{"TwoPlayers", "ui/button_two_players.svg", "Two players", 1, -210},
                            {"OnePlayer", "ui/button_one_player.svg", "Me vs robot", 2, 210}};
  for (const Choice& ch : choices) {
    kit::AddButton(p.panel, ch.name, ch.picture, {0.5f, 0.5f}, {ch.x, -10}, {300, 220}, game,
                   "ChoiceMatch", ch.mode);
    kit::AddLabel(p.panel, std::string(ch.name) + "Label", ch.label, 36, {0.5f, 0.5f}, {ch.x, -160},
                  {360, 50});
    kit::AddKeysPicture(p.panel, KeyFocus::Layout::Grid, ch.mode == 1, {ch.x, -252}, 120);
  }
  AddHomeOnPanel(p.panel, hub);
  return p.anim;
}

eng::AnimatedPanel* BuildToolChoice(GameObject* canvas, GameObject* game, UIController* hub) {
  kit::Popup p =
      kit::AddPopup(canvas, "popUp_ChosseTool", "Pick your mark!", {900, 440}, nullptr, "");
  for (int i = 0; i < static_cast<int>(kTools.size()); ++i) {
    const float x = (i - 1) * 240.f;
    eng::Image* bubble = AddPlate(p.panel, std::string("Tool") + kTools[i].name, {0.5f, 0.5f},
                                  {x, -40}, {190, 190}, Color::white(), 95);
    bubble->raycastTarget = true;
    auto* button = bubble->gameObject()->AddComponent<eng::Button>();
    button->targetGraphic = bubble;
    button->onClick.push_back({game, "ChoiceItemSetForPlayer1", i});
    eng::Image* icon = kit::AddImage(bubble->gameObject(), "Icon", kTools[i].picture, {0.5f, 0.5f},
                                     {0, 0}, {150, 150});
    icon->setColor(kPlayer1);
    icon->raycastTarget = false;
    auto* breathe = bubble->gameObject()->AddComponent<UI_Scale>();
    breathe->NewScaleVector = {1.06f, 1.06f, 1};
    breathe->Speed = 0.12f + 0.02f * i;
  }
  AddHomeOnPanel(p.panel, hub);
  return p.anim;
}

// ---- the result ----

// Three in a row: the banner at the top and the winner's crowned badge where their portrait
// was. The winning move picks the one badge that shows.
eng::AnimatedPanel* BuildWinPanel(GameObject* canvas, TicTacToe* game) {
  Panel p = AddStage(canvas, "playerWin_Pop");
  GameObject* banner =
      AddPlate(p.body, "Banner", {0.5f, 1}, {0, -24}, {640, 110}, kit::kYellow, 55)->gameObject();
  kit::AddLabel(banner, "Label", "Three in a row!", 64, {0.5f, 0.5f}, {0, 0}, {600, 100});
  struct Badge {
    const char* name;
    const char* picture;
    bool left;
  };
  const Badge badges[] = {{"WinP1", "handgame/winner_player1.svg", true},
                          {"WinP2", "handgame/winner_player2.svg", false},
                          {"WinPC", "handgame/winner_computer.svg", false}};
  std::vector<GameObject*> labels;
  for (const Badge& b : badges) {
    eng::Image* img = kit::AddImage(p.body, b.name, b.picture, {b.left ? 0.f : 1.f, 0.5f},
                                    {b.left ? 35.f : -35.f, 360 - kBoardY + 128}, {300, 300});
    img->raycastTarget = false;
    auto* pulse = img->gameObject()->AddComponent<UI_Scale>();
    pulse->NewScaleVector = {1.08f, 1.08f, 1};
    pulse->Speed = 0.3f;
    img->gameObject()->SetActive(false);
    labels.push_back(img->gameObject());
  }
  game->WinP1 = labels[0];
  game->WinP2 = labels[1];
  game->WinPC = labels[2];
  return p.anim;
}

}  // namespace

void BuildTicTacToe() {
  kit::GameScreen screen = kit::AddGameScreen(/*standardSounds=*/false);
  auto* sounds = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sounds->HandleMenual = false;
  sounds->Soundhandle = TicTacToeSounds();
  screen.levels.failedStatus->text = "Good game!";

  handkit::AddCamera();
  AddSprite("Background", "backgrounds/sky.svg", {0, 0, 0}, kBackOrder);
  eng::ParticleSystem* sparkles = BuildSparkles();
  eng::LineRenderer* line = BuildLine();

  auto* game = GameObject::Create("TicTacToe")->AddComponent<TicTacToe>();
  GameObject* g = game->gameObject();
  for (Grid* cell : BuildBoard(sparkles)) game->grids.emplace_back(cell);
  game->line = line;
  game->player1Color = kPlayer1;
  game->player2Color = kPlayer2;
  game->pcColor = kComputer;

  // The sides' cards, one stage per mode.
  Panel match1 = AddStage(screen.canvas, "poUp_Match1");
  SideCard p1 = AddSideCard(match1.body, "Player1", true, kPlayer1,
                            "tictactoe/portrait_player1.svg", "Player 1");
  SideCard p2 = AddSideCard(match1.body, "Player2", false, kPlayer2,
                            "tictactoe/portrait_player2.svg", "Player 2");
  Panel match2 = AddStage(screen.canvas, "poUp_Match2");
  SideCard you = AddSideCard(match2.body, "Player1Pc", true, kPlayer1,
                             "tictactoe/portrait_player1.svg", "You");
  SideCard pc =
      AddSideCard(match2.body, "Pc", false, kComputer, "tictactoe/portrait_computer.svg", "Robot");
  game->poUp_Match1 = match1.anim;
  game->poUp_Match2 = match2.anim;
  game->imgPlayer1 = p1.portrait;
  game->imgtx1 = p1.caption;
  game->player1_Icon = p1.icons;
  game->imgPlayer2 = p2.portrait;
  game->imgtx2 = p2.caption;
  game->player2_Icon = p2.icons;
  game->imgPlayer1Pc = you.portrait;
  game->imgtx1pc = you.caption;
  game->player1Pc_Icon = you.icons;
  game->imgPc = pc.portrait;
  game->imgtxpc = pc.caption;
  game->playerPc_Icon = pc.icons;

  const Vector2 banner{560, 96};
  game->player1Turn_Pop = AddBanner(screen.canvas, "player1Turn_Pop", kPlayer1,
                                    "tictactoe/portrait_player1.svg", "Your turn!", 48, banner);
  game->player2Turn_Pop = AddBanner(screen.canvas, "player2Turn_Pop", kPlayer2,
                                    "tictactoe/portrait_player2.svg", "Your turn!", 48, banner);
  game->playerpcTurn_Pop = AddBanner(screen.canvas, "playerpcTurn_Pop", kComputer,
                                     "tictactoe/portrait_computer.svg", "Robot's turn", 48, banner);
  game->playerWin_Pop = BuildWinPanel(screen.canvas, game);
  game->draw_Pop = AddBanner(screen.canvas, "draw_Pop", kit::kGrape, "handgame/outcome_draw.svg",
                             "It's a draw!", 64, {640, 110});

  // The two choices come first, above the board and below the hub's popups.
  GameObject* choices = eng::UI::CreateCanvas("ChoiceCanvas", 5)->gameObject();
  game->popUp_ChosseMatch = BuildModeChoice(choices, g, screen.hub);
  game->popUp_ChosseTool = BuildToolChoice(choices, g, screen.hub);

  // Keys and pads: each player moves a ring of their colour over the whole screen (the board is
  // shared) and presses what it is on, as a tap there would.
  for (int player : {1, 2}) kit::AddKeyFocus(player)->wholeScreen = true;

  // How to play: tap a free cell, your mark shows, three of yours in a row win.
  kit::AddTutorial(screen.popups, "TicTacToe",
                   {{"tictactoe/cell.svg"},
                    {"tictactoe/tutorial_mark.svg", false},
                    {"tictactoe/tutorial_row.svg", false}});
}

}  // namespace scenes
