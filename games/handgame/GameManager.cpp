#include "games/handgame/GameManager.h"

GameManager& GameManager::Instance() {
  static GameManager manager;
  return manager;
}
