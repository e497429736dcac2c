// What drawing one frame of each screen costs on one core, against its budget: the frame the
// window would present at 140 frames a second has 7.1 ms, and drawing may take only a part of it.
#include <benchmark/benchmark.h>

#include "bench/BenchScreens.h"
#include "engine/render/Graphics.h"

namespace {

void DrawScreen(benchmark::State& state, const bench::Screen& screen) {
  bench::FreshGame();
  screen.reach();
  for (auto _ : state) eng::Graphics::RenderFrame();
  state.counters["budget_ms"] = screen.drawBudgetMs;
}

const bool registered = [] {
  for (const bench::Screen& s : bench::Screens())
    benchmark::RegisterBenchmark(("BM_Draw/" + s.name).c_str(), DrawScreen, s)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.3);
  return true;
}();

}  // namespace
