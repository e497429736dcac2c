#include "games/handgame/GameManager.h"

#include "engine/core/RunState.h"

GameManager& GameManager::Instance() {
  static GameManager manager;
  // A new run starts with the choices unmade.
  [[maybe_unused]] static const bool kGameManagerKept =
      eng::RunState::Register("GameManager", [] { manager = GameManager(); });
  return manager;
}
