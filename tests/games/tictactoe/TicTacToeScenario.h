// A fixture for scenario tests of the tic-tac-toe scene: the shell's fresh run with the
// engine's world picking, an empty data directory, the start-up
// scene's kept-alive analytics sender, and helpers to choose the mode and mark, tap cells as a
// finger would, and read the game's trace.
#pragma once

#include "tests/scenes/ShellScenario.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Controls.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/harness/Modules.h"
#include "games/tictactoe/Grid.h"
#include "games/tictactoe/TicTacToe.h"
#include "sdk/analytics/Analytics.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tictactoetest {

using Json = nlohmann::ordered_json;

inline constexpr int kScene = scenes::kTicTacToe;

// Seeds drawn just before player 1's mark is chosen: with mark 0, the first one gives player 1
// the first turn and player 2 the ring, the second gives the other side the first turn.
inline constexpr uint64_t kPlayer1Begins = 1;
inline constexpr uint64_t kPlayer2Begins = 2;

class TicTacToeScenario : public shelltest::ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("tictactoe-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::Application::SetDataPath(dir_.string());
    eng::Settings::Set({{"analytics", {{"initSeconds", 0.1}, {"fetchSeconds", 100.0}}}});
    eng::InstallEngineModules();
    eng::Random::Seed(20261224);
  }
  void TearDown() override {
    ShellScenario::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The scene, with the analytics sender the start-up scene leaves behind.
  TicTacToe& Open() {
    eng::GameObject::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    EXPECT_TRUE(eng::SceneManager::LoadImmediately(kScene));
    Frames(2);
    auto all = eng::World::Get().FindObjectsOfType<TicTacToe>();
    EXPECT_EQ(all.size(), 1u);
    return *all.front();
  }
  // Mode button 1 (two players) or 2 (the computer), then mark `tool` with the random source
  // seeded right before it, so the seed decides the other side's mark and who begins.
  TicTacToe& Start(int mode, uint64_t seed, int tool = 0) {
    TicTacToe& game = Open();
    Tap("ChoiceMatch", mode);
    Seconds(0.4);
    eng::Random::Seed(seed);
    Tap("ChoiceItemSetForPlayer1", tool);
    Seconds(0.4);
    return game;
  }

  static Grid& Cell(int n) {
    eng::GameObject* o = eng::GameObject::Find("Cell" + std::to_string(n));
    EXPECT_NE(o, nullptr) << "Cell" << n;
    return *o->GetComponent<Grid>();
  }
  // A real tap on the cell's middle, as the player's finger.
  static void TapCell(int n) {
    auto at = eng::ScreenLocator::Locate(Cell(n).gameObject());
    ASSERT_TRUE(at.has_value()) << "Cell" << n << " is not on screen";
    play::TapAt(*at);
  }
  // Taps the cells in turn, leaving each move time to hand the turn over (and the computer
  // time to answer).
  static void Play(const std::vector<int>& cells, double between = 1.0) {
    for (int n : cells) {
      TapCell(n);
      Seconds(between);
    }
  }

  // The game's trace records of one event.
  static std::vector<Json> Events(const std::string& event) {
    std::vector<Json> out;
    for (auto& r : eng::Trace::OfKind("tictactoe"))
      if (r["event"] == event) out.push_back(r);
    return out;
  }
  // The cells where a side placed its marks, in order.
  static std::vector<std::string> Placed(const std::string& side) {
    std::vector<std::string> out;
    for (auto& r : Events("place"))
      if (r["side"] == side) out.push_back(r["cell"].get<std::string>());
    return out;
  }
  // The real time of the first panel record of that object and state; -1 when none.
  static double PanelTime(const std::string& object, const std::string& state = "shown") {
    for (auto& r : eng::Trace::OfKind("panel"))
      if (r["object"] == object && r["state"] == state) return r["t"].get<double>();
    return -1;
  }
  // Custom analytics events delivered so far: their names, and the statuses of level reports.
  static std::vector<std::string> CustomEvents() {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("analytics"))
      if (r["type"] == "custom") {
        std::string name = r["name"].get<std::string>();
        if (r.contains("params")) name += ":" + r["params"]["Status"].get<std::string>();
        out.push_back(name);
      }
    return out;
  }

  std::filesystem::path dir_;
};

}  // namespace tictactoetest
