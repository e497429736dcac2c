// Scenario tests of the interstitial and rewarded ads, the ad break, the connectivity watch and
// the connection check, over the local ads stand-ins; every fallback is driven by the ads.*
// settings.
#include "AdsScenario.h"

#include "ads/InternetMonitor.h"
#include "analytics/ByteBrewConnection.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/TestAdScreen.h"
#include "sdk/ads/Vornel.h"

#include <filesystem>
#include <fstream>

namespace adstest {
namespace {

using eng::Trace;

// Analytics ad events of one provider, ad type (0 interstitial, 1 reward) and location.
int AdEvents(const std::string& provider, int adType, const std::string& location) {
  int n = 0;
  for (auto& r : Trace::OfKind("analytics"))
    if (r["type"] == "ad" && r["provider"] == provider && r["adType"] == adType &&
        r["location"] == location)
      ++n;
  return n;
}

class FullScreenAds : public AdsScenario {
 protected:
  // Start-up until every format has loaded; the main menu is on.
  MobAdsNetwork* Ready() {
    Load(scenes::kStartUp);
    Seconds(8);
    return MobAdsNetwork::instance.get();
  }
  static bool CoverShown() {
    eng::GameObject* c = MobAdsNetwork::instance->adScreen.get();
    return c && c->activeSelf();
  }
  static void WithRemoteValues(const std::string& json) {
    auto path = std::filesystem::path(::testing::TempDir()) /
                ("ads-remote-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << json;
    Set("analytics.remoteConfigPath", path.string());
  }
};

// ---- interstitials ---------------------------------------------------------------------------

TEST_F(FullScreenAds, AReadyInterstitialFollowsTheCoverFourSecondsLaterAndReloadsWhenClosed) {
  Set("ads.closeSeconds", 1);
  MobAdsNetwork* m = Ready();
  const size_t requests = Calls("RequestInterstitial1").size();
  m->ShowInterstitial("");
  double askedAt = eng::Time::realtimeExact();
  Frames(1);
  EXPECT_TRUE(CoverShown()) << "the cover shows at once";
  ASSERT_GE(play::SecondsUntil([] { return !Sdk("main", "opened", "interstitial").empty(); }, 5),
            0);
  EXPECT_NEAR(T(Sdk("main", "opened", "interstitial")[0]) - askedAt, 4.0, 2.0 / 60);
  EXPECT_FALSE(CoverShown()) << "the cover hides when the interstitial opens";
  EXPECT_TRUE(m->resumingFromAd);
  Seconds(1.2);
  TapNamed("TestAdClose");
  Seconds(1.5);  // the analytics service writes its events
  EXPECT_EQ(Calls("RequestInterstitial1").size(), requests + 1);
  EXPECT_EQ(AdEvents("Admob", 0, ""), 1);
  EXPECT_EQ(LogCount("Interstitial ad full screen content closed."), 1);
}

TEST_F(FullScreenAds, WithTheSwitchOffNothingShowsButTheLocationIsKept) {
  WithRemoteValues(R"({"interstitialDisplay": "false"})");
  MobAdsNetwork* m = Ready();
  ASSERT_FALSE(ByteBrewConnection::instance->InterstitialHandler);
  m->ShowInterstitial("level-end");
  Frames(1);
  EXPECT_FALSE(CoverShown());
  Seconds(5);
  EXPECT_TRUE(Sdk("main", "show", "interstitial").empty());
  EXPECT_EQ(m->interstitialAdLocation, "level-end");
}

TEST_F(FullScreenAds, MainNotReadyShowsTheSecondNetworksPlacementAndRequestsTheMainOneAgain) {
  MobAdsNetwork* m = Ready();
  ASSERT_TRUE(sdk::Vornel::isInitialized());
  m->interstitial1->Destroy();  // used up: it cannot be shown
  const size_t requests = Calls("RequestInterstitial1").size();
  m->ShowInterstitial("");
  Seconds(4.1);
  auto shows = Sdk("second", "show", "interstitial");
  ASSERT_EQ(shows.size(), 1u);
  auto calls = Calls("RequestInterstitial1");
  ASSERT_EQ(calls.size(), requests + 1);
  EXPECT_NEAR(T(calls.back()), T(shows[0]), 1e-9) << "at the same moment";
  EXPECT_NE(sdk::TestAdScreen::Current(), nullptr);
}

TEST_F(FullScreenAds, NeitherReadyHidesTheCoverAndAsksTheSecondNetworkToLoad) {
  Set("ads.secondNetworkSupported", false);
  MobAdsNetwork* m = Ready();
  m->interstitial1->Destroy();
  const size_t requests = Calls("RequestInterstitial1").size();
  m->ShowInterstitial("");
  Frames(1);
  ASSERT_TRUE(CoverShown());
  Seconds(4.1);
  EXPECT_FALSE(CoverShown());
  EXPECT_EQ(Calls("LoadVornelInterstitial").size(), 1u);
  EXPECT_EQ(Calls("RequestInterstitial1").size(), requests + 1);
  EXPECT_EQ(sdk::TestAdScreen::Current(), nullptr);
}

TEST_F(FullScreenAds, TheFamiliesProfileShowsNoFullScreenAdInTheFirstMinuteAndLetsAChildOutSoon) {
  Set("families", true);
  Set("ads.closeSeconds", 15);
  MobAdsNetwork* m = Ready();
  m->ShowInterstitial("");
  Seconds(5);
  EXPECT_TRUE(Sdk("main", "show", "interstitial").empty());
  Seconds(60 - eng::Time::realtimeSinceStartup() + 0.5);
  m->ShowInterstitial("");
  Seconds(4.2);
  EXPECT_EQ(Sdk("main", "show", "interstitial").size(), 1u);
  Seconds(5);
  TapNamed("TestAdClose");
  EXPECT_EQ(sdk::TestAdScreen::Current(), nullptr) << "the close button answers within 5 s";
}

// ---- rewarded ads ----------------------------------------------------------------------------

struct Outcome {
  int success = 0, fail = 0;
  std::function<void()> S() {
    return [this] { ++success; };
  }
  std::function<void()> F() {
    return [this] { ++fail; };
  }
};

TEST_F(FullScreenAds, AReadyRewardedAdRunsSuccessOnceWhenEarnedAndReportsItsLocation) {
  Set("ads.rewardSeconds", 2);
  Set("ads.closeSeconds", 3);
  MobAdsNetwork* m = Ready();
  Outcome o;
  const size_t loads = Calls("CreateAndLoadRewardedAd").size();
  m->ShowRewardedAd(o.S(), o.F(), "unlock");
  Seconds(1.5);
  EXPECT_EQ(o.success, 0);
  Seconds(1);
  EXPECT_EQ(o.success, 1);
  Seconds(0.7);
  TapNamed("TestAdClose");
  Seconds(1.5);
  EXPECT_EQ(o.success, 1);
  EXPECT_EQ(o.fail, 0);
  EXPECT_EQ(AdEvents("Admob", 1, "unlock"), 1);
  EXPECT_EQ(Calls("CreateAndLoadRewardedAd").size(), loads + 1);
}

TEST_F(FullScreenAds, ARewardedAdClosedBeforeItsRewardRunsNeitherAction) {
  Set("ads.closeSeconds", 1);
  MobAdsNetwork* m = Ready();
  Outcome o;
  m->ShowRewardedAd(o.S(), o.F(), "unlock");
  Seconds(1.2);
  TapNamed("TestAdClose");
  Seconds(6);
  EXPECT_EQ(o.success, 0);
  EXPECT_EQ(o.fail, 0);
}

TEST_F(FullScreenAds, NothingReadyAnywhereRunsFailAtOnceThenLoads) {
  Set("ads.fill", false);
  Set("ads.secondNetworkSupported", false);
  MobAdsNetwork* m = Ready();
  Outcome o;
  size_t loadsAtFail = 0;
  const size_t loads = Calls("CreateAndLoadRewardedAd").size();
  m->ShowRewardedAd(
      o.S(),
      [&] {
        ++o.fail;
        loadsAtFail = Calls("CreateAndLoadRewardedAd").size();
      },
      "unlock");
  EXPECT_EQ(o.fail, 1) << "at once";
  EXPECT_EQ(loadsAtFail, loads) << "before the reload";
  EXPECT_EQ(Calls("CreateAndLoadRewardedAd").size(), loads + 1);
  EXPECT_EQ(o.success, 0);
}

TEST_F(FullScreenAds, ARewardedAdThatFailsToOpenRunsNeitherAndLogsTheError) {
  MobAdsNetwork* m = Ready();
  Set("ads.failShow", true);
  Outcome o;
  m->ShowRewardedAd(o.S(), o.F(), "unlock");
  Seconds(7);
  EXPECT_EQ(o.success, 0);
  EXPECT_EQ(o.fail, 0);
  auto errors = play::LogLines("error");
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& l) {
                            return l.rfind(
                                       "Rewarded ad failed to open full screen content with "
                                       "error : ",
                                       0) == 0;
                          }),
            1);
}

TEST_F(FullScreenAds, ASkippedRewardedPlacementOfTheSecondNetworkStillRunsSuccess) {
  Set("ads.closeSeconds", 1);
  MobAdsNetwork* m = Ready();
  m->isRewardedAdLoaded = false;  // the main network's last load failed
  Outcome o;
  m->ShowRewardedAd(o.S(), o.F(), "unlock");
  ASSERT_EQ(Sdk("second", "show", "rewarded").size(), 1u);
  Seconds(1.2);
  TapNamed("TestAdClose");
  auto closed = Sdk("second", "closed", "rewarded");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0]["state"], "skipped");
  EXPECT_EQ(o.success, 1);
  EXPECT_EQ(o.fail, 0);
  Seconds(1.5);
  EXPECT_EQ(AdEvents("Vornel", 1, "unlock"), 1);
}

// ---- the ad break ------------------------------------------------------------------------------

TEST_F(FullScreenAds, AResultPopupLocksItsButtonsWhileAnInterstitialIsAskedFor) {
  Ready();
  Load(scenes::kCardMatch);
  Frames(2);
  UIController::instace->Open_LevelComplete();
  Frames(1);
  double shownAt = eng::Time::realtimeExact();
  eng::Button* replay = ButtonFor("Replay_Btn", 0);
  ASSERT_NE(replay, nullptr);
  EXPECT_FALSE(replay->interactable());
  Seconds(2.6);
  EXPECT_FALSE(replay->interactable());
  auto asks = Calls("ShowInterstitial");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_NEAR(T(asks[0]) - shownAt, 2.5, 2.0 / 60);
  EXPECT_EQ(asks[0]["adLocation"], "");
  Seconds(0.2);
  EXPECT_TRUE(replay->interactable());
}

// ---- the connectivity watch ----------------------------------------------------------------

TEST_F(FullScreenAds, TheWatchShowsItsPopupOfflineOnceAndHidesItWhenTheNetworkIsBack) {
  Ready();
  ASSERT_TRUE(InternetMonitor::instance);
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  Seconds(4.1);
  EXPECT_TRUE(Shown("NoInternet_PopUp"));
  EXPECT_EQ(LogCount("Internet Check : No Internet, showing popup"), 1);
  int connected = LogCount("Internet Check : ByteBrew is connected");
  Seconds(8.1);
  EXPECT_EQ(LogCount("Internet Check : No Internet, showing popup"), 1);
  EXPECT_EQ(LogCount("Internet Check : ByteBrew is connected"), connected + 2);
  eng::Application::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  Seconds(4.1);
  EXPECT_FALSE(Shown("NoInternet_PopUp"));
  EXPECT_EQ(LogCount("Internet Check : Internet connected, hiding popup"), 1);
}

// Offline, the popup must not trap a child on the screen: its close button hides it until the
// device has been online again, so the home button and the games stay within reach.
TEST_F(FullScreenAds, AClosedNoInternetPopupStaysAwayUntilTheNetworkHasComeBack) {
  Ready();
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  Seconds(4.1);
  ASSERT_TRUE(Shown("NoInternet_PopUp"));
  TapNamed("CloseNoInternet");
  EXPECT_FALSE(Shown("NoInternet_PopUp"));
  Seconds(12.1);
  EXPECT_FALSE(Shown("NoInternet_PopUp")) << "still offline, but closed by the child";
  eng::Application::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  Seconds(4.1);
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  Seconds(4.1);
  EXPECT_TRUE(Shown("NoInternet_PopUp")) << "offline again after being online";
}

TEST_F(FullScreenAds, TheMainMenuEnteredAgainKeepsOneWatch) {
  Ready();
  Load(scenes::kSelection);
  Load(scenes::kMainMenu);
  Frames(2);
  EXPECT_EQ(eng::World::Get().FindObjectsOfType<InternetMonitor>().size(), 1u);
}

TEST_F(FullScreenAds, TryAgainOpensTheNetworkSettingsOnlyPastTheGrownUpsGate) {
  Ready();
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  Seconds(4.1);
  ASSERT_TRUE(Shown("NoInternet_PopUp"));
  TapNamed("TryAgain");
  EXPECT_TRUE(Shown("ParentalGate_PopUp"));
  Set("parentalGate", false);
  TapNamed("TryAgain");
  std::string url = eng::Application::NetworkSettingsURL();
  if (url.empty()) {
    EXPECT_EQ(LogCount("Network settings: this desktop has no settings page to open; connect "
                       "through the system's network menu"),
              1);
  } else {
    ASSERT_EQ(Trace::OfKind("url").size(), 1u);
    EXPECT_EQ(Trace::OfKind("url")[0]["url"], url);
  }
}

// ---- the connection check (developer scene) -------------------------------------------------

TEST_F(FullScreenAds, TheConnectionCheckStopsGameTimeForFiveRealSecondsAndCloses) {
  Ready();
  Load(scenes::kAdsDeveloper);
  Frames(2);
  const size_t banners = Calls("ShowBanner").size();
  Tap("Open");
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(Shown("Loading_PopUp"));
  EXPECT_EQ(Calls("ShowBanner").size(), banners + 1);
  Seconds(4.8);
  EXPECT_TRUE(Shown("Loading_PopUp"));
  Seconds(0.4);
  EXPECT_FALSE(Shown("Loading_PopUp"));
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(Shown("NetworkControl"));
}

TEST_F(FullScreenAds, TheConnectionCheckWithoutANetworkClosesAtOnce) {
  Load(scenes::kAdsDeveloper);
  Frames(2);
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  Tap("Open");
  EXPECT_FALSE(Shown("Loading_PopUp"));
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(play::LogLines("warning").back(), "No internet connection");
}

}  // namespace
}  // namespace adstest
