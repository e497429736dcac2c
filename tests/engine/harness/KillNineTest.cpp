// A machine that loses power, or a child who pulls the plug: the real game, started on a script
// that writes preferences and analytics events all the time (the settings popup's toggles, the
// menu's play button, the selection's home button), is killed with SIGKILL at 100 seeded random
// moments. After each kill the preferences file is whole and every key holds its old or a new
// value; the analytics log has at most one torn last line, which the next start drops without
// losing the lines before it. A torn last line is also planted now and then, as a power cut in
// the middle of a write would leave it (a kill alone cannot tear a line the game writes with one
// call).
//
// Each start runs in a child of this process (the game's own run, as `duoplay --headless
// --script` runs it, without the exec), so it starts in milliseconds; the sounds are made once
// here before the first start.
#include "engine/audio/Synth.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Trace.h"
#include "engine/harness/Modules.h"
#include "engine/harness/Options.h"
#include "engine/harness/Runner.h"
#include "engine/harness/Script.h"
#include "scenes/GameScenes.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsSummary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 100;
constexpr int kFps = 10;

// The script: accept the privacy promise, flip the three settings, then round after round play
// (an event), go home from the selection (an event) and flip the settings again (a preferences
// write each). A rate-us popup that the menu opens now and then is closed first.
std::string StorageScript() {
  std::ostringstream s;
  auto tap = [&](double t, const char* what) { s << t << " tap " << what << "\n"; };
  auto flips = [&](double t) {
    tap(t, "@Open_Setting");
    tap(t + 0.3, "@Sound_ClickBtn");
    tap(t + 0.6, "@Music_ClickBtn");
    tap(t + 0.9, "@Vibration_ClickBtn");
    tap(t + 1.2, "@Close_Setting");
  };
  tap(6.6, "@StartPolicyBtnClicked");
  flips(7.0);
  flips(9.0);
  flips(11.0);
  double p = 13.0;  // the menu's buttons wake after the maker's logo of the first visit
  for (int round = 0; round < 400; ++round, p += 16.0) {
    tap(p, "@Play_Btn");
    tap(p + 6.5, "@Home_Btn");
    tap(p + 12.0, "@Close_RateUs");
    flips(p + 12.4);
  }
  return s.str();
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Stamp {
  off_t size = -1;
  long long mtime = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {};
  return {st.st_size,
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// A log's whole lines (each ended by a newline) and what follows the last newline.
struct Log {
  std::vector<std::string> lines;
  std::string torn;
};

Log ReadLog(const fs::path& p) {
  Log out;
  const std::string text = ReadAll(p);
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out.lines.push_back(text.substr(start, nl - start));
  out.torn = text.substr(start);
  return out;
}

// Every whole line is an event the service wrote: a JSON object with a type.
void ExpectWholeLines(const Log& log, const char* file) {
  for (size_t i = 0; i < log.lines.size(); ++i) {
    std::string why;
    auto j = jsonfile::Parse(log.lines[i], why);
    ASSERT_TRUE(j && j->is_object() && j->contains("type"))
        << file << " line " << i + 1 << " is torn or damaged: " << log.lines[i];
  }
}

using Prefs = std::map<std::string, nlohmann::json>;  // key -> {"type": ..., "value": ...}

// The preferences file as the game reads it; fails the test when it is not whole.
Prefs ReadPrefs(const fs::path& p) {
  Prefs out;
  std::string why;
  auto j = jsonfile::Parse(ReadAll(p), why);
  EXPECT_TRUE(j && j->is_object()) << "prefs.json is not whole (" << why << "):\n" << ReadAll(p);
  if (!j || !j->is_object()) return out;
  for (auto& [key, entry] : j->items()) {
    EXPECT_TRUE(entry.is_object() && entry.contains("type") && entry.contains("value"))
        << "key " << key << ": " << entry.dump();
    out[key] = entry;
  }
  return out;
}

// The values a start may write for a key the script changes; every other key keeps its value
// once it has one.
bool IsNewValue(const std::string& key, const nlohmann::json& entry) {
  static const std::set<std::string> kToggles = {"SoundVoul", "MusicVoul", "VibratVoul"};
  if (kToggles.count(key))
    return entry["type"] == "string" && (entry["value"] == "on" || entry["value"] == "off");
  return false;
}

// A quiet headless run of the game in a child process; returns its pid.
pid_t RunChild(Options o, const std::vector<ScriptCommand>& script) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  int null = ::open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  Debug::SetQuiet(true);
  Runner::AddInstaller(InstallEngineModules);
  o.headless = true;
  o.fps = kFps;
  Runner runner;
  _exit(runner.Run(o, script));
}

// One start of the game on `dataDir`, from the start-up screen; returns its pid.
pid_t StartGame(const fs::path& dataDir, const std::vector<ScriptCommand>& script, int seed) {
  Options o;
  o.seed = static_cast<uint64_t>(seed);
  o.dataDir = dataDir.string();
  o.scene = "0";
  return RunChild(o, script);
}

int KillAndWait(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(KillNine, PreferencesAndTheAnalyticsLogSurviveAHundredKills) {
  scenes::RegisterGameScenes();
  for (const auto& name : Synth::Names()) Synth::Get(name);
  auto parsed = ParseScript(StorageScript());
  ASSERT_TRUE(parsed.ok()) << parsed.errors.front();

  const fs::path root =
      fs::path(::testing::TempDir()) / ("duoplay-kill-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path data = root / "data";
  fs::create_directories(data);
  const fs::path prefsPath = data / "prefs.json";
  const fs::path logPath = data / sdk::Analytics::kEventsFile;
  const fs::path pendingPath = data / sdk::Analytics::kPendingFile;

  std::mt19937 rng(21);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto ms = [&](int a, int b) {
    return std::chrono::milliseconds(std::uniform_int_distribution<int>(a, b)(rng));
  };

  Prefs before;
  std::vector<std::string> kept;  // the log's whole lines so far
  int prefsWritten = 0, logGrew = 0, planted = 0, tornSeen = 0;
  for (int k = 1; k <= kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    // Now and then the previous run "died" in the middle of writing an event.
    if (!kept.empty() && chance(0.15)) {
      std::ofstream(logPath, std::ios::app | std::ios::binary) << R"({"ts":"2026-01-01T00:0)";
      ++planted;
    }
    const Stamp logAtStart = StampOf(logPath);
    const Stamp prefsAtStart = StampOf(prefsPath);

    pid_t pid = StartGame(data, parsed.commands, k);
    ASSERT_GT(pid, 0);
    // A quarter of the kills fall in the first moments of a start (its first preferences
    // write, a pending delivery); the rest once this start has written to the log, while it
    // goes on writing both files.
    if (chance(0.25)) {
      std::this_thread::sleep_for(ms(0, 120));
    } else {
      const auto give_up = Clock::now() + std::chrono::seconds(20);
      while (StampOf(logPath) == logAtStart && Clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      std::this_thread::sleep_for(ms(0, 400));
    }
    int status = KillAndWait(pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game ended on its own before the kill (status " << status << ")";

    // Preferences: whole, never moved aside, every key its old value or a new one.
    for (auto& entry : fs::directory_iterator(data)) {
      ASSERT_EQ(entry.path().filename().string().find("prefs.json.corrupt"), std::string::npos)
          << "a whole preferences file was put aside";
    }
    if (!before.empty()) {
      ASSERT_TRUE(fs::exists(prefsPath)) << "the preferences file is gone";
    }
    if (fs::exists(prefsPath)) {
      Prefs now = ReadPrefs(prefsPath);
      ASSERT_FALSE(HasFailure());
      for (auto& [key, old] : before) {
        ASSERT_TRUE(now.count(key)) << "key " << key << " is lost";
        EXPECT_TRUE(now[key] == old || IsNewValue(key, now[key]))
            << "key " << key << " holds " << now[key].dump() << ", was " << old.dump();
      }
      if (StampOf(prefsPath) != prefsAtStart) ++prefsWritten;
      before = std::move(now);
    }

    // The log: whole lines, the earlier ones all kept, at most a torn last line.
    Log log = ReadLog(logPath);
    ExpectWholeLines(log, sdk::Analytics::kEventsFile);
    ExpectWholeLines(ReadLog(pendingPath), sdk::Analytics::kPendingFile);
    ASSERT_FALSE(HasFailure());
    ASSERT_GE(log.lines.size(), kept.size()) << "the start lost lines of the log";
    for (size_t i = 0; i < kept.size(); ++i) {
      ASSERT_EQ(log.lines[i], kept[i]) << "line " << i + 1 << " of the log changed";
    }
    if (log.lines.size() > kept.size()) ++logGrew;
    if (!log.torn.empty()) ++tornSeen;
    kept = std::move(log.lines);
  }

  // A last start that runs to its end repairs what the last kill left.
  {
    Options o;
    o.dataDir = data.string();
    o.seconds = 2.0;
    pid_t pid = RunChild(o, {});
    ASSERT_GE(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
  }
  Log last = ReadLog(logPath);
  EXPECT_EQ(last.torn, "");
  ASSERT_GE(last.lines.size(), kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(last.lines[i], kept[i]);
  }
  std::ostringstream out, err;
  EXPECT_EQ(sdk::RunAnalyticsSummary({"--data-dir", data.string()}, "", out, err), 0);
  EXPECT_EQ(out.str().find("damaged"), std::string::npos) << out.str();

  // The kills landed while both files were being written.
  EXPECT_GE(prefsWritten, kKills / 2) << "starts that wrote the preferences";
  EXPECT_GE(logGrew, kKills / 2) << "starts that added to the log";
  EXPECT_GE(kept.size(), 100u);
  RecordProperty("prefsWritten", prefsWritten);
  RecordProperty("logGrew", logGrew);
  RecordProperty("planted", planted);
  RecordProperty("tornSeen", tornSeen);
  std::printf(
      "kill -9: %d kills, %d wrote the preferences, %d added to the log (%zu lines), "
      "%d torn last lines planted, %d seen after a kill\n",
      kKills, prefsWritten, logGrew, kept.size(), planted, tornSeen);
  fs::remove_all(root);
}

}  // namespace
}  // namespace eng
