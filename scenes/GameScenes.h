// The build list: every scene of the game, registered by build index and name. The enumeration
// below is the one place a build index is written; everything that asks for a scene names it.
#pragma once

namespace scenes {

// Build indices, in the order of the build list (scenes/GameScenes.cpp registers each one).
// Plain enumerators, so they pass wherever the engine and the game take an int index.
enum BuildIndex : int {
  kStartUp = 0,
  kLoading = 1,
  kMainMenu = 2,
  kSelection = 3,
  kTicTacToe = 4,
  kSlapDuel = 5,
  kCardMatch = 6,
  kFindObjects = 7,
  kHandGameModes = 8,
  kHandGameSolo = 9,
  kHandGameDuo = 10,
  kPaperToss = 11,
  kToyBox = 12,
  kEngineDemo = 13,    // a showcase of the engine's drawables, for developers
  kAdsDeveloper = 14,  // the advertising pieces no player screen carries, for developers
};

// Registers every scene builder with the engine's scene manager.
void RegisterGameScenes();

// The builders of the games' scenes (the shell's are in ShellScenes.h).
void BuildTicTacToe();
void BuildSlapDuel();
void BuildCardMatch();
void BuildHandGameModeChoice();
void BuildHandGameVsComputer();
void BuildHandGameTwoPlayers();
void BuildFindObjects();
void BuildPaperToss();
void BuildToyBox();
void BuildEngineDemo();
// Developer scene of the advertising pieces no player screen carries.
void BuildAdsDeveloper();

}  // namespace scenes
