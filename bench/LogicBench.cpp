// What the duel's logic costs a frame on one core (everything a frame runs except drawing), with
// the shipped head and with one about eleven times denser: the per-frame cost must not grow with
// the head beyond the deformation itself. A round is the two picks, the swings, the slap, the
// hit's dents springing back and the next round getting ready; the figure is its mean per frame.
// Waiting for the slap nothing deforms, so that figure must be the same for both heads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchScreens.h"
#include "duel/GameplayDesign.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "scenes/DuelFighter.h"
#include "scenes/GameScenes.h"

namespace {

constexpr double kBudgetMs = 0.1;
constexpr double kFrame = 1.0 / 60;

struct Head {
  const char* name;
  scenes::HeadDetail detail;
};

const Head kHeads[] = {
    {"ShippedHead", scenes::HeadDetail{}},
    {"DenseHead", scenes::HeadDetail{176, 272}},
};

int HeadVertices() {
  eng::GameObject* head = eng::GameObject::Find("HeadMesh");
  auto* r = head ? head->GetComponent<eng::SkinnedMeshRenderer>() : nullptr;
  return r && r->sharedMesh ? r->sharedMesh->VertexCount() : 0;
}

// The duel in two-player mode (both picks are ours, so every run plays the same round), the
// mode chosen and the first round waiting for the picks.
GameplayDesign* DuelWaitingForPicks(const Head& head) {
  bench::FreshGame();
  scenes::headDetail = head.detail;
  eng::SceneManager::LoadImmediately(scenes::kSlapDuel);
  bench::Seconds(1.5);
  bench::Tap("ModeSet", 1);
  bench::Seconds(1);
  return eng::World::Get().FindObjectOfType<GameplayDesign>();
}

void DuelRoundLogic(benchmark::State& state, const Head& head) {
  int frames = 0, vertices = 0;
  for (auto _ : state) {
    GameplayDesign* duel = DuelWaitingForPicks(head);
    vertices = HeadVertices();
    int n = 0;
    auto frame = [&] {
      eng::World::Get().Frame(kFrame);
      ++n;
    };
    auto t0 = std::chrono::steady_clock::now();
    bench::Tap("Player1SelectMove", 1);
    bench::Tap("Player2SelectMove", 3);
    n += 4;  // the two taps' frames
    for (int i = 0; i < 8 * 60 && duel && !duel->allowSlap; ++i) frame();
    eng::Input::QueuePointerMove({640, 330});  // the slap: a tap anywhere off the UI
    eng::Input::QueuePointerDown({640, 330});
    frame();
    eng::Input::QueuePointerUp();
    for (int i = 0; i < 3 * 60; ++i) frame();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    frames = n;
    state.SetIterationTime(seconds / n);
  }
  state.counters["head_vertices"] = vertices;
  state.counters["frames"] = frames;
  state.counters["budget_ms"] = kBudgetMs;
}

// Player 1's rock beat scissors: the fighters sway while the duel waits for the slap tap.
void WaitingForTheSlap(benchmark::State& state, const Head& head) {
  GameplayDesign* duel = DuelWaitingForPicks(head);
  bench::Tap("Player1SelectMove", 1);
  bench::Tap("Player2SelectMove", 3);
  for (int i = 0; i < 8 * 60 && duel && !duel->allowSlap; ++i) bench::Frames(1);
  bench::Seconds(0.5);
  const int vertices = HeadVertices();
  for (auto _ : state) eng::World::Get().Frame(kFrame);
  state.counters["head_vertices"] = vertices;
  state.counters["budget_ms"] = kBudgetMs;
}

const bool registered = [] {
  for (const Head& h : kHeads) {
    benchmark::RegisterBenchmark((std::string("BM_DuelLogicPerFrame/Round/") + h.name).c_str(),
                                 DuelRoundLogic, h)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark(
        (std::string("BM_DuelLogicPerFrame/WaitingForTheSlap/") + h.name).c_str(),
        WaitingForTheSlap, h)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(600);
  }
  return true;
}();

}  // namespace
