// Scenario tests of the ad manager's start-up, banners and app-open ads over the local ads
// stand-ins: the real start-up scene, driven frames, assertions on the trace.
#include "AdsScenario.h"

#include "ads/AppOpenAdController.h"
#include "engine/core/Prefs.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/ConsentInformation.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/TestAdScreen.h"
#include "shell/SceneFlow.h"

namespace adstest {
namespace {

using play::PrintTo;

using eng::Trace;

// A manager made without a consent controller, as a scene without one would.
MobAdsNetwork* BareManager() {
  // No consent controller stands in front of this manager, so driving frames is enough to begin
  // its start-up. The tests that use it can therefore call its methods or change the network state
  // without first passing the consent step.
  auto* m = eng::GameObject::Create("MobAdsNetwork")->AddComponent<MobAdsNetwork>();
  return m;
}

// ---- start-up ------------------------------------------------------------------------------

struct CompletionCase {
  // The label becomes the last part of the generated test name, so it has to stay unique within
  // the suite and made of letters and digits.
  const char* label;
  bool dualBanner;
  // Expected order of load requests on the main network. The comparison is of whole lists, so a
  // missing, extra or swapped request fails the case.
  std::vector<std::string> formats;
};

// Joins the scenario fixture with a parameter, so each completion case runs as its own test on a
// fresh fixture.
class CompletionOrder : public AdsScenario, public ::testing::WithParamInterface<CompletionCase> {};

// The banner switch is set after the scene has created the manager but before a frame is driven,
// because the load requests depend on it. Eight seconds cover the six-second hand-over with room
// to spare.
TEST_P(CompletionOrder, RequestsEveryFormatInOrderAndMainMenuFollowsSixSecondsLater) {
  Load(scenes::kStartUp);
  MobAdsNetwork::instance->DualBannerUsed = GetParam().dualBanner;
  Seconds(8);
  EXPECT_EQ(Formats(Sdk("main", "load")), GetParam().formats);
  auto first = Calls("InitializeAds");
  ASSERT_FALSE(first.empty());
  // The six seconds count from the first InitializeAds call, not from the scene load. The
  // tolerance is two sixtieths of a second, about 0.033 s, so a hand-over 6.1 s after that call
  // fails.
  EXPECT_NEAR(LoadedAt("MainMenu") - T(first.front()), 6.0, 2.0 / 60);
  EXPECT_EQ(Count(Loads(), 2), 1);
  EXPECT_TRUE(MobAdsNetwork::instance->initialized);
  // The second network initialised and loaded both placements.
  EXPECT_EQ(Sdk("second", "load").size(), 2u);
}

// The two cases differ by one entry: with the switch on, banner-b2 is requested directly after
// banner-b1, giving seven requests instead of six. The rest of the order must not move.
INSTANTIATE_TEST_SUITE_P(
    Banners, CompletionOrder,
    ::testing::Values(CompletionCase{"OneBanner",
                                     false,
                                     {"banner-b1", "banner-custom", "interstitial", "rewarded",
                                      "rewarded-interstitial", "app-open"}},
                      CompletionCase{"DualBanner",
                                     true,
                                     {"banner-b1", "banner-b2", "banner-custom", "interstitial",
                                      "rewarded", "rewarded-interstitial", "app-open"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Steps one frame at a time so that it stops in the very frame in which the initialised record
// appears. A longer step would run past the gap between the callback's arrival and the work it
// hands to the next update.
TEST_F(AdsScenario, TheCompletionArrivesOffTheMainThreadAndRunsAtTheNextUpdate) {
  Load(scenes::kStartUp);
  auto* m = MobAdsNetwork::instance.get();
  double initialisedAt = -1;
  for (int i = 0; i < 120 && initialisedAt < 0; ++i) {
    Frames(1);
    if (!Sdk("main", "initialized").empty()) initialisedAt = eng::Time::realtimeExact();
  }
  // The start value of -1 survives if 120 frames pass without the record, so this stops the test
  // before the later checks could mislead.
  ASSERT_GT(initialisedAt, 0);
  // The worker's callback only handed the step on: nothing is loaded in the frame it arrived.
  EXPECT_FALSE(m->initialized);
  EXPECT_TRUE(Sdk("main", "load").empty());
  Frames(1);
  EXPECT_TRUE(m->initialized);
  EXPECT_FALSE(Sdk("main", "load").empty());
}

// The main menu must not depend on the ads: it is up at 6.2 s although no initialise call was
// made. The network returns about two seconds later, and the pending retry has to pick it up
// within one five-second period.
TEST_F(AdsScenario, OfflineFromTheStartMainMenuStillLoadsAndTheAdsInitialiseSoonAfterTheNetwork) {
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  BareManager();
  Seconds(6.2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "MainMenu");
  EXPECT_TRUE(Sdk("main", "initialize").empty());
  Seconds(2);
  eng::Application::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  double onAt = eng::Time::realtimeExact();
  auto inits = [] { return !Sdk("main", "initialize").empty(); };
  // The limit of 6 s is wider than the 5 s allowed below, so an initialisation that is merely late
  // is reported as late, and only one that does not come in that time as never.
  double took = play::SecondsUntil(inits, 6);
  ASSERT_GE(took, 0) << "the ads never initialised";
  EXPECT_LE(T(Sdk("main", "initialize").front()) - onAt, 5.0);
  Seconds(3);
  EXPECT_TRUE(MobAdsNetwork::instance->initialized);
  EXPECT_EQ(Count(Loads(), 2), 1);
}

// Two frames, 1 s and 4.5 s end about 5.5 s after the start. That is past the retry due at 5 s but
// before its successor near 10 s, so two InitializeAds calls are expected in all.
TEST_F(AdsScenario, TwoDelayedRetriesWithinFiveSecondsLeaveOnePending) {
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  MobAdsNetwork* m = BareManager();
  Frames(2);  // Start: offline, so one retry is pending
  Seconds(1);
  m->StartCoroutine(m->InitializeWithTimeDelay());
  m->StartCoroutine(m->InitializeWithTimeDelay());
  Seconds(4.5);
  // The first call and the one retry at 5 s; the extra requests added nothing.
  EXPECT_EQ(Calls("InitializeAds").size(), 2u);
  EXPECT_TRUE(m->initializedCalled) << "the retry scheduled its successor";
}

// The second visit is driven for eight seconds, longer than the six-second hand-over, so a second
// start-up would have had time to show itself in the records.
TEST_F(AdsScenario, EnteringTheStartUpSceneAgainMakesNoSecondManagerOrHandOver) {
  Load(scenes::kStartUp);
  Seconds(7);
  MobAdsNetwork* first = MobAdsNetwork::instance.get();
  auto loadsBefore = Sdk("main", "load").size();
  Load(scenes::kStartUp);
  Seconds(8);
  EXPECT_EQ(MobAdsNetwork::instance.get(), first);
  // The kept pointer alone would not reveal a duplicate that stayed in the world beside the first
  // manager, hence the count of live components.
  EXPECT_EQ(eng::World::Get().FindObjectsOfType<MobAdsNetwork>().size(), 1u);
  EXPECT_EQ(Trace::OfKind("startup").size(), 1u);
  EXPECT_EQ(Count(Loads(), 2), 1);
  EXPECT_EQ(Sdk("main", "load").size(), loadsBefore) << "the loaded ads are untouched";
}

// The stored consent has to be written before the scene loads. At 6.1 s the refresh, set to take
// 10 s, is still running, yet the main menu is up. The next six seconds carry the run past its
// end, and its late result must not trigger a second start-up.
TEST_F(AdsScenario, AReturningPlayerWithConsentGoesOnAtOnceAlthoughTheRefreshIsSlow) {
  eng::PlayerPrefs::SetInt(sdk::ConsentInformation::kStoredKey, 3);
  Set("consent.refreshSeconds", 10);
  Load(scenes::kStartUp);
  Seconds(6.1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "MainMenu");
  Seconds(6);
  EXPECT_EQ(Trace::OfKind("startup").size(), 1u);
  EXPECT_EQ(LogCount("Consent Updated. Can request ads: True"), 1);
}

// The default of -1 tells a stored zero from a key that was never written. The main menu comes
// within two seconds here, sooner than on the route with ads, and the further eight seconds show
// that neither an initialisation nor a second main menu load follows.
TEST_F(AdsScenario, AConsentErrorReachesTheMainMenuAndStoresConsentZero) {
  Set("consent.error", "the consent service is down");
  Load(scenes::kStartUp);
  Seconds(2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "MainMenu");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("Consent", -1), 0);
  EXPECT_EQ(LogCount("Failed to gather consent with error: the consent service is down"), 1);
  Seconds(8);
  EXPECT_TRUE(Sdk("main", "initialize").empty());
  EXPECT_EQ(Count(Loads(), 2), 1);
}

struct FormCase {
  const char* label;
  const char* button;
  // Whether the main network must be initialised after this answer; it also selects the True or
  // False expected in the log line.
  bool ads;
  double mainMenuAfter;  // seconds after the answer
};

class ConsentFormAnswer : public AdsScenario, public ::testing::WithParamInterface<FormCase> {};

// Half a second is allowed for the form to appear, and the assertion stops the test if it did not,
// since there would be no button to tap. The clock for the hand-over starts after the tap, so
// reading time does not count.
TEST_P(ConsentFormAnswer, DecidesWhetherTheAdsStart) {
  Set("consent.required", true);
  Load(scenes::kStartUp);
  Seconds(0.5);
  ASSERT_TRUE(sdk::ConsentForm::Showing());
  Seconds(3);  // the player reads
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 0) << "nothing leaves before the answer";
  TapNamed(GetParam().button);
  double answeredAt = eng::Time::realtimeExact();
  Seconds(8);
  EXPECT_NEAR(LoadedAt("MainMenu") - answeredAt, GetParam().mainMenuAfter, 3.0 / 60);
  // Both sides are negated forms of the same question: an empty list of initialise calls is right
  // exactly when the case expects no ads.
  EXPECT_EQ(Sdk("main", "initialize").empty(), !GetParam().ads);
  EXPECT_EQ(LogCount(std::string("Consent Updated. Can request ads: ") +
                     (GetParam().ads ? "True" : "False")),
            1);
}

// Consent leads through the ad start-up, so the menu follows after 6 s; refusal skips it and needs
// only 1.5 s.
INSTANTIATE_TEST_SUITE_P(Answers, ConsentFormAnswer,
                         ::testing::Values(FormCase{"Consent", "ConsentYes", true, 6.0},
                                           FormCase{"NoConsent", "ConsentNo", false, 1.5}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- banners -------------------------------------------------------------------------------

TEST_F(AdsScenario, HideBannerBeforeTheFirstLoadEndsKeepsItHidden) {
  Load(scenes::kStartUp);
  Seconds(0.8);  // initialised, the banner is loading
  MobAdsNetwork* m = MobAdsNetwork::instance.get();
  ASSERT_TRUE(m->bannerViewB1);
  // The hide request must fall between the creation of the view and the end of its load. If
  // loading became faster than 0.8 s, this assertion would stop the test instead of letting it
  // check the easier case.
  ASSERT_FALSE(m->bannerViewB1->IsLoaded());
  m->HideBanner();
  Seconds(2);
  EXPECT_TRUE(m->bannerViewB1->IsLoaded());
  EXPECT_FALSE(m->bannerViewB1->IsShowing());
  EXPECT_EQ(m->statusBannerB1, BannerStatus::Hide);
}

TEST_F(AdsScenario, ABannerThatLoadsWithItsSwitchOffStaysHidden) {
  Load(scenes::kStartUp);
  Seconds(0.8);
  MobAdsNetwork* m = MobAdsNetwork::instance.get();
  // No analytics connection: show requests are ignored.
  eng::GameObject::Destroy(eng::GameObject::Find("ByteBrewConnection"));
  Seconds(2);
  ASSERT_TRUE(m->bannerViewB1->IsLoaded());
  EXPECT_FALSE(m->bannerViewB1->IsShowing());
  // The stored status records what was asked for, separately from whether the view is visible, so
  // the two may differ.
  EXPECT_EQ(m->statusBannerB1, BannerStatus::Show) << "the wish is kept";
}

TEST_F(AdsScenario, TheLoadingScreenShowsTheCustomBannerAtSetUpAndHidesItAtHandOver) {
  Load(scenes::kStartUp);
  Seconds(7);
  MobAdsNetwork* m = MobAdsNetwork::instance.get();
  // Hiding the banner first makes the later check meaningful: if it is showing after two frames,
  // the loading screen turned it on.
  m->HideCustomBanner();
  ASSERT_FALSE(m->customBannerView->IsShowing());
  SceneFlow::LoadThroughLoading(scenes::kSelection);
  Frames(2);
  EXPECT_TRUE(m->customBannerView->IsShowing());
  Seconds(5.5);
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), scenes::kSelection);
  EXPECT_FALSE(m->customBannerView->IsShowing());
  // At hand-over only the custom banner goes away; the ordinary one has to be visible on the
  // destination scene.
  EXPECT_TRUE(m->bannerViewB1->IsShowing());
}

// ---- app-open ads --------------------------------------------------------------------------

struct AwayCase {
  const char* label;
  double seconds;
  bool shows;
};

class ReturnFromBackground : public AdsScenario, public ::testing::WithParamInterface<AwayCase> {};

// The threshold is inclusive: 29 s shows nothing, 30 s shows an ad. The readiness assertion comes
// first so that the short case cannot pass merely because no ad was loaded.
TEST_P(ReturnFromBackground, ShowsAnAppOpenAdOnlyAfterThirtySecondsAway) {
  Load(scenes::kStartUp);
  Seconds(8);
  ASSERT_TRUE(MobAdsNetwork::instance->IsAppOpenAdReady());
  Background(GetParam().seconds);
  EXPECT_EQ(Sdk("main", "show", "app-open").size(), GetParam().shows ? 1u : 0u);
  EXPECT_EQ(sdk::TestAdScreen::Current() != nullptr, GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Away, ReturnFromBackground,
                         ::testing::Values(AwayCase{"TwentyNineSeconds", 29, false},
                                           AwayCase{"ThirtySeconds", 30, true},
                                           AwayCase{"TwoMinutes", 120, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The resume is sent directly, with no pause before it, so there is no departure time to measure
// from. The eight seconds since launch must not be taken for an absence.
TEST_F(AdsScenario, TheFirstReturnAfterLaunchCountsAsNoTimeAway) {
  MobAdsNetwork* m = BareManager();
  Seconds(8);
  m->OnApplicationPause(false);
  EXPECT_TRUE(Sdk("main", "show", "app-open").empty());
}

// The 40 s spent on the interstitial exceed the 30 s threshold, so resumingFromAd is what must
// hold back the app-open ad. The flag serves for one return only: the following absence of 31 s
// shows an ad again.
TEST_F(AdsScenario, AReturnAfterAFullScreenAdShowsNoneAndClearsResumingFromAd) {
  Set("ads.closeSeconds", 1);
  Load(scenes::kStartUp);
  Seconds(8);
  MobAdsNetwork* m = MobAdsNetwork::instance.get();
  ASSERT_TRUE(m->interstitial1);
  m->resumingFromAd = true;  // as a show request sets it
  m->interstitial1->Show();
  Seconds(40);  // a long look at the advertisement: the app is in the background meanwhile
  TapNamed("TestAdClose");
  EXPECT_EQ(LogCount("Interstitial ad full screen content closed."), 1);
  EXPECT_TRUE(Sdk("main", "show", "app-open").empty());
  EXPECT_FALSE(m->resumingFromAd);
  Background(31);
  EXPECT_EQ(Sdk("main", "show", "app-open").size(), 1u) << "the next long absence shows one";
}

TEST_F(AdsScenario, FailedAppOpenLoadsRetryAfterGrowingDelaysCappedAtThirtyTwo) {
  Set("ads.fill", false);
  Load(scenes::kStartUp);
  // Each of the six expected delays is given one extra second for the load attempt, so 2, 4, 8,
  // 16, 32 and 32 become 3, 5, 9, 17, 33 and 33. With one second in front and two behind, that
  // makes 103 s.
  Seconds(1 + 3 + 5 + 9 + 17 + 33 + 33 + 2);
  std::vector<float> delays;
  for (auto& r : Calls("RetryAOA")) delays.push_back(r["seconds"].get<float>());
  // Fewer than six entries would make the range below run past the end of the vector.
  ASSERT_GE(delays.size(), 6u);
  EXPECT_EQ(std::vector<float>(delays.begin(), delays.begin() + 6),
            (std::vector<float>{2, 4, 8, 16, 32, 32}));
  // Each retry asks again exactly its delay after the failure.
  auto failed = Sdk("main", "load-failed", "app-open");
  auto loads = Sdk("main", "load", "app-open");
  ASSERT_GE(loads.size(), 6u);
  // Compares five pairs, failure i with load i + 1, because the first load has no failure before
  // it.
  for (size_t i = 0; i + 1 < 6; ++i)
    EXPECT_NEAR(T(loads[i + 1]) - T(failed[i]), delays[i], 2.0 / 60) << i;
  // A success resets the next failure's delay.
  Set("ads.fill", true);
  // Longer than the 32 s cap, so whichever retry is pending comes due and its load can finish.
  Seconds(34);
  ASSERT_TRUE(MobAdsNetwork::instance->appOpenAd);
  EXPECT_EQ(MobAdsNetwork::instance->_aoaRetry, 0);
}

TEST_F(AdsScenario, QuittingEndsAPendingAppOpenRetry) {
  Set("ads.fill", false);
  Load(scenes::kStartUp);
  Seconds(2.5);  // the first app-open load failed, a 2 s retry is pending
  ASSERT_EQ(Calls("RetryAOA").size(), 1u);
  // Taken before the quit; the five seconds after it outlast the 2 s retry, so a retry still alive
  // would raise this number.
  auto loads = Sdk("main", "load", "app-open").size();
  eng::World::Get().SendApplicationQuit();
  Seconds(5);
  EXPECT_EQ(Sdk("main", "load", "app-open").size(), loads);
}

TEST_F(AdsScenario, QuitReleasesEachLoadedAdOnceAndDestroyingAfterwardsNothingMore) {
  Load(scenes::kStartUp);
  Seconds(8);
  eng::World::Get().SendApplicationQuit();
  // The release order is fixed too and differs from the load order: the interstitial goes first,
  // then the banners.
  EXPECT_EQ(Formats(Sdk("main", "destroy")),
            (std::vector<std::string>{"interstitial", "banner-b1", "banner-custom", "rewarded",
                                      "rewarded-interstitial", "app-open"}));
  // Clearing the world destroys the manager after its quit handling. The count has to stay at six,
  // so the two release paths must not both act on the same ad.
  eng::World::Get().Clear();
  EXPECT_EQ(Sdk("main", "destroy").size(), 6u);
}

// The other release path: no quit is sent, so destroying the object alone must release the same
// number of ads.
TEST_F(AdsScenario, DestroyingTheManagerWithoutQuitReleasesItsAds) {
  Load(scenes::kStartUp);
  Seconds(8);
  eng::GameObject::Destroy(eng::GameObject::Find("MobAdsNetwork"));
  Frames(1);
  EXPECT_EQ(Sdk("main", "destroy").size(), 6u);
}

TEST_F(AdsScenario, TheFamiliesProfileTagsEveryRequestAndNeverLoadsAnAppOpenAd) {
  Set("families", true);
  Load(scenes::kStartUp);
  Seconds(8);
  auto loads = Sdk("main", "load");
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(loads.empty());
  for (auto& r : loads) {
    EXPECT_TRUE(r["childDirected"].get<bool>()) << r.dump();
    EXPECT_TRUE(r["underAge"].get<bool>());
    EXPECT_EQ(r["maxRating"], "G");
  }
  EXPECT_TRUE(Sdk("main", "load", "app-open").empty());
  // A minute away is beyond the 30 s threshold, so the return would qualify for an app-open ad
  // under the ordinary profile. Here it must neither show one nor start loading one.
  Background(60);
  EXPECT_TRUE(Sdk("main", "load", "app-open").empty());
  EXPECT_EQ(sdk::TestAdScreen::Current(), nullptr);
}

TEST_F(AdsScenario, RateUsOpensTheStorePageEvenWithAnEmptyPackageName) {
  MobAdsNetwork* m = BareManager();
  m->PackageName = "";
  m->RateUs();
  auto urls = Trace::OfKind("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "market://details?id=");
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// ---- the stand-alone app-open advertisement (developer scene) ----------------------------

AppOpenAdController* DeveloperScene() {
  // The scene is built within this call, so the search that follows can find the controller
  // without a driven frame. The result is null if the scene holds none.
  eng::SceneManager::LoadImmediately(scenes::kAdsDeveloper);
  return eng::World::Get().FindObjectOfType<AppOpenAdController>();
}

// Only two frames pass before the tap, too few for the load to finish. The request must end in a
// log line, not in an ad screen.
TEST_F(AdsScenario, StandAloneAppOpenShownBeforeItLoadedIsNotReady) {
  AppOpenAdController* c = DeveloperScene();
  ASSERT_NE(c, nullptr);
  Frames(2);
  Tap("ShowAppOpenAd");
  EXPECT_EQ(LogCount("App open ad is not ready yet."), 1);
  EXPECT_EQ(sdk::TestAdScreen::Current(), nullptr);
}

// The close button is tapped after 1.2 s, past the one second set for it. Closing is what starts
// the next load: the loading line is counted once before the show and twice after the close.
TEST_F(AdsScenario, StandAloneAppOpenLoadsAgainAfterItIsClosed) {
  Set("ads.closeSeconds", 1);
  AppOpenAdController* c = DeveloperScene();
  Seconds(2);
  ASSERT_TRUE(c->IsAdAvailable());
  EXPECT_EQ(LogCount("Loading the app open ad."), 1);
  Tap("ShowAppOpenAd");
  EXPECT_EQ(LogCount("Showing app open ad."), 1);
  ASSERT_NE(sdk::TestAdScreen::Current(), nullptr);
  Seconds(1.2);
  TapNamed("TestAdClose");
  EXPECT_EQ(LogCount("App open ad full screen content closed."), 1);
  EXPECT_EQ(LogCount("Loading the app open ad."), 2);
}

// The background time is 14401 s, one second over four hours. IsAdAvailable still answers true
// then, while the ad's own CanShowAd answers false, and ShowAppOpenAd follows the latter and logs
// that the ad is not ready.
TEST_F(AdsScenario, StandAloneAppOpenStaysAvailableWhenExpired) {
  AppOpenAdController* c = DeveloperScene();
  Seconds(2);
  ASSERT_TRUE(c->IsAdAvailable());
  Background(4 * 3600 + 1);
  EXPECT_TRUE(c->IsAdAvailable());
  EXPECT_FALSE(c->appOpenAd->CanShowAd());
  c->ShowAppOpenAd();
  EXPECT_EQ(LogCount("App open ad is not ready yet."), 1);
}

}  // namespace
}  // namespace adstest
