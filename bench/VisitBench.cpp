// A headless visit of the game as a player makes it, timed on one core against the clock it
// plays by: the start-up screen, the main menu, the selection, a round of the hand game against
// the computer and a whole duel match (two players: rock beats scissors every round, each slap
// as soon as it is allowed, until player 2 has no health left). It must run at least 300 times
// faster than real time, and no frame of it (a scene load included) may take more than 30 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "bench/BenchScreens.h"
#include "duel/GameplayDesign.h"
#include "engine/core/Controls.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "scenes/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kSpeedBudget = 300;
constexpr double kFrameBudgetMs = 30;

using Clock = std::chrono::steady_clock;

struct Visit {
  int frames = 0;
  double longestMs = 0;
  int slowestFrame = -1;

  void Frame() {
    auto t0 = Clock::now();
    eng::World::Get().Frame(kFrame);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (ms > longestMs) {
      longestMs = ms;
      slowestFrame = frames;
    }
    ++frames;
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
  }
  // A scene load is asked for in one frame and built in the next, both timed.
  void Load(int index) {
    eng::SceneManager::LoadScene(index);
    Frame();
  }
  void TapAt(eng::Vector2 at) {
    eng::Input::QueuePointerMove(at);
    eng::Input::QueuePointerDown(at);
    Frame();
    eng::Input::QueuePointerUp();
    Frame();
  }
  void Tap(const std::string& op, int arg = -1) {
    std::optional<int> a;
    if (arg >= 0) a = arg;
    for (eng::Control* c : eng::World::Get().FindObjectsOfType<eng::Control>()) {
      if (!c->BoundTo(op, a) || !c->interactable()) continue;
      if (auto at = c->ScreenCenter()) return TapAt(*at);
    }
    Frame();
  }

  void Play() {
    Load(scenes::kStartUp);
    Seconds(3);
    Load(scenes::kMainMenu);
    Seconds(3);
    Load(scenes::kSelection);
    Seconds(2);
    Load(scenes::kHandGameSolo);
    Seconds(0.5);
    Tap("Rock", 3);
    Seconds(3);
    Load(scenes::kSlapDuel);
    Seconds(1.5);
    Tap("ModeSet", 1);
    Seconds(1);
    GameplayDesign* duel = eng::World::Get().FindObjectOfType<GameplayDesign>();
    for (int round = 0; round < 6 && duel && duel->player2Health > 0; ++round) {
      Tap("Player1SelectMove", 1);
      Tap("Player2SelectMove", 3);
      for (int i = 0; i < 8 * 60 && !duel->allowSlap; ++i) Frame();
      TapAt({640, 330});
      Seconds(2);
    }
    Seconds(4);  // the knock-out and the result panel
  }
};

void BM_HeadlessVisit(benchmark::State& state) {
  Visit last;
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::FreshGame();
    state.ResumeTiming();
    Visit v;
    auto t0 = Clock::now();
    v.Play();
    wall = std::chrono::duration<double>(Clock::now() - t0).count();
    last = v;
  }
  const double played = last.frames * kFrame;
  state.counters["played_s"] = played;
  state.counters["x_real_time"] = played / std::max(wall, 1e-9);
  state.counters["budget_x"] = kSpeedBudget;
  state.counters["longest_frame_ms"] = last.longestMs;
  state.counters["budget_ms"] = kFrameBudgetMs;
  state.counters["longest_at_frame"] = last.slowestFrame;
}

BENCHMARK(BM_HeadlessVisit)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
