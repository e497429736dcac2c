// The headless harness: a script drives a real scene through the runner, in-process and through
// the duoplay executable.
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/Runner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Records calls that arrive by operation name. The counters are static, so a test can read them
// without finding the object and after its scene is gone; they also carry over between tests, so
// presses is reset before use.
class Counter : public Component {
 public:
  static inline int presses = 0;
  static inline int lastArg = 0;
  void Press(int n) {
    ++presses;
    lastArg = n;
  }
  const OpTable* Ops() const override {
    // Built on the first call and shared by all instances; being static, it stays valid after the
    // pointer is returned.
    static const OpTable t = OpTable().Add("Press", &Counter::Press);
    return &t;
  }
};

// Places two buttons of 200 by 200 with their positions 400 apart, which leaves a gap of 200
// between them, so one tap cannot reach both.
void BuildButtonScene() {
  auto* logic = GameObject::Create("Logic");
  logic->AddComponent<Counter>();
  Canvas* canvas = UI::CreateCanvas("Canvas");
  for (int i = 1; i <= 2; ++i) {
    GameObject* b = UI::CreateObject("Button" + std::to_string(i), canvas->gameObject());
    auto* rt = b->GetComponent<RectTransform>();
    rt->sizeDelta = {200, 200};
    rt->setAnchoredPosition({i == 1 ? -200.0f : 200.0f, 0});
    b->AddComponent<Image>();
    // Each button passes its own number to the same operation, so the argument tells which one was
    // pressed: "@Press(2)" can mean only Button2.
    b->AddComponent<Button>()->onClick.push_back({logic, "Press", i});
  }
}

// The process id keeps test processes that run side by side apart. Anything left under the same
// name is deleted first, so a second call with that name wipes the first directory.
fs::path TempDir(const std::string& name) {
  fs::path d =
      fs::temp_directory_path() / ("duoplay-test-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Expects one JSON value on each line. A malformed line throws and fails the test, while a file
// that cannot be opened gives an empty list.
std::vector<nlohmann::json> ReadTrace(const fs::path& p) {
  std::vector<nlohmann::json> out;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
  return out;
}

// A fresh run for every case (play::FreshRun).
using RunnerTest = play::FreshRun;

TEST_F(RunnerTest, ScriptedTapOnBoundControlReachesItsOperation) {
  // The world and the scene registry are shared by the whole process, so they are emptied before
  // the test's own scene is registered and again at the end.
  World::Get().Clear();
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "Buttons", BuildButtonScene);
  Runner::AddInstaller([] { UI::Install(); });
  Counter::presses = 0;
  fs::path dir = TempDir("runner");
  Options o;
  o.headless = true;
  o.dataDir = dir.string();
  o.trace = (dir / "trace.jsonl").string();
  // The tap at 0.7 matches nothing on purpose: the run must log an error and go on to the
  // screenshot and the quit.
  auto script = ParseScript(
      "0.5 tap @Press(2)\n"
      "0.7 tap @Missing\n"
      "1.0 screenshot " +
      (dir / "shot.png").string() +
      "\n"
      "1.2 quit\n");
  ASSERT_TRUE(script.ok());
  Runner r;
  // A tap that finds no target does not change the exit status.
  ASSERT_EQ(r.Run(o, script.commands), 0);
  EXPECT_EQ(Counter::presses, 1);
  EXPECT_EQ(Counter::lastArg, 2);
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  auto trace = ReadTrace(dir / "trace.jsonl");
  bool click = false, missing = false, quit = false;
  for (auto& rec : trace) {
    if (rec["kind"] == "click" && rec["object"] == "Button2") {
      click = true;
      // The click may come a little after the scripted time, but not before it.
      EXPECT_GE(rec["t"].get<double>(), 0.5);
    }
    if (rec["kind"] == "log" && rec["level"] == "error" &&
        rec["text"].get<std::string>().find("@Missing") != std::string::npos)
      missing = true;
    if (rec["kind"] == "quit") quit = true;
  }
  EXPECT_TRUE(click);
  EXPECT_TRUE(missing);
  EXPECT_TRUE(quit);
  World::Get().Clear();
  SceneManager::ClearRegistry();
  fs::remove_all(dir);
}

// Runs the built executable through the shell and returns its exit status, or -1 if it did not
// exit normally. The args text is pasted in as it stands, so one string can carry several
// arguments and a path with spaces would need quotes. Standard output is thrown away.
int RunBinary(const std::string& args, std::string* err = nullptr) {
  fs::path errFile = fs::temp_directory_path() / ("duoplay-err-" + std::to_string(::getpid()));
  std::string cmd = std::string(DUOPLAY_BINARY) + " " + args + " >/dev/null 2>" + errFile.string();
  int rc = std::system(cmd.c_str());
  if (err) {
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    *err = ss.str();
  }
  fs::remove(errFile);
  // std::system returns a wait status, not the exit code, so the code has to be unpacked from it.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST_F(RunnerTest, SetChangesASettingWhileTheGameRuns) {
  World::Get().Clear();
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "Buttons", BuildButtonScene);
  // Starts as true so that the script's change to false can be seen.
  Settings::Set({{"ads", {{"fill", true}}}});
  fs::path dir = TempDir("runner-set");
  Options o;
  o.headless = true;
  o.dataDir = dir.string();
  o.trace = (dir / "trace.jsonl").string();
  // Covers a boolean, numbers, quoted text, and keys both with and without a dot, all due at the
  // same moment.
  auto script = ParseScript(
      "0.2 set ads.fill false\n"
      "0.2 set ads.loadSeconds 2.5\n"
      "0.2 set consent.error \"no service\"\n"
      "0.2 set consent.status 3\n"
      "0.2 set families true\n"
      "0.5 quit\n");
  ASSERT_TRUE(script.ok());
  // Stays empty if no step ends before 0.15 s, and the comparison with true then fails instead of
  // passing by chance.
  std::optional<bool> fillSeenAt01;
  Runner r;
  // Started and stepped by hand, because Run() would give no chance to look at the settings
  // midway.
  ASSERT_EQ(r.Start(o, script.commands), 0);
  while (!r.finished()) {
    r.Step();
    if (Time::realtimeExact() < 0.15) fillSeenAt01 = Settings::GetBool("ads.fill", false);
  }
  r.Stop();
  EXPECT_EQ(fillSeenAt01, true);
  // The fallback is the opposite of the expected value, so a missing setting fails the check too.
  EXPECT_FALSE(Settings::GetBool("ads.fill", true));
  EXPECT_DOUBLE_EQ(Settings::GetNumber("ads.loadSeconds"), 2.5);
  EXPECT_EQ(Settings::GetString("consent.error"), "no service");
  EXPECT_DOUBLE_EQ(Settings::GetNumber("consent.status"), 3);
  EXPECT_TRUE(Settings::GetBool("families"));
  int sets = 0;
  // Each comparison adds 0 or 1, which counts the matching records.
  for (auto& rec : ReadTrace(dir / "trace.jsonl")) sets += rec["kind"] == "set";
  EXPECT_EQ(sets, 5);
  // Settings outlive the run, so they are emptied for the tests that follow.
  Settings::Set(nlohmann::json::object());
  World::Get().Clear();
  SceneManager::ClearRegistry();
}

using DuoplayBinaryTest = play::FreshRun;

TEST_F(DuoplayBinaryTest, HeadlessRunWritesTraceAndScreenshot) {
  fs::path dir = TempDir("binary");
  // The temporary stream closes at the end of the statement, so the script is fully on disk before
  // the executable starts.
  std::ofstream(dir / "run.txt") << "# a first look\n0.5 tap 640 360\n1.0 screenshot "
                                 << (dir / "frame.png").string() << "\n1.5 quit\n";
  ASSERT_EQ(RunBinary("--headless --script " + (dir / "run.txt").string() + " --trace " +
                      (dir / "trace.jsonl").string() + " --data-dir " + (dir / "data").string()),
            0);
  EXPECT_TRUE(fs::exists(dir / "frame.png"));
  auto trace = ReadTrace(dir / "trace.jsonl");
  ASSERT_FALSE(trace.empty());
  // No scene is asked for, so the run must open with the scene at index 0.
  EXPECT_EQ(trace.front()["kind"], "scene");
  EXPECT_EQ(trace.front()["index"], 0);
  fs::remove_all(dir);
}

TEST_F(DuoplayBinaryTest, BadOptionsAndScriptsExitWithTwo) {
  fs::path dir = TempDir("bad");
  std::ofstream(dir / "bad.txt") << "0 tap 10 10\n1 fly away\n";
  std::string err;
  EXPECT_EQ(RunBinary("--headless --script " + (dir / "bad.txt").string(), &err), 2);
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  EXPECT_EQ(RunBinary("--no-such-option", &err), 2);
  EXPECT_EQ(RunBinary("--fps zero", &err), 2);
  // A scene index the game refuses ends with the same status as a bad script or option, while
  // --help ends with 0.
  EXPECT_EQ(RunBinary("--headless --scene 99 --data-dir " + (dir / "d").string(), &err), 2);
  EXPECT_EQ(RunBinary("--help"), 0);
  fs::remove_all(dir);
}

}  // namespace
