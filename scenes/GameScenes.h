// The build list: every scene of the game, registered by build index and name.
#pragma once

namespace scenes {

// Registers every scene builder with the engine's scene manager.
void RegisterGameScenes();

}  // namespace scenes
