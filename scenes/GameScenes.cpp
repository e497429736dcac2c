/*
 * Fills the engine's scene table, pairing each build index with a name and the function that
 * builds that scene. The builders are handed over as function pointers, so registering a scene
 * builds nothing yet. The index is passed explicitly, so the order of the calls does not number
 * the scenes.
 */
#include "scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/ShellScenes.h"
#include "shell/GameSounds.h"

namespace scenes {

void RegisterGameScenes() {
  GameSounds::Install();
  using eng::SceneManager;
  SceneManager::Register(kStartUp, "StartUp", BuildStartUp);
  SceneManager::Register(kLoading, "Loading", BuildLoading);
  SceneManager::Register(kMainMenu, "MainMenu", BuildMainMenu);
  SceneManager::Register(kSelection, "Selection", BuildSelection);
  SceneManager::Register(kTicTacToe, "TicTacToe", BuildTicTacToe);
  SceneManager::Register(kSlapDuel, "SlapDuel", BuildSlapDuel);
  SceneManager::Register(kCardMatch, "CardMatch", BuildCardMatch);
  SceneManager::Register(kFindObjects, "FindObjects", BuildFindObjects);
  // The three hand-game entries have separate builders, so the mode choice, solo and duo are
  // separate scenes.
  SceneManager::Register(kHandGameModes, "HandGameModes", BuildHandGameModeChoice);
  SceneManager::Register(kHandGameSolo, "HandGameSolo", BuildHandGameVsComputer);
  SceneManager::Register(kHandGameDuo, "HandGameDuo", BuildHandGameTwoPlayers);
  SceneManager::Register(kPaperToss, "PaperToss", BuildPaperToss);
  SceneManager::Register(kToyBox, "ToyBox", BuildToyBox);
  // Not in the selection.
  SceneManager::Register(kEngineDemo, "EngineDemo", BuildEngineDemo);
  SceneManager::Register(kAdsDeveloper, "AdsDeveloper", BuildAdsDeveloper);
}

}  // namespace scenes
