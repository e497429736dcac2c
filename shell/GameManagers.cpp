#include "shell/GameManagers.h"

#include "engine/core/Trace.h"

eng::Ref<GameManagers> GameManagers::instacne;
bool GameManagers::Pause = false;

void GameManagers::Awake() { instacne = this; }

void GameManagers::SetPause(bool paused) {
  if (Pause != paused) eng::Trace::Emit("pause", {{"value", paused}});
  Pause = paused;
}
