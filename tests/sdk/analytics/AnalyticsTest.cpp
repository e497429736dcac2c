/*
 * Drives the static Analytics service through a simulated clock and checks the outcome in two
 * places: the captured trace and the files in the test's own data directory. An event waits in a
 * queue until initialisation is done, then goes to the events file and the trace with the same
 * content; remote values follow by a separate timed fetch. Timed changes need frames, which
 * RunUntil and RunFor supply. The service's state is static, so tests that start it afresh for
 * each table row call Reset first.
 */
#include "sdk/analytics/Analytics.h"

#include "tests/sdk/analytics/AnalyticsTestSupport.h"

#include <gmock/gmock.h>

#include <regex>

namespace analytics_test {
namespace {

using sdk::AdType;
using sdk::Analytics;
using sdk::ProgressionStatus;

class AnalyticsSdkTest : public AnalyticsEnv {
 protected:
  // Initialises the service and lets the start-up fetch pass.
  void Initialised() {
    Analytics::Initialize();
    // 36 frames: past the 0.5 s initSeconds that SetUp configures, but short of the 1.0 s fetch
    // after it. A test that needs remote values therefore runs about another 1.1 s.
    RunFor(0.6);
    ASSERT_TRUE(Analytics::IsInitialized());
  }
};

// ---- initialisation -------------------------------------------------------------------------

TEST_F(AnalyticsSdkTest, InitialisationTakesTheConfiguredTimeAndRepeatedRequestsDoNotRestartIt) {
  eng::Settings::Set(nlohmann::json::parse(R"({"analytics": {"initSeconds": 0.75}})"));
  Analytics::Initialize();
  RunUntil(0.5);
  Analytics::Initialize();  // a second caller asks while the first request runs
  EXPECT_TRUE(Analytics::InitializationPending());
  RunUntil(0.73);  // frames of 1/60 s: the last one before 0.75
  EXPECT_FALSE(Analytics::IsInitialized());
  // 44 frames ended at 0.7333 s and the 45th lands on 0.75 s. Had the second request at 0.5 s
  // restarted the countdown, it would end at 1.25 s and the check below would fail.
  RunUntil(0.75);
  EXPECT_TRUE(Analytics::IsInitialized());
  Analytics::Initialize();
  EXPECT_TRUE(Analytics::IsInitialized());
  auto results = Records("analytics-sdk", "event", "init-requested");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0]["result"], "started");
  EXPECT_EQ(results[1]["result"], "pending");
  EXPECT_EQ(results[2]["result"], "already");
  EXPECT_EQ(Records("analytics-sdk", "event", "initialised").size(), 1u);
}

TEST_F(AnalyticsSdkTest, DoesNotInitialiseWithoutNetworkAndCountsAgainWhenTheNetworkReturns) {
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  Analytics::Initialize();
  RunUntil(20);
  EXPECT_FALSE(Analytics::IsInitialized());
  EXPECT_TRUE(Analytics::InitializationPending());

  eng::Application::SetReachability(eng::NetworkReachability::ViaCarrierDataNetwork);
  RunFor(0.3);
  // Dropped again in the middle: the countdown starts over.
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  RunFor(1);
  EXPECT_FALSE(Analytics::IsInitialized());
  eng::Application::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  // 27 frames, 0.45 s. Had the 0.3 s before the drop counted, 0.75 s would already be past the 0.5
  // s limit; the further 0.1 s brings the new countdown to 0.55 s.
  RunFor(0.45);
  EXPECT_FALSE(Analytics::IsInitialized());
  RunFor(0.1);
  EXPECT_TRUE(Analytics::IsInitialized());
}

TEST_F(AnalyticsSdkTest, LosingTheInitialisationQueuesEventsAgainUntilTheNextOne) {
  Initialised();
  Analytics::LoseInitialization();
  EXPECT_FALSE(Analytics::IsInitialized());
  // Losing the initialisation does not start a new request, so the event below waits until
  // Initialize is called again.
  EXPECT_FALSE(Analytics::InitializationPending());
  Analytics::CustomEvent("WhileLost");
  EXPECT_TRUE(Records("analytics").empty());
  EXPECT_EQ(Analytics::QueuedCount(), 1u);
  Analytics::Initialize();
  RunFor(0.6);
  ASSERT_EQ(Records("analytics").size(), 1u);
  EXPECT_EQ(Records("analytics")[0]["name"], "WhileLost");
}

// ---- event records ----------------------------------------------------------------------------

// Each event kind gives exactly these fields, in this order, after ts, session and type.
TEST_F(AnalyticsSdkTest, EventRecordsHaveTheirFieldsInOrderAndNothingElse) {
  Initialised();
  struct Case {
    std::function<void()> send;
    const char* expected;
  };
  // An absent argument and an empty one differ: without a value the progression record has no
  // value field, while an empty value is written as an empty string. For custom events an empty
  // parameter list leaves out params altogether, yet an empty parameter such as Mid is kept. Zeta
  // before Alpha shows that the caller's order stands, not a sorted one.
  const Case cases[] = {
      {[] { Analytics::CustomEvent("Plain"); }, R"({"type":"custom","name":"Plain"})"},
      {[] { Analytics::CustomEvent("NoParams", {}); }, R"({"type":"custom","name":"NoParams"})"},
      {[] {
         Analytics::CustomEvent("P", {{"Zeta", "1"}, {"Alpha", "2"}, {"Mid", ""}});
       },
       R"({"type":"custom","name":"P","params":{"Zeta":"1","Alpha":"2","Mid":""}})"},
      {[] { Analytics::ProgressionEvent(ProgressionStatus::Started, "Scene", "Cards"); },
       R"({"type":"progression","status":0,"environment":"Scene","stage":"Cards"})"},
      {[] { Analytics::ProgressionEvent(ProgressionStatus::Failed, "Easy", "Level", ""); },
       R"({"type":"progression","status":2,"environment":"Easy","stage":"Level","value":""})"},
      {[] { Analytics::AdEvent(AdType::Reward, "", "0", "Vornel"); },
       R"({"type":"ad","adType":1,"location":"","id":"0","provider":"Vornel"})"},
      {[] { Analytics::PurchaseEvent("Store", "EUR", 5.99f, "pack", "Cat"); },
       R"({"type":"purchase","store":"Store","currency":"EUR","amount":5.99,"item":"pack","category":"Cat"})"},
  };
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const Case& c : cases) {
    eng::Trace::ClearCaptured();
    c.send();
    auto recs = Records("analytics");
    ASSERT_EQ(recs.size(), 1u) << c.expected;
    Json r = recs[0];
    EXPECT_TRUE(std::regex_match(r["ts"].get<std::string>(), iso)) << r.dump();
    EXPECT_EQ(r["session"], Analytics::SessionId());
    // ts and session come first, right after the trace's own fields.
    auto it = r.begin();
    // Steps over t, frame and kind, which Stable also strips as the trace's own.
    std::advance(it, 3);
    EXPECT_EQ(it.key(), "ts");
    EXPECT_EQ(std::next(it).key(), "session");
    // Json keeps insertion order, so comparing the dumped text checks the field order as well as
    // the values. It also pins the amount to 5.99: the float 5.99f widened to a double would print
    // as roughly 5.98999977.
    EXPECT_EQ(Stable(r).dump(), Json::parse(c.expected).dump());
  }
  // The file holds the same records as the trace, one line each.
  auto lines = FileLines();
  // The loop clears the trace for each case but not the file, so the file has all seven lines
  // while the trace has just the last record. Index 6 is that last case and must move if another
  // is appended.
  ASSERT_EQ(lines.size(), std::size(cases));
  EXPECT_EQ(Stable(lines.back()).dump(), Json::parse(cases[6].expected).dump());
  EXPECT_EQ(lines.back()["ts"], Records("analytics")[0]["ts"]);
}

TEST_F(AnalyticsSdkTest, TheTimestampIsTheUtcTimeOfTheCall) {
  RunUntil(2);
  const std::string atCall = eng::Time::utcNowIso8601();
  EXPECT_EQ(atCall.substr(0, 17), "2025-12-23T12:00:");
  Analytics::CustomEvent("Early");
  EXPECT_EQ(Records("analytics").size(), 0u);
  Initialised();  // delivered 0.6 s later, still stamped with the time of the call
  ASSERT_EQ(Records("analytics").size(), 1u);
  EXPECT_EQ(Records("analytics")[0]["ts"], atCall);
}

// ---- the queue before initialisation ------------------------------------------------------------

TEST_F(AnalyticsSdkTest, EventsSentBeforeInitialisationAreWrittenInOrderOnceItIsDone) {
  Analytics::CustomEvent("First");
  Analytics::ProgressionEvent(ProgressionStatus::Started, "Scene", "Cards");
  EXPECT_EQ(Analytics::QueuedCount(), 2u);
  EXPECT_TRUE(Records("analytics").empty());
  EXPECT_TRUE(FileLines().empty());
  Analytics::Initialize();
  Analytics::CustomEvent("Third");  // still queued: the request takes its time
  RunFor(0.6);
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "First");
  EXPECT_EQ(lines[1]["type"], "progression");
  EXPECT_EQ(lines[2]["name"], "Third");
  EXPECT_EQ(Records("analytics").size(), 3u);
  EXPECT_EQ(Analytics::QueuedCount(), 0u);
  // Once the queue is delivered its file must be gone, or the next start would deliver the same
  // events again.
  EXPECT_FALSE(fs::exists(PathOf(Analytics::kPendingFile)));
}

// A run that ends offline hands its waiting events to the next run instead of losing them.
TEST_F(AnalyticsSdkTest, WaitingEventsSurviveTheEndOfTheRun) {
  Analytics::CustomEvent("FromLastRun");
  const std::string oldSession = Analytics::SessionId();
  Analytics::Reset();  // the app is closed before it could initialise
  Analytics::Initialize();
  EXPECT_NE(Analytics::SessionId(), oldSession);
  RunFor(0.6);
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "FromLastRun");
  // The record was stamped when the event was sent, so it keeps the old session id although the
  // new run writes it.
  EXPECT_EQ(lines[0]["session"], oldSession);
}

// ---- torn lines --------------------------------------------------------------------------------

TEST_F(AnalyticsSdkTest, ATornLastLineIsDroppedWithAWarningAndEarlierLinesStay) {
  const std::string a = R"({"type":"custom","name":"A"})"
                        "\n";
  const std::string b = R"({"type":"custom","name":"B"})"
                        "\n";
  struct Case {
    const char* label;
    std::string before;
    std::string kept;
    bool warned;
  };
  // Only a newline completes a record: whatever follows the last one is cut off, be it half a
  // record or zero bytes, and text without a newline leaves the file empty. A file that ends in a
  // newline, or an empty one, stays as it is without a warning.
  const Case cases[] = {
      {"half a record", a + b + R"({"type":"cus)", a + b, true},
      {"zeros from an unfinished block", a + std::string(5, '\0'), a, true},
      {"nothing but a torn line", R"({"ty)", "", true},
      {"complete lines", a + b, a + b, false},
      {"empty file", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Analytics::Reset();
    eng::Trace::ClearCaptured();
    WriteFile(Analytics::kEventsFile, c.before);
    Analytics::Initialize();  // the service starts here
    // No frame has run yet, so the repair must happen inside Initialize itself, before an event
    // can be appended behind the torn part.
    EXPECT_EQ(ReadFile(Analytics::kEventsFile), c.kept);
    EXPECT_EQ(LogCount("warning", "torn last line"), c.warned ? 1 : 0);
    RunFor(0.6);
    Analytics::CustomEvent("After");
    auto content = ReadFile(Analytics::kEventsFile);
    // The kept bytes must stay an unchanged prefix after the append. FileLines parses each line,
    // so leftovers of a torn one would make it throw.
    EXPECT_EQ(content.substr(0, c.kept.size()), c.kept);
    EXPECT_EQ(FileLines().back()["name"], "After");
  }
}

TEST_F(AnalyticsSdkTest, ATornLineInTheWaitingEventsIsDroppedToo) {
  WriteFile(Analytics::kPendingFile,
            std::string(R"({"type":"custom","name":"Kept"})") + "\n" + R"({"type":"cu)");
  Initialised();
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "Kept");
  EXPECT_EQ(LogCount("warning", "torn last line"), 1);
}

// ---- remote configuration
// ------------------------------------------------------------------------

TEST_F(AnalyticsSdkTest, RemoteValuesArriveTheFetchTimeAfterInitialisationAndRunTheCallback) {
  eng::Settings::Set({{"analytics", {{"initSeconds", 0.5}, {"fetchSeconds", 2.0}}}});
  WriteFile(Analytics::kRemoteConfigFile,
            R"({"bannerDisplay":"TRUE","interstitialDisplay":false,"count":3,"none":null})");
  int calls = 0;
  Analytics::RequestRemoteConfig([&] { ++calls; });
  Analytics::Initialize();
  // The fetch is due at 0.5 + 2.0 = 2.5 s, so the two checks sit 0.05 s, or three frames, to
  // either side.
  RunUntil(2.45);
  EXPECT_FALSE(Analytics::RemoteValuesSet());
  EXPECT_EQ(Analytics::RemoteValue("bannerDisplay", "dflt"), "dflt");
  RunUntil(2.55);
  EXPECT_TRUE(Analytics::RemoteValuesSet());
  EXPECT_EQ(calls, 1);
  // Values are handed out as strings: text keeps its case, the boolean false becomes "false" and
  // the number 3 becomes "3". A null entry counts as missing and gives the caller's default.
  EXPECT_EQ(Analytics::RemoteValue("bannerDisplay", "dflt"), "TRUE");
  EXPECT_EQ(Analytics::RemoteValue("interstitialDisplay", "true"), "false");
  EXPECT_EQ(Analytics::RemoteValue("count", ""), "3");
  EXPECT_EQ(Analytics::RemoteValue("none", "dflt"), "dflt");
  EXPECT_EQ(Analytics::RemoteValue("missing", "dflt"), "dflt");

  // A later request fetches again and runs every callback once more.
  Analytics::RequestRemoteConfig(nullptr);
  // The null callback is accepted and adds nothing; the one given before stays registered, so the
  // second fetch raises calls to 2.
  RunFor(2.1);
  EXPECT_EQ(calls, 2);
}

TEST_F(AnalyticsSdkTest, ARemoteConfigPathInTheSettingsWins) {
  const std::string other = (dir_ / "elsewhere.json").string();
  std::ofstream(other) << R"({"internetCheck":"false"})";
  WriteFile(Analytics::kRemoteConfigFile, R"({"internetCheck":"true"})");
  eng::Settings::Set({{"analytics", {{"initSeconds", 0.5}, {"remoteConfigPath", other}}}});
  Initialised();
  RunFor(1.1);
  EXPECT_EQ(Analytics::RemoteValue("internetCheck", "x"), "false");
}

TEST_F(AnalyticsSdkTest, AMalformedOrMissingFileLeavesTheValuesUnset) {
  struct Case {
    const char* label;
    const char* content;  // nullptr: no file
    const char* errorPart;
  };
  const Case cases[] = {
      {"broken JSON", R"({"bannerDisplay": "true",)", "is not valid JSON"},
      {"not an object", R"(["bannerDisplay", "true"])", "is not a JSON object"},
      {"no file", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Analytics::Reset();
    eng::Trace::ClearCaptured();
    fs::remove(PathOf(Analytics::kRemoteConfigFile));
    if (c.content) WriteFile(Analytics::kRemoteConfigFile, c.content);
    // Without a file of its own the service would read the configuration the game ships.
    eng::Settings::SetAt("analytics.remoteConfigPath",
                         c.content ? "" : PathOf("no-remote-config.json"));
    int calls = 0;
    Analytics::RequestRemoteConfig([&] { ++calls; });
    Initialised();
    RunFor(1.1);
    EXPECT_FALSE(Analytics::RemoteValuesSet());
    EXPECT_EQ(Analytics::RemoteValue("bannerDisplay", "dflt"), "dflt");
    EXPECT_EQ(calls, 0);
    if (c.errorPart) {
      EXPECT_EQ(LogCount("error", c.errorPart), 1);
      EXPECT_EQ(LogCount("error", PathOf(Analytics::kRemoteConfigFile)), 1);
    } else {
      // An empty search text matches any line, so this demands no error at all: a missing file is
      // a normal state, unlike a malformed one.
      EXPECT_EQ(LogCount("error", ""), 0);
    }
  }
}

TEST_F(AnalyticsSdkTest, ABrokenRefetchKeepsTheEarlierValues) {
  WriteFile(Analytics::kRemoteConfigFile, R"({"bannerDisplay":"false"})");
  Initialised();
  RunFor(1.1);
  ASSERT_TRUE(Analytics::RemoteValuesSet());
  WriteFile(Analytics::kRemoteConfigFile, "{");
  Analytics::RequestRemoteConfig(nullptr);
  RunFor(1.1);
  EXPECT_EQ(LogCount("error", "the earlier remote values stay"), 1);
  // The default differs from the stored value, so "false" can come only from the first fetch.
  EXPECT_EQ(Analytics::RemoteValue("bannerDisplay", "true"), "false");
}

TEST_F(AnalyticsSdkTest, AFetchDueWhileOfflineWaitsForTheNetwork) {
  WriteFile(Analytics::kRemoteConfigFile, R"({"bannerDisplay":"false"})");
  Initialised();
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  // The fetch falls due 1.0 s after initialisation, well inside these 5 s. The 1.1 s afterwards
  // covers a full fetch time, so the test does not fix whether the wait starts over or ends at
  // once.
  RunFor(5);
  EXPECT_FALSE(Analytics::RemoteValuesSet());
  eng::Application::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  RunFor(1.1);
  EXPECT_TRUE(Analytics::RemoteValuesSet());
}

}  // namespace
}  // namespace analytics_test
