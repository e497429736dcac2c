#include "ads/MobAdsNetwork.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

eng::Ref<MobAdsNetwork> MobAdsNetwork::instance;
[[maybe_unused]] static const bool kinstanceKept =
    eng::RunState::Keep(MobAdsNetwork::instance, "MobAdsNetwork::instance");

namespace {
void TraceCall(const char* name) { eng::Trace::Emit("ad", {{"call", name}}); }
}  // namespace

void MobAdsNetwork::Awake() {
  if (instance && instance.get() != this) {
    eng::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  if (!transform()->parent()) eng::GameObject::DontDestroyOnLoad(gameObject());
}

void MobAdsNetwork::ShowBanner() { TraceCall("ShowBanner"); }
void MobAdsNetwork::HideBanner() { TraceCall("HideBanner"); }
void MobAdsNetwork::RemoveBanner() { TraceCall("RemoveBanner"); }
void MobAdsNetwork::ShowBannerB2() { TraceCall("ShowBannerB2"); }
void MobAdsNetwork::HideBannerB2() { TraceCall("HideBannerB2"); }
void MobAdsNetwork::RemoveBannerB2() { TraceCall("RemoveBannerB2"); }
void MobAdsNetwork::ShowCustomBanner() { TraceCall("ShowCustomBanner"); }
void MobAdsNetwork::HideCustomBanner() { TraceCall("HideCustomBanner"); }
void MobAdsNetwork::ShowInterstitial() { TraceCall("ShowInterstitial"); }
void MobAdsNetwork::ShowInterstitial(const std::string&) { TraceCall("ShowInterstitial"); }
void MobAdsNetwork::ShowRewardedAd() { TraceCall("ShowRewardedAd"); }
void MobAdsNetwork::ShowRewardedAd(std::function<void()>, std::function<void()>,
                                   const std::string&) {
  TraceCall("ShowRewardedAd");
}
void MobAdsNetwork::ShowRewardedInterstitialAd() { TraceCall("ShowRewardedInterstitialAd"); }
void MobAdsNetwork::ShowRewardedInterstitialAd(std::function<void()>, std::function<void()>,
                                               const std::string&) {
  TraceCall("ShowRewardedInterstitialAd");
}
void MobAdsNetwork::ShowVornelInterstitial() { TraceCall("ShowVornelInterstitial"); }
void MobAdsNetwork::ShowVornelRewarded() { TraceCall("ShowVornelRewarded"); }
void MobAdsNetwork::ShowAppOpenAd() { TraceCall("ShowAppOpenAd"); }
bool MobAdsNetwork::IsAppOpenAdReady() const {
  TraceCall("IsAppOpenAdReady");
  return false;
}

void MobAdsNetwork::RateUs() {
  TraceCall("RateUs");
  eng::Application::OpenURL("market://details?id=" + PackageName);
}

const eng::OpTable* MobAdsNetwork::Ops() const {
  static const eng::OpTable table = [] {
    using M = MobAdsNetwork;
    eng::OpTable t;
    t.Add("ShowBanner", &M::ShowBanner)
        .Add("HideBanner", &M::HideBanner)
        .Add("RemoveBanner", &M::RemoveBanner)
        .Add("ShowBannerB2", &M::ShowBannerB2)
        .Add("HideBannerB2", &M::HideBannerB2)
        .Add("RemoveBannerB2", &M::RemoveBannerB2)
        .Add("ShowCustomBanner", &M::ShowCustomBanner)
        .Add("HideCustomBanner", &M::HideCustomBanner)
        .Add("ShowInterstitial", static_cast<void (M::*)()>(&M::ShowInterstitial))
        .Add("ShowRewardedAd", static_cast<void (M::*)()>(&M::ShowRewardedAd))
        .Add("ShowRewardedInterstitialAd",
             static_cast<void (M::*)()>(&M::ShowRewardedInterstitialAd))
        .Add("ShowVornelInterstitial", &M::ShowVornelInterstitial)
        .Add("ShowVornelRewarded", &M::ShowVornelRewarded)
        .Add("ShowAppOpenAd", &M::ShowAppOpenAd)
        .Add("RateUs", &M::RateUs);
    return t;
  }();
  return &table;
}
