// The build list: every scene of the game, registered by build index and name.
#pragma once

namespace scenes {

// Registers every scene builder with the engine's scene manager.
void RegisterGameScenes();

// The builders of the games' scenes (the shell's are in ShellScenes.h).
void BuildSlapDuel();
void BuildCardMatch();
void BuildHandGameModeChoice();
void BuildHandGameVsComputer();
void BuildHandGameTwoPlayers();
void BuildEngineDemo();

}  // namespace scenes
