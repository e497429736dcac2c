/*
 * Holds the shared pause flag and the newest manager; SetPause() traces only real changes, so code
 * writing `Pause` directly leaves no trace.
 */
#include "shell/GameManagers.h"

#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

eng::Ref<GameManagers> GameManagers::instacne;
bool GameManagers::Pause = false;
[[maybe_unused]] static const bool kinstacneKept =
    eng::RunState::Keep(GameManagers::instacne, "GameManagers::instacne");
[[maybe_unused]] static const bool kPauseKept =
    eng::RunState::Keep(GameManagers::Pause, "GameManagers::Pause");

void GameManagers::Awake() { instacne = this; }

void GameManagers::SetPause(bool paused) {
  if (Pause != paused) eng::Trace::Emit("pause", {{"value", paused}});
  Pause = paused;
}
