/*
 * Owns the advertisements of two networks and decides when each is loaded, shown, hidden and
 * released. Start gathers consent, then InitializeAds starts both networks and schedules the move
 * to the main menu; CompletionStep later requests the first advertisement of each format. Show
 * requests pass the remote switches and the families rule, use a ready advertisement or fall back,
 * and closing one loads the next. The fields resumingFromAd, the stored locations and the success
 * and failure callbacks link a show request to the events that arrive after it.
 */
#include "ads/MobAdsNetwork.h"

#include "analytics/ByteBrewAnalytics.h"
#include "analytics/ByteBrewConnection.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/ConsentController.h"
#include "sdk/ads/ConsentInformation.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/MobileAdsEventExecutor.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/RewardedInterstitialAd.h"
#include "sdk/ads/Vornel.h"

#include <algorithm>
#include <cmath>
#include <exception>

eng::Ref<MobAdsNetwork> MobAdsNetwork::instance;
[[maybe_unused]] static const bool kMobAdsNetworkInstanceKept =
    eng::RunState::Keep(MobAdsNetwork::instance, "MobAdsNetwork::instance");
std::vector<std::string> MobAdsNetwork::TestDeviceIds{"SIMULATOR", ""};

namespace {

void TraceCall(const char* name) { eng::Trace::Emit("ad", {{"call", name}}); }
void TraceCall(const char* name, nlohmann::ordered_json fields) {
  // The ordered JSON keeps insertion order, so "call" comes first in the record and the extra
  // fields follow as given.
  nlohmann::ordered_json rec;
  rec["call"] = name;
  for (auto& [k, v] : fields.items()) rec[k] = v;
  eng::Trace::Emit("ad", std::move(rec));
}

bool Reachable() {
  // Any kind of connection counts; this does not prove that an ad server can be reached.
  return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}

// "{0} {1}" of the paid lines: the value as a whole number and the currency code.
std::string Paid(const char* what, const sdk::AdValue& v) {
  return std::string(what) + " paid " + std::to_string(v.Value) + " " + v.CurrencyCode + ".";
}

// Measured in real time from program start and compared with a strict less-than, so a request at
// 59.9 s is held and one at 60 s goes through.
constexpr double kFamiliesQuietSeconds = 60;

}  // namespace

// The manager as the second network's listener: forwards to the manager while it exists.
class MobAdsNetwork::Listener : public sdk::IVornelInitializationListener,
                                public sdk::IVornelLoadListener,
                                public sdk::IVornelShowListener {
 public:
  // The network may keep the listener longer than the manager lives, so the listener holds a
  // reference that each callback resolves before forwarding. Error and state enums are passed on
  // as plain integers.
  explicit Listener(MobAdsNetwork* m) : m_(m) {}
  void OnInitializationComplete() override {
    if (auto* m = m_.get()) m->OnInitializationComplete();
  }
  void OnInitializationFailed(sdk::VornelInitializationError e, const std::string& msg) override {
    if (auto* m = m_.get()) m->OnInitializationFailed(static_cast<int>(e), msg);
  }
  void OnVornelAdsAdLoaded(const std::string& p) override {
    if (auto* m = m_.get()) m->OnVornelAdsAdLoaded(p);
  }
  void OnVornelAdsFailedToLoad(const std::string& p, sdk::VornelLoadError e,
                               const std::string& msg) override {
    if (auto* m = m_.get()) m->OnVornelAdsFailedToLoad(p, static_cast<int>(e), msg);
  }
  void OnVornelAdsShowFailure(const std::string& p, sdk::VornelShowError e,
                              const std::string& msg) override {
    if (auto* m = m_.get()) m->OnVornelAdsShowFailure(p, static_cast<int>(e), msg);
  }
  void OnVornelAdsShowStart(const std::string& p) override {
    if (auto* m = m_.get()) m->OnVornelAdsShowStart(p);
  }
  void OnVornelAdsShowClick(const std::string& p) override {
    if (auto* m = m_.get()) m->OnVornelAdsShowClick(p);
  }
  void OnVornelAdsShowComplete(const std::string& p, sdk::VornelShowCompletionState s) override {
    if (auto* m = m_.get()) m->OnVornelAdsShowComplete(p, static_cast<int>(s));
  }

 private:
  eng::Ref<MobAdsNetwork> m_;
};

// ---- life cycle ----------------------------------------------------------------------------

void MobAdsNetwork::Awake() {
  // Only a root object is marked to survive scene loads; a manager with a parent depends on that
  // parent's lifetime.
  if (!transform()->parent()) eng::GameObject::DontDestroyOnLoad(gameObject());
  if (instance && instance.get() != this) {
    // The start-up scene entered again: the first manager stays the only one.
    duplicate_ = true;
    TraceCall("duplicate-destroyed");
    eng::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  // InitComplete runs off the main thread and copies this ready-made reference instead of building
  // one from the object there.
  self_ = this;
  // The cover screen belongs to the manager and goes wherever it goes.
  if (eng::GameObject* cover = adScreen.get())
    if (!cover->transform()->parent()) eng::GameObject::DontDestroyOnLoad(cover);
  // Must exist before Start, because InitializeAds hands it to the second network, whose answers
  // arrive through it.
  listener_ = std::make_shared<Listener>(this);
}

void MobAdsNetwork::Start() {
  // Destruction of a duplicate may come after its Start, so each life-cycle method tests the flag
  // and leaves the first manager's work alone.
  if (duplicate_) return;
  InitializeConsentBasedAds();
}

void MobAdsNetwork::OnApplicationQuit() {
  if (duplicate_) return;
  // Set before the release so that OnDestroy does not repeat it, and so that LoadAppOpenAd and a
  // waiting RetryAOA start nothing new during shutdown.
  _quitting = true;
  SafeDestroyAllAds();
}

void MobAdsNetwork::OnDestroy() {
  if (duplicate_) return;
  if (!_quitting) SafeDestroyAllAds();
}

void MobAdsNetwork::ResetStatics() { instance = {}; }

bool MobAdsNetwork::FamiliesProfile() { return eng::Settings::GetBool("families", false); }

void MobAdsNetwork::ApplyRequestConfiguration() {
  sdk::RequestConfiguration c;
  // With the families profile off, the default configuration is sent unchanged.
  if (FamiliesProfile()) {
    c.tagForChildDirectedTreatment = true;
    c.tagForUnderAgeOfConsent = true;
    c.maxAdContentRating = "G";
  }
  sdk::MobileAds::SetRequestConfiguration(c);
  // The consent request must carry the same under-age tag as the ad requests, so the controller
  // gets its copy whenever the configuration is applied.
  if (sdk::ConsentController* cc = _consentController.get())
    cc->tagForUnderAgeOfConsent = c.tagForUnderAgeOfConsent;
}

// ---- start-up ------------------------------------------------------------------------------

void MobAdsNetwork::InitializeConsentBasedAds() {
  TraceCall("InitializeConsentBasedAds");
  if (_consentController) {
    // A returning player who has answered before goes on at once.
    auto status = sdk::ConsentInformation::ConsentStatus();
    if (status == sdk::ConsentStatus::Obtained || status == sdk::ConsentStatus::NotRequired)
      InitializeAds();
    InitializeGoogleMobileAdsConsent();
  } else {
    InitializeAds();
  }
}

void MobAdsNetwork::InitializeGoogleMobileAdsConsent() {
  TraceCall("InitializeGoogleMobileAdsConsent");
  sdk::ConsentController* controller = _consentController.get();
  if (!controller) return;
  // Comes before GatherConsent so that the controller already holds the current under-age tag when
  // it asks.
  ApplyRequestConfiguration();
  eng::Ref<MobAdsNetwork> self(this);
  // Shared by all copies of the callback, so a second call sees that the first has already been
  // handled.
  auto answered = std::make_shared<bool>(false);
  controller->GatherConsent([self, answered](std::optional<std::string> error) {
    MobAdsNetwork* m = self.get();
    if (!m || *answered) return;  // the result step runs once
    *answered = true;
    if (error) {
      eng::Debug::LogError("Failed to gather consent with error: " + *error);
      eng::PlayerPrefs::SetInt("Consent", 0);
      // Ads stay off on this path, but the player must still leave the start-up scene, which this
      // routine takes care of.
      m->StartCoroutine(m->LoadSceneWithoutAds());
      return;
    }
    auto status = sdk::ConsentInformation::ConsentStatus();
    bool allowed =
        status == sdk::ConsentStatus::Obtained || status == sdk::ConsentStatus::NotRequired;
    eng::Debug::Log(std::string("Consent Updated. Can request ads: ") +
                    (allowed ? "True" : "False"));
    if (allowed)
      m->InitializeAds();
    else
      m->StartCoroutine(m->LoadSceneWithoutAds());
  });
}

// Starts both networks when online, or schedules another try when offline. The field initialized
// turns true only in CompletionStep, not when Initialize is called. The menu is scheduled in
// either case, so a missing network does not hold the player on the start-up scene.
void MobAdsNetwork::InitializeAds() {
  TraceCall("InitializeAds", {{"initialized", initialized}});
  if (!initialized) {
    if (Reachable()) {
      // The child and content tags must be in place before the service starts and before any
      // advertisement is requested.
      ApplyRequestConfiguration();
      // The handlers attached to the advertisements touch game objects and start coroutines, which
      // belong on the main thread.
      sdk::MobileAds::SetRaiseAdEventsOnMainThread(true);
      eng::Ref<MobAdsNetwork> self(this);
      sdk::MobileAds::Initialize([self](const sdk::InitializationStatus& status) {
        // Off the main thread: only the hand-over to the dispatcher happens here.
        if (MobAdsNetwork* m = self.get()) m->InitComplete(status);
      });
      _gameId = VornelIDAndroid;
      // A repeated InitializeAds call skips a network that is already running. Its first loads
      // start from OnInitializationComplete.
      if (!sdk::Vornel::isInitialized() && sdk::Vornel::isSupported())
        sdk::Vornel::Initialize(_gameId, TestMode, listener_);
    } else {
      StartCoroutine(InitializeWithTimeDelay());
    }
  }
  // The first call schedules the menu and sets the flag, so retries and later consent answers do
  // not load it again.
  if (!sceneLoadFirstTimeOnly) {
    sceneLoadFirstTimeOnly = true;
    StartCoroutine(LoadMainMenu());
  }
}

// Keeps one offline retry pending at a time. If calls come at 0 s and 1 s, the first waits until 5
// s and the second ends without trying. Still offline at 5 s, InitializeAds starts a new wait that
// ends at 10 s.
eng::Routine MobAdsNetwork::InitializeWithTimeDelay() {
  if (!initializedCalled) {
    initializedCalled = true;
    co_await eng::WaitForSecondsRealtime{5};
    // Cleared before InitializeAds, which may start this routine again; with the flag still set,
    // the new routine would end and the retries would stop.
    initializedCalled = false;
    InitializeAds();
  } else {
    co_await eng::WaitForSecondsRealtime{0};
  }
}

void MobAdsNetwork::InitComplete(const sdk::InitializationStatus&) {
  eng::Ref<MobAdsNetwork> self = self_;
  // Game objects and coroutines are not touched on the calling thread; the dispatcher runs the
  // rest in a main-thread update.
  sdk::MobileAdsEventExecutor::ExecuteInUpdate([self] {
    if (MobAdsNetwork* m = self.get()) m->CompletionStep();
  });
}

// Marks the service as ready and fills each slot once. Banners are loaded here too, but whether
// one appears depends on its wish and switch when the load finishes. The second banner is
// requested only when DualBannerUsed is set.
void MobAdsNetwork::CompletionStep() {
  TraceCall("InitComplete");
  initialized = true;
  RequestBannerB1();
  if (DualBannerUsed) RequestBannerB2();
  RequestCustomBanner();
  RequestInterstitial1();
  CreateAndLoadRewardedAd();
  CreateAndLoadRewardedInterstitialAd();
  LoadAppOpenAd();
}

eng::Routine MobAdsNetwork::LoadMainMenu() {
  // A fixed real-time wait, independent of whether any advertisement has loaded by then.
  co_await eng::WaitForSecondsRealtime{6};
  eng::Trace::Emit("startup", {{"state", "handover"}, {"scene", "MainMenu"}});
  eng::SceneManager::LoadScene("MainMenu");
}

eng::Routine MobAdsNetwork::LoadSceneWithoutAds() {
  co_await eng::WaitForSecondsRealtime{1.5f};
  // A player without stored consent whose consent failed or does not allow ads has nothing
  // else that leaves the start-up scene: go to the main menu now, once.
  if (!sceneLoadFirstTimeOnly) {
    sceneLoadFirstTimeOnly = true;
    eng::Trace::Emit("startup", {{"state", "handover"}, {"scene", "MainMenu"}, {"ads", false}});
    eng::SceneManager::LoadScene("MainMenu");
  }
}

sdk::AdRequest MobAdsNetwork::CreateAdRequest() {
  // The tags follow the families setting as it is now.
  ApplyRequestConfiguration();
  // The request itself carries no tags; they travel in the global configuration applied just
  // above, so every load should obtain its request here.
  return sdk::AdRequest{};
}

void MobAdsNetwork::OnInitializationComplete() {
  LoadVornelInterstitial();
  LoadVornelRewarded();
  eng::Debug::Log("VornelAds OnInitializationComplete");
}

void MobAdsNetwork::OnInitializationFailed(int, const std::string&) {
  eng::Debug::Log("VornelAds OnInitializationFailed");
}

void MobAdsNetwork::SafeDestroyAllAds() {
  TraceCall("SafeDestroyAllAds");
  // The generic lambda accepts the different advertisement types. Empty fields are skipped, so a
  // second call finds nothing to do, and the field is cleared even if Destroy throws.
  auto release = [](auto& field) {
    if (!field) return;
    try {
      field->Destroy();
    } catch (...) {
      // A failed release must not keep the others.
    }
    field.reset();
  };
  release(interstitial1);
  release(bannerViewB1);
  release(bannerViewB2);
  release(customBannerView);
  release(rewardedAd);
  release(rewardedInterstitialAd);
  release(appOpenAd);
}

void MobAdsNetwork::RateUs() {
  TraceCall("RateUs");
  eng::Application::OpenURL("market://details?id=" + PackageName);
}

// ---- banners -------------------------------------------------------------------------------

namespace {
sdk::AdSize SizeOf(AdSizes s) {
  // Every value other than Banner becomes a smart banner.
  return s == AdSizes::Banner ? sdk::AdSize::Banner() : sdk::AdSize::SmartBanner();
}
}  // namespace

// Replaces the first banner with a new view and loads it. The path continues in BannerAdLoaded,
// which shows or hides the view according to the wish stored in statusBannerB1.
void MobAdsNetwork::RequestBannerB1() {
  TraceCall("RequestBannerB1");
  if (bannerViewB1) bannerViewB1->Destroy();
  bannerViewB1.reset();
  bannerViewB1 =
      sdk::BannerView::Create(Admob_BannerB1, SizeOf(bannerTypeB1), bannerPositionB1, "banner-b1");
  eng::Ref<MobAdsNetwork> self(this);
  // Attached before LoadAd so that a load that finishes quickly still finds its handler.
  bannerViewB1->OnBannerAdLoaded = [self] {
    if (MobAdsNetwork* m = self.get()) m->BannerAdLoaded();
  };
  bannerViewB1->LoadAd(CreateAdRequest());
}

// Same sequence as RequestBannerB1, with a separate view, wish and remote switch, so the two
// banners can be shown and hidden independently.
void MobAdsNetwork::RequestBannerB2() {
  TraceCall("RequestBannerB2");
  if (bannerViewB2) bannerViewB2->Destroy();
  bannerViewB2.reset();
  bannerViewB2 =
      sdk::BannerView::Create(Admob_BannerB2, SizeOf(bannerTypeB2), bannerPositionB2, "banner-b2");
  eng::Ref<MobAdsNetwork> self(this);
  bannerViewB2->OnBannerAdLoaded = [self] {
    if (MobAdsNetwork* m = self.get()) m->BannerAdLoaded2();
  };
  bannerViewB2->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::RequestCustomBanner() {
  TraceCall("RequestCustomBanner");
  // The old view is destroyed before its reference is dropped, since dropping the reference alone
  // need not take the native banner off the screen.
  if (customBannerView) customBannerView->Destroy();
  customBannerView.reset();
  customBannerView = sdk::BannerView::Create(Admob_CustomBanner, sdk::AdSize::MediumRectangle(),
                                             customBannerPosition, "banner-custom");
  eng::Ref<MobAdsNetwork> self(this);
  customBannerView->OnBannerAdLoaded = [self] {
    if (MobAdsNetwork* m = self.get()) m->CustomBannerAdLoaded();
  };
  customBannerView->LoadAd(CreateAdRequest());
}

namespace {
// The loaded step of one banner. A view that loads while its wish is Show but its switch is
// off (or the analytics connection is missing) is kept hidden: the player never sees a banner
// that the remote switches turned off.
void ApplyLoadedWish(BannerStatus& status, const std::shared_ptr<sdk::BannerView>& view,
                     bool allowed, const std::function<void()>& show) {
  // For a wish of Show with the switch on, show() calls the banner's own Show method. The view
  // already exists by then, so that method shows it and does not start another request.
  if (status != BannerStatus::Hide) {
    if (allowed) {
      show();
    } else if (view) {
      view->Hide();
    }
  } else {
    status = BannerStatus::Hide;
    if (view) view->Hide();
  }
}
bool SwitchOn(bool (ByteBrewConnection::*get)() const) {
  // A missing connection counts as switched off, so no banner is shown before the remote switches
  // are available.
  ByteBrewConnection* c = ByteBrewConnection::instance.get();
  return c && (c->*get)();
}
}  // namespace

void MobAdsNetwork::BannerAdLoaded() {
  TraceCall("BannerAdLoaded");
  ApplyLoadedWish(statusBannerB1, bannerViewB1, SwitchOn(&ByteBrewConnection::ReturnBannerState),
                  [this] { ShowBanner(); });
}

void MobAdsNetwork::BannerAdLoaded2() {
  TraceCall("BannerAdLoaded2");
  ApplyLoadedWish(statusBannerB2, bannerViewB2, SwitchOn(&ByteBrewConnection::ReturnBannerB2State),
                  [this] { ShowBannerB2(); });
}

void MobAdsNetwork::CustomBannerAdLoaded() {
  TraceCall("CustomBannerAdLoaded");
  ApplyLoadedWish(statusCustomBanner, customBannerView,
                  SwitchOn(&ByteBrewConnection::ReturnCustomBannerState),
                  [this] { ShowCustomBanner(); });
}

void MobAdsNetwork::ShowBanner() {
  TraceCall("ShowBanner");
  // When the switch is off the method returns before recording the wish, so a refused request does
  // not make a later load appear.
  if (!SwitchOn(&ByteBrewConnection::ReturnBannerState)) return;
  // Recorded before the view is tested: if a new view has to be requested, BannerAdLoaded finds
  // this wish and shows the banner once it has loaded.
  statusBannerB1 = BannerStatus::Show;
  if (bannerViewB1)
    bannerViewB1->Show();
  else
    RequestBannerB1();
}

void MobAdsNetwork::HideBanner() {
  TraceCall("HideBanner");
  // Stored even when no view exists or its load is still running, so a banner that arrives later
  // stays hidden.
  statusBannerB1 = BannerStatus::Hide;
  if (bannerViewB1) bannerViewB1->Hide();
}

// Releases the view but leaves the wish as it was. Use HideBanner to keep the view for a quick
// return; after a removal, ShowBanner has to request a new one.
void MobAdsNetwork::RemoveBanner() {
  TraceCall("RemoveBanner");
  if (!bannerViewB1) return;
  try {
    bannerViewB1->Destroy();
  } catch (const std::exception& e) {
    eng::Debug::Log(e.what());
  }
  // Placed after the try block so that the reference is dropped even when Destroy throws a
  // standard exception; the next ShowBanner then makes a new view.
  bannerViewB1.reset();
}

void MobAdsNetwork::ShowBannerB2() {
  TraceCall("ShowBannerB2");
  // The second banner has its own remote switch, so it can be off while the first one is on.
  if (!SwitchOn(&ByteBrewConnection::ReturnBannerB2State)) return;
  statusBannerB2 = BannerStatus::Show;
  if (bannerViewB2)
    bannerViewB2->Show();
  else
    RequestBannerB2();
}

void MobAdsNetwork::HideBannerB2() {
  TraceCall("HideBannerB2");
  statusBannerB2 = BannerStatus::Hide;
  if (bannerViewB2) bannerViewB2->Hide();
}

// As with RemoveBanner, the wish survives the removal and a later ShowBannerB2 requests a new
// view.
void MobAdsNetwork::RemoveBannerB2() {
  TraceCall("RemoveBannerB2");
  if (!bannerViewB2) return;
  try {
    bannerViewB2->Destroy();
  } catch (const std::exception& e) {
    eng::Debug::Log(e.what());
  }
  bannerViewB2.reset();
}

void MobAdsNetwork::ShowCustomBanner() {
  TraceCall("ShowCustomBanner");
  // Follows the same rule as the other banners: a refused request leaves the stored wish
  // unchanged.
  if (!SwitchOn(&ByteBrewConnection::ReturnCustomBannerState)) return;
  statusCustomBanner = BannerStatus::Show;
  if (customBannerView)
    customBannerView->Show();
  else
    RequestCustomBanner();
}

void MobAdsNetwork::HideCustomBanner() {
  TraceCall("HideCustomBanner");
  statusCustomBanner = BannerStatus::Hide;
  if (customBannerView) customBannerView->Hide();
}

// ---- full-screen advertisements: loads and callbacks ------------------------------------

void MobAdsNetwork::HideAdScreen() {
  if (eng::GameObject* s = adScreen.get())
    if (s->activeSelf()) s->SetActive(false);
}

// Drops the current interstitial and loads another. Until the load succeeds interstitial1 is
// empty, so show requests take their fallback in the meantime.
void MobAdsNetwork::RequestInterstitial1() {
  TraceCall("RequestInterstitial1");
  if (interstitial1) interstitial1->Destroy();
  interstitial1.reset();
  eng::Ref<MobAdsNetwork> self(this);
  sdk::InterstitialAd::Load(
      Admob_Interstitial1, CreateAdRequest(),
      [self](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::LoadAdError> error) {
        MobAdsNetwork* m = self.get();
        if (!m) {
          if (ad) ad->Destroy();  // nobody owns it any more
          return;
        }
        if (error || !ad) {
          eng::Debug::Log("interstitial ad1 failed to load an ad with error : " +
                          (error ? error->ToString() : std::string("none")));
          // The load may have been started by a show request that put the cover up, so a failure
          // has to take it down.
          m->HideAdScreen();
          return;
        }
        eng::Debug::Log("Interstitial ad1 loaded with response : ");
        m->interstitial1 = ad;
        ad->OnAdPaid = [](const sdk::AdValue& v) { eng::Debug::Log(Paid("Interstitial ad", v)); };
        ad->OnAdImpressionRecorded = [] {
          eng::Debug::Log("Interstitial ad recorded an impression.");
        };
        ad->OnAdClicked = [] { eng::Debug::Log("Interstitial ad was clicked."); };
        ad->OnAdFullScreenContentOpened = [self] {
          eng::Debug::Log("Interstitial ad full screen content opened.");
          if (MobAdsNetwork* n = self.get()) {
            // Tells OnApplicationPause that the coming return is from an advertisement, so no
            // app-open advertisement follows it. The cover can go because the advertisement now
            // fills the screen.
            n->resumingFromAd = true;
            n->HideAdScreen();
          }
        };
        ad->OnAdFullScreenContentClosed = [self] {
          eng::Debug::Log("Interstitial ad full screen content closed.");
          MobAdsNetwork* n = self.get();
          if (!n) return;
          // An interstitial can be shown once, so closing it starts the next load. The location
          // reported below is the one stored by the last ShowInterstitial call that named one.
          n->RequestInterstitial1();
          if (ByteBrewAnalytics* a = ByteBrewAnalytics::instance.get())
            a->AdmobIntersititalShown(n->interstitialAdLocation);
          n->HideAdScreen();
        };
        ad->OnAdFullScreenContentFailed = [self](const sdk::AdError& e) {
          eng::Debug::LogError("Interstitial ad failed to open full screen content with error : " +
                               e.ToString());
          if (MobAdsNetwork* n = self.get()) n->HideAdScreen();
        };
      });
}

// Loads the next rewarded advertisement. The field isRewardedAdLoaded keeps the previous result
// while a load is running, which is why the show methods also test the pointer and CanShowAd.
void MobAdsNetwork::CreateAndLoadRewardedAd() {
  TraceCall("CreateAndLoadRewardedAd");
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
  eng::Ref<MobAdsNetwork> self(this);
  sdk::RewardedAd::Load(
      Admob_Rewarded, CreateAdRequest(),
      [self](std::shared_ptr<sdk::RewardedAd> ad, std::optional<sdk::LoadAdError> error) {
        MobAdsNetwork* m = self.get();
        if (!m) {
          // The manager is gone, so no field will hold this advertisement and it is released here.
          if (ad) ad->Destroy();
          return;
        }
        if (error || !ad) {
          eng::Debug::Log("Rewarded ad failed to load an ad with error : " +
                          (error ? error->ToString() : std::string("none")));
          m->isRewardedAdLoaded = false;
          return;
        }
        eng::Debug::Log("Rewarded ad loaded with response : ");
        m->rewardedAd = ad;
        m->isRewardedAdLoaded = true;
        ad->OnAdPaid = [](const sdk::AdValue& v) { eng::Debug::Log(Paid("Rewarded ad", v)); };
        ad->OnAdImpressionRecorded = [] { eng::Debug::Log("Rewarded ad recorded an impression."); };
        ad->OnAdClicked = [] { eng::Debug::Log("Rewarded ad was clicked."); };
        ad->OnAdFullScreenContentOpened = [self] {
          eng::Debug::Log("Rewarded ad full screen content opened.");
          if (MobAdsNetwork* n = self.get()) n->resumingFromAd = true;
        };
        ad->OnAdFullScreenContentClosed = [self] {
          MobAdsNetwork* n = self.get();
          // The next load starts at once so that a following offer has a chance of finding an
          // advertisement ready.
          if (n) n->CreateAndLoadRewardedAd();
          eng::Debug::Log("Rewarded ad full screen content closed.");
          if (!n) return;
          if (ByteBrewAnalytics* a = ByteBrewAnalytics::instance.get())
            a->AdmobRewardedShown(n->rewardedAdLocation);
        };
        ad->OnAdFullScreenContentFailed = [](const sdk::AdError& e) {
          eng::Debug::LogError("Rewarded ad failed to open full screen content with error : " +
                               e.ToString());
        };
      });
}

// Mirrors CreateAndLoadRewardedAd for the rewarded interstitial, with its own slot and loaded
// flag. Both formats share rewardedAdLocation and the success and failure callbacks.
void MobAdsNetwork::CreateAndLoadRewardedInterstitialAd() {
  TraceCall("CreateAndLoadRewardedInterstitialAd");
  if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
  rewardedInterstitialAd.reset();
  eng::Ref<MobAdsNetwork> self(this);
  sdk::RewardedInterstitialAd::Load(
      Admob_RewardedInterstitial, CreateAdRequest(),
      [self](std::shared_ptr<sdk::RewardedInterstitialAd> ad,
             std::optional<sdk::LoadAdError> error) {
        MobAdsNetwork* m = self.get();
        if (!m) {
          if (ad) ad->Destroy();
          return;
        }
        if (error || !ad) {
          eng::Debug::Log("rewarded interstitial ad failed to load an ad with error : " +
                          (error ? error->ToString() : std::string("none")));
          m->isRewardedInterstitialAdLoaded = false;
          return;
        }
        eng::Debug::Log("Rewarded interstitial ad loaded with response : " +
                        ad->GetResponseInfo().ToString());
        m->rewardedInterstitialAd = ad;
        m->isRewardedInterstitialAdLoaded = true;
        ad->OnAdPaid = [](const sdk::AdValue& v) {
          eng::Debug::Log(Paid("Rewarded interstitial ad", v));
        };
        ad->OnAdImpressionRecorded = [] {
          eng::Debug::Log("Rewarded interstitial ad recorded an impression.");
        };
        ad->OnAdClicked = [] { eng::Debug::Log("Rewarded interstitial ad was clicked."); };
        ad->OnAdFullScreenContentOpened = [self] {
          eng::Debug::Log("Rewarded interstitial ad full screen content opened.");
          if (MobAdsNetwork* n = self.get()) n->resumingFromAd = true;
        };
        ad->OnAdFullScreenContentClosed = [self] {
          MobAdsNetwork* n = self.get();
          if (n) n->CreateAndLoadRewardedInterstitialAd();
          eng::Debug::Log("Rewarded interstitial ad full screen content closed.");
          if (!n) return;
          if (ByteBrewAnalytics* a = ByteBrewAnalytics::instance.get())
            a->AdmobRewardedShown(n->rewardedAdLocation);
        };
        ad->OnAdFullScreenContentFailed = [](const sdk::AdError& e) {
          eng::Debug::LogError(
              "Rewarded interstitial ad failed to open full screen content with error : " +
              e.ToString());
        };
      });
}

void MobAdsNetwork::LoadVornelInterstitial() {
  TraceCall("LoadVornelInterstitial");
  // The manager holds no object for this network's advertisements; the placement id identifies
  // them, and the outcome comes back through listener_.
  sdk::Vornel::Load(InterstitialPlacementId, listener_);
}

void MobAdsNetwork::LoadVornelRewarded() {
  TraceCall("LoadVornelRewarded");
  sdk::Vornel::Load(RewardedPlacementId, listener_);
}

void MobAdsNetwork::OnVornelAdsAdLoaded(const std::string&) {
  eng::Debug::Log("VornelAds OnVornelAdsAdLoaded");
}

void MobAdsNetwork::OnVornelAdsFailedToLoad(const std::string&, int, const std::string&) {
  eng::Debug::Log("VornelAds OnVornelAdsFailedToLoad");
  // Load failures of both placements arrive here, and hiding the cover does no harm when none is
  // up.
  HideAdScreen();
}

void MobAdsNetwork::OnVornelAdsShowFailure(const std::string&, int, const std::string&) {
  eng::Debug::Log("VornelAds OnVornelAdsShowFailure");
  HideAdScreen();
}

void MobAdsNetwork::OnVornelAdsShowStart(const std::string&) {
  resumingFromAd = true;
  eng::Debug::Log("VornelAds OnVornelAdsShowStart");
}

void MobAdsNetwork::OnVornelAdsShowClick(const std::string&) {
  eng::Debug::Log("VornelAds OnVornelAdsShowClick");
}

void MobAdsNetwork::OnVornelAdsShowComplete(const std::string& placementId, int) {
  // Set again at completion so that a return to the game after this point is still treated as
  // coming from an advertisement.
  resumingFromAd = true;
  // One callback serves both placements, so the id selects which one to reload and which location
  // to report. An unknown id only hides the cover.
  if (placementId == InterstitialPlacementId) {
    LoadVornelInterstitial();
    if (ByteBrewAnalytics* a = ByteBrewAnalytics::instance.get())
      a->VornelIntersititalShown(interstitialAdLocation);
  } else if (placementId == RewardedPlacementId) {
    if (successAction) successAction();
    // The placement is used up after a show and must be loaded again for the next request.
    LoadVornelRewarded();
    if (ByteBrewAnalytics* a = ByteBrewAnalytics::instance.get())
      a->VornelRewardedShown(rewardedAdLocation);
  }
  eng::Debug::Log("VornelAds OnVornelAdsShowComplete");
  HideAdScreen();
}

// ---- full-screen advertisements: show requests --------------------------------------------

bool MobAdsNetwork::FamiliesHoldsFullScreen() {
  return FamiliesProfile() && eng::Time::realtimeSinceStartup() < kFamiliesQuietSeconds;
}

namespace {
bool InterstitialsAllowed() {
  // As with the banners, a missing connection means that interstitials are off.
  ByteBrewConnection* c = ByteBrewConnection::instance.get();
  return c && c->InterstitialHandler;
}
}  // namespace

void MobAdsNetwork::ShowAdScreen() {
  // The cover is left out when offline, where no advertisement is likely to come and replace it.
  if (Reachable() && showAdScreen)
    if (eng::GameObject* s = adScreen.get()) s->SetActive(true);
}

void MobAdsNetwork::ShowInterstitial(const std::string& adLocation) {
  TraceCall("ShowInterstitial", {{"adLocation", adLocation}});
  // Stored before the checks because the close and completion handlers, which run much later, read
  // it for their analytics report.
  interstitialAdLocation = adLocation;
  if (!InterstitialsAllowed()) return;
  if (FamiliesHoldsFullScreen()) return;  // no full-screen ad in a child's first minute
  ShowAdScreen();
  StartCoroutine(ShowInterstitialAdAfterAdScreen1());
}

// Tries the first network, then the second, and otherwise loads for next time. With interstitial1
// ready, the routine shows it and ends. With it missing and the second network running, that
// network's interstitial is shown while the first one is requested again. With neither, both are
// requested and the cover comes down.
eng::Routine MobAdsNetwork::ShowInterstitialAdAfterAdScreen1() {
  // Gives the cover time to be seen before the advertisement opens; without a cover there is no
  // delay.
  if (showAdScreen) co_await eng::WaitForSecondsRealtime{adDelayTime};
  try {
    if (interstitial1 && interstitial1->CanShowAd()) {
      // Set before Show, because opening the advertisement can pause the game before any callback
      // has run.
      resumingFromAd = true;
      interstitial1->Show();
      // No new request is made here: the close handler loads the next interstitial, and requesting
      // now would destroy the one on screen.
      co_return;
    }
    if (sdk::Vornel::isInitialized()) {
      resumingFromAd = true;
      sdk::Vornel::Show(InterstitialPlacementId, listener_);
    } else {
      LoadVornelInterstitial();
      HideAdScreen();
    }
    RequestInterstitial1();
  } catch (const std::exception& e) {
    eng::Debug::Log(e.what());
  }
}

// The variant without a location uses the first network alone. The analytics report at close
// therefore uses the location left by an earlier call.
void MobAdsNetwork::ShowInterstitial() {
  TraceCall("ShowInterstitial");
  if (!InterstitialsAllowed()) return;
  if (FamiliesHoldsFullScreen()) return;
  ShowAdScreen();
  StartCoroutine(ShowInterstitialAdAfterAdScreen());
}

eng::Routine MobAdsNetwork::ShowInterstitialAdAfterAdScreen() {
  if (showAdScreen) co_await eng::WaitForSecondsRealtime{adDelayTime};
  if (interstitial1 && interstitial1->CanShowAd()) {
    resumingFromAd = true;
    interstitial1->Show();
    co_return;
  }
  // Nothing is shown this time; the load prepares a later request, and the cover is removed so
  // that the game becomes visible again.
  RequestInterstitial1();
  HideAdScreen();
}

// Goes straight to the second network, under the same remote switch and families rule as the other
// interstitials.
void MobAdsNetwork::ShowVornelInterstitial() {
  TraceCall("ShowVornelInterstitial");
  if (!InterstitialsAllowed()) return;
  if (FamiliesHoldsFullScreen()) return;
  ShowAdScreen();
  StartCoroutine(ShowVornelInterstitialAdAfterAdScreen());
}

eng::Routine MobAdsNetwork::ShowVornelInterstitialAdAfterAdScreen() {
  if (showAdScreen) co_await eng::WaitForSecondsRealtime{adDelayTime};
  try {
    if (sdk::Vornel::isInitialized()) {
      resumingFromAd = true;
      sdk::Vornel::Show(InterstitialPlacementId, listener_);
    } else {
      LoadVornelInterstitial();
      // Without a running network there will be no show callback to remove the cover, so it is
      // removed here.
      HideAdScreen();
    }
  } catch (const std::exception& e) {
    eng::Debug::Log(e.what());
  }
}

// Tries the rewarded advertisement, then the rewarded interstitial if enabled, then the second
// network. If none can be used, the failure callback runs at once and a new load starts for the
// next offer.
void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail,
                                   const std::string& adLocation) {
  TraceCall("ShowRewardedAd", {{"adLocation", adLocation}});
  bool loaded = isRewardedAdLoaded;
  rewardedAdLocation = adLocation;
  // There is one pair of callbacks for all rewarded formats, so a new request replaces the pair of
  // the previous one.
  successAction = Success;
  failAction = Fail;
  try {
    if (FamiliesHoldsFullScreen()) {
      // No full-screen ad in a child's first minute: the caller's failure end answers.
      if (failAction) failAction();
      return;
    }
    if (loaded && rewardedAd && rewardedAd->CanShowAd()) {
      resumingFromAd = true;
      eng::Ref<MobAdsNetwork> self(this);
      rewardedAd->Show([self](const sdk::Reward&) {
        // The callback is read from the manager when the reward is earned, so it is the pair
        // stored at that moment that counts.
        if (MobAdsNetwork* m = self.get())
          if (m->successAction) m->successAction();
      });
      return;
    }
    if (RewardedInterstitialUsed) {
      // This call stores the same callbacks again and has its own fallback to the second network,
      // so nothing more is done here.
      ShowRewardedInterstitialAd(Success, Fail, adLocation);
      return;
    }
    if (sdk::Vornel::isInitialized()) {
      resumingFromAd = true;
      sdk::Vornel::Show(RewardedPlacementId, listener_);
      return;
    }
    if (failAction) failAction();
    CreateAndLoadRewardedAd();
  } catch (const std::exception& e) {
    eng::Debug::Log(e.what());
  }
}

// Works like ShowRewardedAd without the step to another format of the same network. It can be
// called directly or as that method's fallback, and in both cases it stores the callbacks itself.
void MobAdsNetwork::ShowRewardedInterstitialAd(std::function<void()> Success,
                                               std::function<void()> Fail,
                                               const std::string& adLocation) {
  TraceCall("ShowRewardedInterstitialAd", {{"adLocation", adLocation}});
  bool loaded = isRewardedInterstitialAdLoaded;
  rewardedAdLocation = adLocation;
  successAction = Success;
  failAction = Fail;
  try {
    if (FamiliesHoldsFullScreen()) {
      if (failAction) failAction();
      return;
    }
    if (loaded && rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) {
      resumingFromAd = true;
      eng::Ref<MobAdsNetwork> self(this);
      rewardedInterstitialAd->Show([self](const sdk::Reward&) {
        if (MobAdsNetwork* m = self.get())
          if (m->successAction) m->successAction();
      });
      return;
    }
    if (sdk::Vornel::isInitialized()) {
      resumingFromAd = true;
      sdk::Vornel::Show(RewardedPlacementId, listener_);
      return;
    }
    // The caller is told now instead of waiting for the load below, whose advertisement serves a
    // later request.
    if (failAction) failAction();
    CreateAndLoadRewardedInterstitialAd();
  } catch (const std::exception& e) {
    eng::Debug::Log(e.what());
  }
}

// The variant without callbacks ignores the reward event and does not touch the stored pair, so
// use the other overload when the player should receive something.
void MobAdsNetwork::ShowRewardedAd() {
  TraceCall("ShowRewardedAd");
  if (FamiliesHoldsFullScreen()) return;
  if (rewardedAd && rewardedAd->CanShowAd()) {
    resumingFromAd = true;
    rewardedAd->Show([](const sdk::Reward&) {});
  } else {
    CreateAndLoadRewardedAd();
  }
}

void MobAdsNetwork::ShowRewardedInterstitialAd() {
  TraceCall("ShowRewardedInterstitialAd");
  if (FamiliesHoldsFullScreen()) return;
  if (rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) {
    resumingFromAd = true;
    rewardedInterstitialAd->Show([](const sdk::Reward&) {});
  } else {
    CreateAndLoadRewardedInterstitialAd();
  }
}

void MobAdsNetwork::ShowVornelRewarded() {
  TraceCall("ShowVornelRewarded");
  // Reuses the last stored callbacks and follows the full rewarded order, so the second network is
  // reached only when the earlier choices are not ready. The parameters are taken by value, so the
  // members are copied before they are assigned again.
  ShowRewardedAd(successAction, failAction, "");
}

// ---- app-open advertisement -----------------------------------------------------------------

void MobAdsNetwork::LoadAppOpenAd() {
  TraceCall("LoadAppOpenAd");
  // A load finishing during shutdown would leave an advertisement that SafeDestroyAllAds has
  // already passed.
  if (_quitting) return;
  if (FamiliesProfile()) return;  // no app-open ads for children
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
  eng::Ref<MobAdsNetwork> self(this);
  sdk::AppOpenAd::Load(
      AdmobAppOpen, CreateAdRequest(),
      [self](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::LoadAdError> error) {
        MobAdsNetwork* m = self.get();
        if (!m) {
          if (ad) ad->Destroy();
          return;
        }
        if (error || !ad) {
          // The wait doubles with each failure up to a cap. Counting from 0, failures give 2, 4,
          // 8, 16 and 32 s, and further ones stay at 32 s because the exponent stops at 5.
          m->_aoaRetry = std::min(m->_aoaRetry + 1, 5);
          m->StartCoroutine(m->RetryAOA(static_cast<float>(std::pow(2.0, m->_aoaRetry))));
          eng::Debug::LogError("app open ad failed to load an ad with error : " +
                               (error ? error->ToString() : std::string("none")));
          return;
        }
        eng::Debug::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
        // A success starts the waits from 2 s again at the next failure.
        m->_aoaRetry = 0;
        m->appOpenAd = ad;
        ad->OnAdPaid = [](const sdk::AdValue& v) { eng::Debug::Log(Paid("App open ad", v)); };
        ad->OnAdImpressionRecorded = [] { eng::Debug::Log("App open ad recorded an impression."); };
        ad->OnAdClicked = [] { eng::Debug::Log("App open ad was clicked."); };
        ad->OnAdFullScreenContentOpened = [self] {
          eng::Debug::Log("App open ad full screen content opened.");
          if (MobAdsNetwork* n = self.get()) n->resumingFromAd = true;
        };
        ad->OnAdFullScreenContentClosed = [self] {
          eng::Debug::Log("App open ad full screen content closed.");
          MobAdsNetwork* n = self.get();
          if (!n) return;
          n->LoadAppOpenAd();
          if (ByteBrewAnalytics* a = ByteBrewAnalytics::instance.get()) a->AdmobOpenAppShown();
        };
        ad->OnAdFullScreenContentFailed = [](const sdk::AdError& e) {
          eng::Debug::LogError("App open ad failed to open full screen content with error : " +
                               e.ToString());
        };
      });
}

eng::Routine MobAdsNetwork::RetryAOA(float seconds) {
  TraceCall("RetryAOA", {{"seconds", seconds}});
  co_await eng::WaitForSecondsRealtime{seconds};
  // Checked again after the wait, since the game may have begun to quit in the meantime.
  if (!_quitting) LoadAppOpenAd();
}

bool MobAdsNetwork::IsAppOpenAdReady() const {
  TraceCall("IsAppOpenAdReady");
  return appOpenAd && appOpenAd->CanShowAd();
}

void MobAdsNetwork::ShowAppOpenAd() {
  TraceCall("ShowAppOpenAd");
  if (!Reachable()) return;
  // Unlike the banner and interstitial checks, a missing connection does not block the
  // advertisement here; only a switch that is present and off does.
  if (ByteBrewConnection* c = ByteBrewConnection::instance.get())
    if (!c->OpenAppHandler) return;
  if (FamiliesProfile()) return;
  if (appOpenAd && appOpenAd->CanShowAd()) {
    resumingFromAd = true;
    appOpenAd->Show();
  } else {
    // This only prepares a later call: the advertisement is not shown when the load finishes.
    LoadAppOpenAd();
  }
}

// Polls every 0.2 s of real time for about 8 s, roughly 40 times, and then gives up. The final
// show goes through ShowAppOpenAd, so network, remote switch and families profile still apply.
eng::Routine MobAdsNetwork::WaitAndShowAppOpenAd() {
  float waited = 0;
  const float maximum = 8;
  auto ready = [this] { return appOpenAd && appOpenAd->CanShowAd(); };
  TraceCall("WaitAndShowAppOpenAd");
  // Skipped when an advertisement is ready, because loading would destroy it first.
  if (!ready()) LoadAppOpenAd();
  while (!ready() && waited < maximum) {
    co_await eng::WaitForSecondsRealtime{0.2f};
    waited += 0.2f;
  }
  if (ready()) ShowAppOpenAd();
}

void MobAdsNetwork::OnApplicationPause(bool pauseStatus) {
  if (duplicate_) return;
  if (pauseStatus) {
    _pauseStartedUtc = eng::Time::utcNow();
    return;
  }
  // Leaving at 1000 s and returning at 1030 s gives 30 s away, enough if minPauseSecondsForAOA is
  // 30 or less. A return without a recorded pause counts as 0 s.
  double away = _pauseStartedUtc == kNeverPaused ? 0 : eng::Time::utcNow() - _pauseStartedUtc;
  TraceCall("ReturnFromBackground", {{"secondsAway", away}, {"resumingFromAd", resumingFromAd}});
  if (AORequiredOnAppPause) {
    if (!resumingFromAd && away >= minPauseSecondsForAOA) ShowAppOpenAd();
    // Cleared after the test so that it excuses one return; the next real absence can bring an
    // app-open advertisement again.
    resumingFromAd = false;
  }
  // A cover left up when the game was paused must not block the screen after the return.
  HideAdScreen();
}

const eng::OpTable* MobAdsNetwork::Ops() const {
  static const eng::OpTable table = [] {
    using M = MobAdsNetwork;
    eng::OpTable t;
    // Overloaded methods need the casts to pick the version without parameters, as the bare name
    // would be ambiguous. The table is built on the first call and shared by all instances.
    t.Add("InitializeConsentBasedAds", &M::InitializeConsentBasedAds)
        .Add("InitializeAds", &M::InitializeAds)
        .Add("SafeDestroyAllAds", &M::SafeDestroyAllAds)
        .Add("RequestBannerB1", &M::RequestBannerB1)
        .Add("RequestBannerB2", &M::RequestBannerB2)
        .Add("RequestCustomBanner", &M::RequestCustomBanner)
        .Add("ShowBanner", &M::ShowBanner)
        .Add("HideBanner", &M::HideBanner)
        .Add("RemoveBanner", &M::RemoveBanner)
        .Add("ShowBannerB2", &M::ShowBannerB2)
        .Add("HideBannerB2", &M::HideBannerB2)
        .Add("RemoveBannerB2", &M::RemoveBannerB2)
        .Add("ShowCustomBanner", &M::ShowCustomBanner)
        .Add("HideCustomBanner", &M::HideCustomBanner)
        .Add("RequestInterstitial1", &M::RequestInterstitial1)
        .Add("CreateAndLoadRewardedAd", &M::CreateAndLoadRewardedAd)
        .Add("CreateAndLoadRewardedInterstitialAd", &M::CreateAndLoadRewardedInterstitialAd)
        .Add("ShowInterstitial", static_cast<void (M::*)()>(&M::ShowInterstitial))
        .Add("ShowRewardedAd", static_cast<void (M::*)()>(&M::ShowRewardedAd))
        .Add("ShowRewardedInterstitialAd",
             static_cast<void (M::*)()>(&M::ShowRewardedInterstitialAd))
        .Add("ShowVornelInterstitial", &M::ShowVornelInterstitial)
        .Add("ShowVornelRewarded", &M::ShowVornelRewarded)
        .Add("LoadVornelInterstitial", &M::LoadVornelInterstitial)
        .Add("LoadVornelRewarded", &M::LoadVornelRewarded)
        .Add("LoadAppOpenAd", &M::LoadAppOpenAd)
        .Add("ShowAppOpenAd", &M::ShowAppOpenAd)
        .Add("RateUs", &M::RateUs);
    return t;
  }();
  return &table;
}
