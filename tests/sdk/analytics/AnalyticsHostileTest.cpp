// The analytics service against damaged and hostile files: remote configurations that are
// empty, binary, huge, special or deeply nested; pending events a crash or a kill left
// behind; a disk that fills up in the middle of a line.
#include "sdk/analytics/Analytics.h"

#include "tests/sdk/analytics/AnalyticsTestSupport.h"
#include "tests/support/Fuzz.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace analytics_test {
namespace {

using sdk::Analytics;

class AnalyticsHostileTest : public AnalyticsEnv {
 protected:
  void Initialised() {
    Analytics::Initialize();
    RunFor(0.6);
    ASSERT_TRUE(Analytics::IsInitialized());
  }
  static std::string Event(const std::string& name) {
    return R"({"type":"custom","name":")" + name + "\"}\n";
  }
};

TEST_F(AnalyticsHostileTest, HostileRemoteConfigsLeaveTheValuesUnsetAndEchoNothing) {
  struct Case {
    const char* label;
    void (*make)(const std::string& path);
    const char* errorPart;
  };
  const Case cases[] = {
      {"empty", [](const std::string& p) { std::ofstream(p) << ""; }, "not valid JSON at byte"},
      {"truncated", [](const std::string& p) { std::ofstream(p) << R"({"SECRET": "tr)"; },
       "not valid JSON at byte"},
      {"binary",
       [](const std::string& p) {
         std::ofstream(p, std::ios::binary) << "\x7f"
                                               "ELF\x01SECRET";
       },
       "not valid JSON at byte"},
      {"a number beyond a double",
       [](const std::string& p) { std::ofstream(p) << R"({"a": 1e400})"; }, "not usable JSON"},
      {"nested 100000 deep",
       [](const std::string& p) {
         std::ofstream(p) << "{\"a\":" + std::string(100000, '[') << "SECRET";
       },
       "nested deeper than 64 levels"},
      {"100 MB",
       [](const std::string& p) {
         std::ofstream(p) << R"({"bannerDisplay": "true"})";
         fs::resize_file(p, 100u * 1024u * 1024u);
       },
       "larger than"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"a directory", [](const std::string& p) { fs::create_directories(p); }, "a directory"},
      {"/dev/zero", nullptr, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Analytics::Reset();
    eng::Trace::ClearCaptured();
    std::string path = c.make ? PathOf("hostile-remote.json") : "/dev/zero";
    fs::remove_all(PathOf("hostile-remote.json"));
    if (c.make) c.make(path);
    eng::Settings::SetAt("analytics.remoteConfigPath", path);
    int calls = 0;
    Analytics::RequestRemoteConfig([&] { ++calls; });
    Initialised();
    RunFor(1.1);
    EXPECT_FALSE(Analytics::RemoteValuesSet());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(LogCount("error", c.errorPart), 1);
    EXPECT_EQ(LogCount("error", path), 1) << "the error names the path";
    EXPECT_EQ(LogCount("error", "SECRET"), 0) << "and never the content";
    EXPECT_EQ(Records("analytics-sdk", "result", "malformed").size(), 1u);
  }
}

// Seeded, bounded fuzzing of the remote-configuration reader: every damaged variant either
// sets the values or leaves the earlier ones with one error that names the path only.
TEST_F(AnalyticsHostileTest, FuzzedRemoteConfigsSetValuesOrOneErrorAndTheGameGoesOn) {
  const std::string sample =
      R"({"bannerDisplay": "true", "interstitialDisplay": false, "count": 3, "list": [1, [2]],)"
      R"( "nested": {"a": {"b": null}}, "text": "a \"quoted\" \u00e9"})";
  const std::string path = PathOf("fuzzed-remote.json");
  eng::Settings::Set(
      {{"analytics", {{"initSeconds", 0.02}, {"fetchSeconds", 0.02}, {"remoteConfigPath", path}}}});
  fuzz::Mutator mutator(2121);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("seed 2121, case " + std::to_string(i));
    std::string text = mutator.Mutate(sample);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    Analytics::Reset();
    eng::Trace::ClearCaptured();
    Analytics::RequestRemoteConfig(nullptr);
    Analytics::Initialize();
    RunFor(0.1);
    auto fetches = Records("analytics-sdk", "event", "remote-fetch");
    ASSERT_EQ(fetches.size(), 1u);
    if (fetches[0]["result"] == "ok") {
      ASSERT_TRUE(Analytics::RemoteValuesSet());
    } else {
      ASSERT_EQ(fetches[0]["result"], "malformed");
      ASSERT_EQ(LogCount("error", path), 1);
    }
  }
}

TEST_F(AnalyticsHostileTest, ABadPendingLineIsDroppedWithAWarningAndTheFileGoesAfterDelivery) {
  WriteFile(Analytics::kPendingFile, Event("Before") + "{\"a\":" + std::string(100000, '[') + "\n" +
                                         R"({"a": 1e400})" + "\n" + "\x01\x02\xff\n" +
                                         std::string(Analytics::kMaxEventBytes + 10, ' ') + "\n" +
                                         Event("After"));
  Initialised();
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "Before");
  EXPECT_EQ(lines[1]["name"], "After");
  EXPECT_EQ(LogCount("warning", "skipped 4 unreadable line(s)"), 1);
  EXPECT_FALSE(fs::exists(PathOf(Analytics::kPendingFile))) << "or it would fail every start";
  EXPECT_FALSE(fs::exists(PathOf(Analytics::kPendingProgressFile)));
}

// A kill in the middle of delivering the pending events: the next start delivers only what
// the progress note says is still to go.
TEST_F(AnalyticsHostileTest, ADeliveryCutOffByAKillRepeatsNothingAlreadyDelivered) {
  const std::string a = Event("A"), b = Event("B"), c = Event("C");
  WriteFile(Analytics::kEventsFile, a);  // A was delivered before the kill
  WriteFile(Analytics::kPendingFile, a + b + c);
  char progress[32];
  std::snprintf(progress, sizeof progress, "%020zu\n", a.size());
  WriteFile(Analytics::kPendingProgressFile, progress);
  Initialised();
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "A");
  EXPECT_EQ(lines[1]["name"], "B");
  EXPECT_EQ(lines[2]["name"], "C");

  // A progress note whose pending file is gone (killed between the two removals) is stale.
  Analytics::Reset();
  WriteFile(Analytics::kPendingProgressFile, progress);
  Analytics::CustomEvent("Queued");
  EXPECT_FALSE(fs::exists(PathOf(Analytics::kPendingProgressFile)));
  Initialised();
  EXPECT_EQ(FileLines().back()["name"], "Queued");
  EXPECT_EQ(FileLines().size(), 4u);
}

// A full disk cuts a line short: the file goes back to its old size, so the next record
// starts on a line of its own and nothing before it is damaged.
TEST_F(AnalyticsHostileTest, AShortWriteIsCutBackAndTheNextRecordIsWhole) {
  Initialised();
  Analytics::CustomEvent("First");
  const std::string before = ReadFile(Analytics::kEventsFile);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  tight.rlim_cur = before.size() + 10;  // room for ten bytes of the next line only
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  Analytics::CustomEvent("CutShort");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ReadFile(Analytics::kEventsFile), before);
  EXPECT_EQ(LogCount("warning", "cannot write"), 1);
  Analytics::CustomEvent("Next");
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "Next");
}

}  // namespace
}  // namespace analytics_test
