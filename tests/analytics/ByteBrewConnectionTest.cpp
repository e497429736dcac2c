#include "analytics/ByteBrewConnection.h"

#include "analytics/ByteBrewAnalytics.h"
#include "analytics/UserPropertySet.h"
#include "scenes/AnalyticsObjects.h"
#include "tests/sdk/analytics/AnalyticsTestSupport.h"
#include "toolkit/PreAction.h"

#include <optional>
#include <type_traits>

namespace analytics_test {
namespace {

using sdk::Analytics;

constexpr double kFrame = 1.0 / 60;

// A fresh run for every case (play::FreshRun).
using ByteBrewConnectionToBool = play::FreshRun;

TEST_F(ByteBrewConnectionToBool, OnlyTrimmedCaseFreeTrueIsTrue) {
  struct Case {
    std::optional<std::string> value;
    bool expected;
  };
  const Case cases[] = {
      {"true", true},        {"TRUE", true},      {"  TrUe \t\r\n", true}, {"\vtrue\f", true},
      {std::nullopt, false}, {"", false},         {"   ", false},          {"1", false},
      {"yes", false},        {"true1", false},    {"truex", false},        {"t rue", false},
      {"false", false},      {"\"true\"", false}, {"on", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ByteBrewConnection::ToBool(c.value), c.expected)
        << (c.value ? "\"" + *c.value + "\"" : std::string("absent"));
}

class ByteBrewConnectionTest : public AnalyticsEnv {
 protected:
  void SetUp() override {
    AnalyticsEnv::SetUp();
    savedSetUp_ = UserPropertySet::SetElementsOfRandomBunbers;
    UserPropertySet::AticeOnce = false;
    UserPropertySet::SetElementsOfRandomBunbers = [] {};  // PreAction's lists are process-wide
  }
  void TearDown() override {
    UserPropertySet::SetElementsOfRandomBunbers = savedSetUp_;
    UserPropertySet::AticeOnce = false;
    AnalyticsEnv::TearDown();
  }
  ByteBrewConnection& Build(scenes::AnalyticsObjectValues values = {}) {
    eng::World::Get().BeginBuild();
    scenes::CreateAnalyticsObjects(values);
    eng::World::Get().EndBuild();
    return *ByteBrewConnection::instance;
  }
  // Real times of the connection loop's steps of one kind.
  static std::vector<double> StepTimes(const char* what) {
    std::vector<double> out;
    for (auto& r : Records("bytebrew", "what", what)) out.push_back(r["t"].get<double>());
    return out;
  }
  static void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1.5 * kFrame) << i;
  }
  std::function<void()> savedSetUp_;
};

// Start runs in the first frame (t = 1/60); every wait counts from there in game time.
TEST_F(ByteBrewConnectionTest, OfflineTheLoopAttemptsAfterOneAndAHalfSecondsThenEveryTen) {
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  ByteBrewConnection& c = Build();
  RunUntil(33);
  const double s = kFrame;
  ExpectTimes(StepTimes("attempt"), {s + 1.5, s + 11.5, s + 21.5, s + 31.5});
  EXPECT_FALSE(c.initAttempted);  // never asked without a network
  EXPECT_FALSE(c.connectionBuilt);
  EXPECT_TRUE(c.BannerHandler);
  EXPECT_TRUE(c.InternetCheckHandler);
}

TEST_F(ByteBrewConnectionTest, ConnectedTheLoopWatchesEveryThirtySeconds) {
  eng::Settings::Set({{"analytics", {{"initSeconds", 0.5}, {"fetchSeconds", 3.0}}}});
  WriteFile(Analytics::kRemoteConfigFile, R"({"bannerDisplay":"false"})");
  ByteBrewConnection& c = Build();
  RunUntil(75);
  const double s = kFrame;
  // First attempt: initialised (asked at start by the sender), registers for remote values;
  // they come with the fetch 3 s after initialisation and connect the loop.
  ExpectTimes(StepTimes("attempt"), {s + 1.5});
  ExpectTimes(StepTimes("hydrated"), {3.5 + s});
  ExpectTimes(StepTimes("watch"), {s + 11.5, s + 41.5, s + 71.5});
  EXPECT_TRUE(c.connectionBuilt);
  EXPECT_TRUE(c.remoteListenerRegistered);
  EXPECT_FALSE(c.BannerHandler);
  EXPECT_TRUE(c.BannerHandlerB2);
}

TEST_F(ByteBrewConnectionTest, NoAttemptWhileTheTimeScaleIsZero) {
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  Build();
  // A popup stops time for a minute during the first wait, and again during a retry wait.
  RunUntil(1.0);
  eng::Time::setTimeScale(0);
  RunUntil(61.0);
  EXPECT_TRUE(StepTimes("attempt").empty());
  eng::Time::setTimeScale(1);
  RunUntil(65.0);
  eng::Time::setTimeScale(0);
  RunUntil(125.0);
  eng::Time::setTimeScale(1);
  RunUntil(135.0);
  // The rest of each wait follows in game time: 0.5 s after the first pause, and the 6.5 s
  // left of the retry wait after the second.
  ExpectTimes(StepTimes("attempt"), {61.5 + kFrame, 131.5 + kFrame});
}

TEST_F(ByteBrewConnectionTest, LosingTheInitialisationStartsANewLoopWithinThirtySeconds) {
  WriteFile(Analytics::kRemoteConfigFile, R"({"interstitialDisplay":"false"})");
  ByteBrewConnection& c = Build();
  RunUntil(12);
  ASSERT_TRUE(c.connectionBuilt);
  ASSERT_FALSE(c.InterstitialHandler);

  RunUntil(20);
  Analytics::LoseInitialization();
  eng::Trace::ClearCaptured();
  RunUntil(50.5);
  auto restarts = Records("bytebrew", "what", "restart");
  ASSERT_EQ(restarts.size(), 1u);
  const double at = restarts[0]["t"].get<double>();
  EXPECT_LE(at, 50.0 + kFrame);
  EXPECT_EQ(restarts[0]["connectionBuilt"], false);
  EXPECT_EQ(restarts[0]["initAttempted"], false);
  EXPECT_EQ(restarts[0]["remoteListenerRegistered"], false);
  // The new loop waits 1.5 s, asks the service again and reconnects.
  RunUntil(at + 12);
  ExpectTimes(StepTimes("attempt"), {at + 1.5, at + 11.5});
  EXPECT_TRUE(Analytics::IsInitialized());
  EXPECT_TRUE(c.connectionBuilt);
  // The switches kept their values all along.
  EXPECT_FALSE(c.InterstitialHandler);
}

// The service loses its initialisation before any remote values came (there are none): the
// loop asks it again instead of waiting for an answer that never comes.
TEST_F(ByteBrewConnectionTest, LosingTheInitialisationBeforeConnectingIsAskedAgain) {
  // A slow service: the loop's first attempt finds it still initialising and asks itself.
  eng::Settings::Set({{"analytics",
                       {{"initSeconds", 3.0},
                        {"fetchSeconds", 1.0},
                        {"remoteConfigPath", PathOf(Analytics::kRemoteConfigFile)}}}});
  ByteBrewConnection& c = Build();
  RunUntil(12);
  ASSERT_TRUE(c.initAttempted);
  ASSERT_TRUE(Analytics::IsInitialized());
  ASSERT_FALSE(c.connectionBuilt);
  Analytics::LoseInitialization();
  RunUntil(22.5);  // the next attempt, at 21.5, asks again
  EXPECT_TRUE(Analytics::InitializationPending());
  RunUntil(25);
  EXPECT_TRUE(Analytics::IsInitialized());
  WriteFile(Analytics::kRemoteConfigFile, R"({"openAppDisplay":"no"})");
  RunUntil(33);
  EXPECT_TRUE(c.connectionBuilt);
  EXPECT_FALSE(c.OpenAppHandler);
}

TEST_F(ByteBrewConnectionTest, RemoteTextsBecomeSwitchesAndMissingKeysKeepTheirDefaults) {
  WriteFile(Analytics::kRemoteConfigFile,
            R"({"bannerDisplay":" TRUE ","bannerDisplayB2":"1","customBannerDisplay":"truex",
                "openAppDisplay":"","internetCheck":true})");
  scenes::AnalyticsObjectValues values;
  values.defaultInter = false;  // and no remote value for it
  values.defaultBannerA = false;
  ByteBrewConnection& c = Build(values);
  int raised = 0;
  c.OnRemoteConfigHydrated.Subscribe([&] { ++raised; });
  RunUntil(1.0);
  EXPECT_FALSE(c.BannerHandler);  // the default, until the remote values come
  EXPECT_FALSE(c.InterstitialHandler);
  RunUntil(12);
  EXPECT_TRUE(c.BannerHandler);
  EXPECT_FALSE(c.BannerHandlerB2);
  EXPECT_FALSE(c.CustomBannerHandler);
  EXPECT_FALSE(c.InterstitialHandler);
  EXPECT_FALSE(c.OpenAppHandler);
  EXPECT_TRUE(c.InternetCheckHandler);
  EXPECT_TRUE(c.ReturnBannerState());
  EXPECT_FALSE(c.ReturnInterstitialState());
  EXPECT_GE(raised, 1);
  auto hydrated = Records("bytebrew", "what", "hydrated");
  ASSERT_FALSE(hydrated.empty());
  EXPECT_EQ(hydrated.back()["InterstitialHandler"], false);
}

TEST_F(ByteBrewConnectionTest, AMalformedRemoteFileKeepsEverySwitchAtItsDefault) {
  WriteFile(Analytics::kRemoteConfigFile, R"({"bannerDisplay": false,,})");
  scenes::AnalyticsObjectValues values;
  values.defaultInter = false;
  ByteBrewConnection& c = Build(values);
  RunUntil(25);
  EXPECT_GE(LogCount("error", "remote-config.json"), 1);
  EXPECT_FALSE(c.connectionBuilt);
  EXPECT_TRUE(c.BannerHandler);
  EXPECT_FALSE(c.InterstitialHandler);
  EXPECT_TRUE(c.OpenAppHandler);
}

TEST_F(ByteBrewConnectionTest, ASecondConnectionDestroysItselfAndTheFirstKeepsItsLoop) {
  // No remote values, so the loop keeps attempting.
  eng::Settings::SetAt("analytics.remoteConfigPath", (dir_ / "no-remote-config.json").string());
  eng::SceneManager::Register(0, "StartUp", [] { scenes::CreateAnalyticsObjects(); });
  eng::SceneManager::Register(2, "MainMenu", [] {});
  eng::SceneManager::LoadImmediately(0);
  ByteBrewConnection* first = ByteBrewConnection::instance.get();
  RunUntil(5);
  eng::SceneManager::LoadScene(2);
  RunUntil(6);
  eng::SceneManager::LoadScene(0);
  RunUntil(25);
  EXPECT_EQ(ByteBrewConnection::instance.get(), first);
  EXPECT_EQ(eng::World::Get().FindObjectsOfType<ByteBrewConnection>().size(), 1u);
  // One loop only: attempts at 1.5 and 11.5 from the first start, none from the copy.
  ExpectTimes(StepTimes("attempt"), {kFrame + 1.5, kFrame + 11.5, kFrame + 21.5});
}

TEST_F(ByteBrewConnectionTest, ReEnabledAfterADisableTheLoopRunsAgain) {
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  ByteBrewConnection& c = Build();
  RunUntil(2);
  c.setEnabled(false);
  EXPECT_FALSE(c.retryCo);
  RunUntil(30);
  EXPECT_EQ(StepTimes("attempt").size(), 1u);
  c.setEnabled(true);
  RunUntil(32);
  EXPECT_EQ(StepTimes("attempt").size(), 2u);
}

TEST_F(ByteBrewConnectionTest, TheRandomRecordsAreSetUpOncePerRunHoweverOftenTheSceneIsEntered) {
  UserPropertySet::SetElementsOfRandomBunbers = savedSetUp_;  // the real set-up
  const size_t unique = PreAction::HelperUnique.size();
  const size_t nonRepeating = PreAction::HelperNonRepeating.size();
  eng::SceneManager::Register(0, "StartUp", [] { scenes::CreateAnalyticsObjects(); });
  eng::SceneManager::Register(2, "MainMenu", [] {});
  for (int visit = 0; visit < 3; ++visit) {
    eng::SceneManager::LoadScene(0);
    RunFor(0.5);
    eng::SceneManager::LoadScene(2);
    RunFor(0.5);
  }
  EXPECT_EQ(PreAction::HelperUnique.size(), unique + 5);
  EXPECT_EQ(PreAction::HelperNonRepeating.size(), nonRepeating + 5);
  EXPECT_TRUE(UserPropertySet::AticeOnce);
  EXPECT_EQ(Records("bytebrew", "what", "random-records-set-up").size(), 1u);
}

TEST_F(ByteBrewConnectionTest, SwitchesAreReadOnlyOutsideTheConnection) {
  // Reading converts to bool; assigning from outside does not compile.
  static_assert(!std::is_assignable_v<ByteBrewConnection::Switch&, bool>);
  ByteBrewConnection& c = Build({.defaultCustomBan = false});
  EXPECT_FALSE(static_cast<bool>(c.CustomBannerHandler));
  EXPECT_TRUE(c.CallOp("ApplyDefaults"));
  EXPECT_FALSE(c.ReturnCustomBannerState());
}

}  // namespace
}  // namespace analytics_test
