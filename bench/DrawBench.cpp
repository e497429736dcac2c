// What drawing one frame of each screen costs on one core, against its budget: the frame the
// window would present at 140 frames a second has 7.1 ms, and drawing may take only a part of it.
#include <benchmark/benchmark.h>

#include "bench/BenchScreens.h"
#include "engine/render/Graphics.h"

namespace {

// One timed frame; a function of its own so a profiler can collect exactly these frames
// (valgrind --tool=callgrind --toggle-collect='*DrawTimedFrame*').
[[gnu::noinline]] void DrawTimedFrame() { eng::Graphics::RenderFrame(); }

void DrawScreen(benchmark::State& state, const bench::Screen& screen) {
  bench::FreshGame();
  screen.reach();
  // The first frames make the text pictures and the pictures' premultiplied copies, and still
  // pictures keep their filtered pixels on their second frame: the figure is for the steady
  // frames after them.
  for (int i = 0; i < 2; ++i) eng::Graphics::RenderFrame();
  for (auto _ : state) DrawTimedFrame();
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
