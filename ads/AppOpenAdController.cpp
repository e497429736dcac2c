/*
 * Keeps at most one app-open advertisement in appOpenAd and replaces it through LoadAppOpenAd.
 * Start initialises the service and moves the first load to the main thread. A successful load
 * stores the advertisement and attaches its handlers, and closing it after a show starts the next
 * load. ShowAppOpenAd uses what is held and does not wait for a load in progress.
 */
#include "ads/AppOpenAdController.h"

#include "engine/core/Trace.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/MobileAdsEventExecutor.h"

void AppOpenAdController::Start() {
  // Callbacks hold a reference they must resolve, not a raw pointer, since they may arrive after
  // this component is gone.
  eng::Ref<AppOpenAdController> self(this);
  sdk::MobileAds::Initialize([self](const sdk::InitializationStatus&) {
    // The completion may arrive off the main thread: the load runs on the main thread.
    sdk::MobileAdsEventExecutor::ExecuteInUpdate([self] {
      if (AppOpenAdController* c = self.get()) c->LoadAppOpenAd();
    });
  });
}

void AppOpenAdController::LoadAppOpenAd() {
  if (appOpenAd) appOpenAd->Destroy();
  // The field stays empty until the new load succeeds, so IsAdAvailable answers false meanwhile.
  appOpenAd.reset();
  eng::Debug::Log("Loading the app open ad.");
  eng::Ref<AppOpenAdController> self(this);
  sdk::AppOpenAd::Load(
      _adUnitId, sdk::AdRequest{},
      [self](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::LoadAdError> error) {
        AppOpenAdController* c = self.get();
        // The error is tested before the owner, so a failure is logged even when the controller no
        // longer exists.
        if (error || !ad) {
          eng::Debug::LogError("app open ad failed to load an ad with error : " +
                               (error ? error->ToString() : std::string("none")));
          return;
        }
        if (!c) return;
        eng::Debug::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
        c->appOpenAd = ad;
        ad->OnAdPaid = [](const sdk::AdValue& v) {
          eng::Debug::Log("App open ad paid " + std::to_string(v.Value) + " " + v.CurrencyCode +
                          ".");
        };
        ad->OnAdImpressionRecorded = [] { eng::Debug::Log("App open ad recorded an impression."); };
        ad->OnAdClicked = [] { eng::Debug::Log("App open ad was clicked."); };
        ad->OnAdFullScreenContentOpened = [] {
          eng::Debug::Log("App open ad full screen content opened.");
        };
        ad->OnAdFullScreenContentClosed = [self] {
          eng::Debug::Log("App open ad full screen content closed.");
          // The shown advertisement is used up, so closing it destroys it and loads its successor.
          if (AppOpenAdController* cc = self.get()) cc->LoadAppOpenAd();
        };
        ad->OnAdFullScreenContentFailed = [](const sdk::AdError& e) {
          eng::Debug::LogError("App open ad failed to open full screen content with error : " +
                               e.ToString());
        };
      });
}

void AppOpenAdController::ShowAppOpenAd() {
  if (appOpenAd && appOpenAd->CanShowAd()) {
    eng::Debug::Log("Showing app open ad.");
    appOpenAd->Show();
  } else {
    eng::Debug::LogError("App open ad is not ready yet.");
  }
}

const eng::OpTable* AppOpenAdController::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("LoadAppOpenAd", &AppOpenAdController::LoadAppOpenAd)
        .Add("ShowAppOpenAd", &AppOpenAdController::ShowAppOpenAd);
    return t;
  }();
  return &table;
}
