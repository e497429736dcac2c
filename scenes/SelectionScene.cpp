// The selection (kSelection): a first selection screen, one big tile per game; each tile asks the
// hub for its game's scene through the loading screen.
#include "engine/core/GameObject.h"
#include "scenes/AdsObjects.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"
#include "shell/UIController.h"

#include <array>

namespace scenes {

namespace {
struct Entry {
  const char* name;
  const char* tile;
  int scene;
};
constexpr std::array<Entry, 7> kEntries{{
    {"SlapDuel", "selection/tile_duel.svg", kSlapDuel},
    {"HandGame", "selection/tile_handgame.svg", kHandGameModes},
    {"TicTacToe", "selection/tile_tictactoe.svg", kTicTacToe},
    {"CardMatch", "selection/tile_cards.svg", kCardMatch},
    {"FindObjects", "selection/tile_findobjects.svg", kFindObjects},
    {"PaperToss", "selection/tile_papertoss.svg", kPaperToss},
    {"ToyBox", "selection/tile_toybox.svg", kToyBox},
}};
constexpr float kTile = 220, kGap = 30;
}  // namespace

void BuildSelection() {
  UIController* hub = kit::AddHub(/*useButtons=*/false);
  kit::AddSoundManager();
  kit::AddBackgroundMusic();

  eng::GameObject* canvas = kit::MakeCanvas("SelectionCanvas", 0, "backgrounds/selection.svg");
  kit::AddHomeButton(canvas, hub);
  for (size_t i = 0; i < kEntries.size(); ++i) {
    const bool top = i < 4;
    const int inRow = top ? 4 : 3;
    const int col = top ? static_cast<int>(i) : static_cast<int>(i) - 4;
    const float x = (col - (inRow - 1) / 2.f) * (kTile + kGap);
    const float y = top ? 90.f : -160.f;
    kit::AddButton(canvas, kEntries[i].name, kEntries[i].tile, {0.5f, 0.5f}, {x, y}, {kTile, kTile},
                   hub->gameObject(), "LevelSelection", kEntries[i].scene);
  }
  AddInternetMonitor();
}

}  // namespace scenes
