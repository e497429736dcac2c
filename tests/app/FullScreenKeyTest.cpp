// F11 in a real run of the game, headless: the full-screen state it sets is stored and the
// next run of the executable starts from it; the main menu's own screen set-up does not undo it.
#include "tests/support/Play.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> WindowRecords(const fs::path& trace) {
  std::vector<nlohmann::json> out;
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    auto r = nlohmann::json::parse(line);
    if (r["kind"] == "window") out.push_back(r);
  }
  return out;
}

using FullScreenKey = play::FreshRun;

TEST_F(FullScreenKey, HoldsAcrossTwoRunsOfTheGame) {
  const fs::path dir = fs::temp_directory_path() / ("duoplay-f11-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Each run visits the main menu (which sets its screen up when it starts) and presses F11
  // after that.
  std::ofstream(dir / "f11.txt") << "2.0 key f11\n2.5 quit\n";
  auto run = [&](const std::string& name) {
    const std::string cmd = std::string(DUOPLAY_BINARY) + " --headless --scene MainMenu" +
                            " --script " + (dir / "f11.txt").string() + " --data-dir " +
                            (dir / "data").string() + " --trace " + (dir / name).string() +
                            " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  };
  ASSERT_EQ(run("first.jsonl"), 0);
  ASSERT_EQ(run("second.jsonl"), 0);

  auto first = WindowRecords(dir / "first.jsonl");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["event"], "fullScreen");
  EXPECT_EQ(first[0]["value"], true);
  EXPECT_GE(first[0]["t"].get<double>(), 2.0);
  // The second run started in full screen, so its F11 leaves it.
  auto second = WindowRecords(dir / "second.jsonl");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]["value"], false);
  std::ifstream prefs(dir / "data" / "prefs.json");
  EXPECT_EQ(nlohmann::json::parse(prefs)["window.fullScreen"]["value"], 0);
  fs::remove_all(dir);
}

}  // namespace
