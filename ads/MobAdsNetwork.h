// The ad manager: the one component that owns every advertisement of the app. It lives on a
// kept-alive object of the start-up scene (a second copy destroys itself at set-up), gathers
// consent, initialises the main and the second ads network (retrying every 5 s of real time
// while offline), preloads every format once the main network reports it is ready, and 6 s of
// real time after its first initialisation call replaces the start-up scene with "MainMenu":
// the start-up scene has no other way out. It releases every loaded advertisement on quit and
// when destroyed. Each public operation writes a trace line {"kind":"ad","call":name}; the
// services' own requests and answers are kind "ads-sdk".
//
// The families profile (setting "families", read live) tags every request child-directed and
// under the age of consent with the maximum content rating G, loads and shows no app-open ad,
// and shows no full-screen ad in the first 60 s of a run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "sdk/ads/AdTypes.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}
namespace sdk {
class AppOpenAd;
class BannerView;
class ConsentController;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
}  // namespace sdk

enum class AdSizes { Banner = 0, SmartBanner = 1 };
enum class BannerStatus { Show = 0, Hide = 1 };

class MobAdsNetwork : public eng::Component {
 public:
  // The main network's published test ad units.
  static constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* kTestRewardedInterstitialUnit =
      "ca-app-pub-3940256099942544/5354046379";
  static constexpr const char* kTestAppOpenUnit = "ca-app-pub-3940256099942544/9257395921";
  // The pause time that stands for "never paused".
  static constexpr double kNeverPaused = std::numeric_limits<double>::lowest();

  // The surviving manager; set by the first manager, never cleared. Callers check it.
  static eng::Ref<MobAdsNetwork> instance;
  // Test-device identifiers; nothing passes them on.
  static std::vector<std::string> TestDeviceIds;

  // Identifiers and settings (editor-set).
  std::string Admob_BannerB1 = kTestBannerUnit;
  std::string Admob_BannerB2 = kTestBannerUnit;
  std::string Admob_CustomBanner = kTestBannerUnit;
  std::string Admob_Interstitial1 = kTestInterstitialUnit;
  std::string Admob_Rewarded = kTestRewardedUnit;
  std::string Admob_RewardedInterstitial = kTestRewardedInterstitialUnit;
  std::string AdmobAppOpen = kTestAppOpenUnit;
  bool DualBannerUsed = false;
  AdSizes bannerTypeB1 = AdSizes::Banner;
  AdSizes bannerTypeB2 = AdSizes::Banner;
  sdk::AdPosition bannerPositionB1 = sdk::AdPosition::Top;
  sdk::AdPosition bannerPositionB2 = sdk::AdPosition::Top;
  sdk::AdPosition customBannerPosition = sdk::AdPosition::Top;
  bool RewardedInterstitialUsed = false;
  bool AORequiredOnAppPause = true;
  float minPauseSecondsForAOA = 30;
  std::string VornelIDAndroid;
  std::string _gameId;
  bool TestMode = false;
  std::string InterstitialPlacementId = "Interstitial_Android";
  std::string RewardedPlacementId = "Rewarded_Android";
  bool showAdScreen = true;
  eng::Ref<eng::GameObject> adScreen;
  float adDelayTime = 4;
  std::string PackageName;
  // When empty, the ads are initialised without asking for consent.
  eng::Ref<sdk::ConsentController> _consentController;

  // Loaded advertisements, owned here; each is released before it is replaced.
  std::shared_ptr<sdk::InterstitialAd> interstitial1;
  std::shared_ptr<sdk::BannerView> bannerViewB1, bannerViewB2, customBannerView;
  std::shared_ptr<sdk::RewardedAd> rewardedAd;
  std::shared_ptr<sdk::RewardedInterstitialAd> rewardedInterstitialAd;
  std::shared_ptr<sdk::AppOpenAd> appOpenAd;

  // State.
  bool initialized = false;             // the main network reported completion
  bool initializedCalled = false;       // a delayed initialisation retry is pending
  bool sceneLoadFirstTimeOnly = false;  // the hand-over to "MainMenu" is scheduled
  bool _quitting = false;
  BannerStatus statusBannerB1 = BannerStatus::Show;
  BannerStatus statusBannerB2 = BannerStatus::Show;
  BannerStatus statusCustomBanner = BannerStatus::Show;
  std::string interstitialAdLocation, rewardedAdLocation;
  std::function<void()> successAction, failAction;
  bool isRewardedAdLoaded = false, isRewardedInterstitialAdLoaded = false;
  bool resumingFromAd = false;
  double _pauseStartedUtc = kNeverPaused;  // UTC seconds
  int _aoaRetry = 0;

  // Life cycle.
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Start-up.
  void InitializeConsentBasedAds();
  void InitializeGoogleMobileAdsConsent();
  void InitializeAds();
  eng::Routine InitializeWithTimeDelay();
  // The main network's completion callback; may run on a worker thread, so it only hands the
  // completion step to the main-thread dispatcher.
  void InitComplete(const sdk::InitializationStatus& initstatus);
  eng::Routine LoadMainMenu();
  eng::Routine LoadSceneWithoutAds();
  sdk::AdRequest CreateAdRequest();
  void OnInitializationComplete();
  void OnInitializationFailed(int error, const std::string& message);
  void SafeDestroyAllAds();
  void RateUs();

  // Banners.
  void RequestBannerB1();
  void RequestBannerB2();
  void RequestCustomBanner();
  void BannerAdLoaded();
  void BannerAdLoaded2();
  void CustomBannerAdLoaded();
  void ShowBanner();
  void HideBanner();
  void RemoveBanner();
  void ShowBannerB2();
  void HideBannerB2();
  void RemoveBannerB2();
  void ShowCustomBanner();
  void HideCustomBanner();

  // Full-screen advertisements.
  void RequestInterstitial1();
  void CreateAndLoadRewardedAd();
  void CreateAndLoadRewardedInterstitialAd();
  void ShowInterstitial();
  void ShowInterstitial(const std::string& adLocation);
  eng::Routine ShowInterstitialAdAfterAdScreen1();
  eng::Routine ShowInterstitialAdAfterAdScreen();
  eng::Routine ShowVornelInterstitialAdAfterAdScreen();
  void ShowRewardedAd();
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail,
                      const std::string& adLocation);
  void ShowRewardedInterstitialAd();
  void ShowRewardedInterstitialAd(std::function<void()> Success, std::function<void()> Fail,
                                  const std::string& adLocation);
  void ShowVornelInterstitial();
  void ShowVornelRewarded();
  void LoadVornelInterstitial();
  void LoadVornelRewarded();
  void OnVornelAdsAdLoaded(const std::string& placementId);
  void OnVornelAdsFailedToLoad(const std::string& placementId, int error,
                               const std::string& message);
  void OnVornelAdsShowFailure(const std::string& placementId, int error,
                              const std::string& message);
  void OnVornelAdsShowStart(const std::string& placementId);
  void OnVornelAdsShowClick(const std::string& placementId);
  void OnVornelAdsShowComplete(const std::string& placementId, int showCompletionState);

  // App-open advertisement.
  void LoadAppOpenAd();
  eng::Routine RetryAOA(float seconds);
  bool IsAppOpenAdReady() const;
  void ShowAppOpenAd();
  eng::Routine WaitAndShowAppOpenAd();

  // The families profile is on (setting "families").
  static bool FamiliesProfile();

  // Back to a run without a manager (tests; the manager's class-wide state).
  static void ResetStatics();

  const eng::OpTable* Ops() const override;

 private:
  class Listener;
  void CompletionStep();
  void ApplyRequestConfiguration();
  void HideAdScreen();
  void ShowAdScreen();
  static bool FamiliesHoldsFullScreen();
  bool duplicate_ = false;
  eng::Ref<MobAdsNetwork> self_;  // read by InitComplete off the main thread
  std::shared_ptr<Listener> listener_;
};
