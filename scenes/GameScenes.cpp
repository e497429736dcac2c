#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/ShellScenes.h"

namespace scenes {

namespace {
eng::SceneManager::Builder Placeholder(std::string title, std::string tile) {
  return [title, tile] { BuildPlaceholder(title, tile); };
}
}  // namespace

void RegisterGameScenes() {
  using eng::SceneManager;
  SceneManager::Register(0, "StartUp", BuildStartUp);
  SceneManager::Register(1, "Loading", BuildLoading);
  SceneManager::Register(2, "MainMenu", BuildMainMenu);
  SceneManager::Register(3, "Selection", BuildSelection);
  SceneManager::Register(4, "TicTacToe",
                         Placeholder("Tic-Tac-Toe", "selection/tile_tictactoe.svg"));
  SceneManager::Register(5, "SlapDuel", BuildSlapDuel);
  SceneManager::Register(6, "CardMatch", BuildCardMatch);
  SceneManager::Register(7, "FindObjects",
                         Placeholder("Find It!", "selection/tile_findobjects.svg"));
  SceneManager::Register(8, "HandGameModes", BuildHandGameModeChoice);
  SceneManager::Register(9, "HandGameSolo", BuildHandGameVsComputer);
  SceneManager::Register(10, "HandGameDuo", BuildHandGameTwoPlayers);
  SceneManager::Register(11, "PaperToss",
                         Placeholder("Paper Toss", "selection/tile_papertoss.svg"));
  SceneManager::Register(12, "ToyBox", Placeholder("Toy Box", "selection/tile_toybox.svg"));
  // A showcase of the engine's drawables, for developers (not in the selection).
  SceneManager::Register(13, "EngineDemo", BuildEngineDemo);
}

}  // namespace scenes
