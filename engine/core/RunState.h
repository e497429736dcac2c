// Run state: what the engine and the game keep in class-wide fields and function-local statics
// between frames (the clock, input, the current scene, preferences, caches, the game's flags).
// Each holder registers once how it goes back to a fresh start; ResetAll() runs every reset, so
// one call gives a clean run (between tests, before an engine restart).
//
// A class-wide field of the game registers itself beside its definition:
//   int LoadingController::SceneInde = 0;
//   static const bool kSceneIndeKept = eng::RunState::Keep(LoadingController::SceneInde);
// Keep remembers the value the field has at that moment (its initial value, as it runs at
// start-up) and puts it back at every reset. State that needs more than a copy (a cache, a
// registry) registers a function with Register.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class RunState {
 public:
  using Fn = std::function<void()>;

  // Resets run in phase order, and in registration order within a phase: the objects go first
  // (their OnDisable and OnDestroy may still reach other state), then the engine's subsystems,
  // then the game's own fields.
  enum class Phase { Objects, Engine, Game };

  // Adds a reset. Returns true, so a namespace-scope constant can hold the registration.
  static bool Register(std::string name, Fn reset, Phase phase = Phase::Game);

  // Remembers field's current value and restores it at every reset (the field must outlive the
  // run: a class-wide field or a namespace-scope variable).
  template <class T>
  static bool Keep(T& field, std::string name = {}) {
    return Register(std::move(name), [&field, initial = field] { field = initial; });
  }

  // Runs every registered reset.
  static void ResetAll();

  // The names given at registration, in the order the resets run.
  static std::vector<std::string> Names();
};

}  // namespace eng
