// How long one whole frame of the card match takes to draw: the sky backdrop, the tray and the
// 16 cards of the largest level through the orthographic camera, with the UI on top.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/Modules.h"
#include "engine/render/Graphics.h"
#include "scenes/GameScenes.h"

namespace {

void BM_CardBoardFrame(benchmark::State& state) {
  eng::Application::SetHeadless(true);
  eng::Debug::SetQuiet(true);
  eng::InstallEngineModules();
  eng::Graphics::Init();
  eng::World::Get().Clear();
  eng::SceneManager::ClearRegistry();
  scenes::RegisterGameScenes();
  eng::PlayerPrefs::DeleteAll();
  eng::PlayerPrefs::SetInt("FlipLevel", 4);
  eng::PlayerPrefs::SetInt("TutCardMatch", 0);
  eng::SceneManager::LoadImmediately(6);
  for (int i = 0; i < 150; ++i) eng::World::Get().Frame(1.0 / 60);  // dealt
  for (auto _ : state) {
    eng::Graphics::RenderFrame();
    benchmark::ClobberMemory();
  }
  eng::World::Get().Clear();
}
BENCHMARK(BM_CardBoardFrame)->Unit(benchmark::kMillisecond);

}  // namespace
