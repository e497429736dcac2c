/*
 * Carries a full-screen ad from load to close for the formats built on it. LoadFormat waits the
 * load delay, then either answers with an error or has the format's factory make the object,
 * stamps it and hands it over. ShowScreen checks that object again, marks it used and opens
 * TestAdScreen with closures that lead back to the object's callbacks. Those closures hold it
 * weakly, so the game must keep its reference to hear of clicks, the reward and the close.
 */
#include "sdk/ads/FullScreenAd.h"

#include "engine/core/Time.h"
#include "sdk/ads/AdsSandbox.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/TestAdScreen.h"

#include <algorithm>

namespace sdk {
namespace {
int g_responses = 0;
}

// The limit is exclusive: loaded at 100 s with a lifetime of 60 s, an ad can be shown at 159 s but
// not at 160 s. A lifetime of 0 does not expire.
bool FullScreenAd::CanShowAd() const {
  if (destroyed_ || used_) return false;
  double life = LifetimeSeconds();
  return life <= 0 || eng::Time::realtimeExact() < loadedAt_ + life;
}

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  AdsSandbox::Trace("main", format_, "destroy", {{"adUnit", adUnitId_}});
}

void FullScreenAd::LoadFormat(
    const std::string& format, const std::string& adUnitId, const AdRequest& request, Made make,
    std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)> done) {
  nlohmann::ordered_json fields = {{"adUnit", adUnitId}, {"keywords", request.keywords.size()}};
  // The named copy keeps the JSON alive while items() walks it; items() only refers to the object
  // it is called on.
  const nlohmann::ordered_json tags = MobileAds::Tags();
  for (auto& [k, v] : tags.items()) fields[k] = v;
  AdsSandbox::Trace("main", format, "load", fields);
  // Initialisation, network and fill are judged when the delay ends, so an ad requested before
  // initialisation still loads if that finishes in time.
  AdsSandbox::After(AdsSandbox::LoadSeconds(), [format, adUnitId, make, done] {
    std::optional<LoadAdError> error;
    if (!MobileAds::IsInitialized())
      error = LoadAdError{0, "Internal error: the ads service is not initialised."};
    else if (!AdsSandbox::NetworkReachable())
      error = LoadAdError{2, "Network error: no network reachability."};
    else if (!AdsSandbox::Fill())
      error = LoadAdError{3, "No fill."};
    if (error) {
      AdsSandbox::Trace("main", format, "load-failed",
                        {{"adUnit", adUnitId}, {"code", error->code}, {"error", error->message}});
      MobileAds::Raise([&] { done(nullptr, error); });
      return;
    }
    std::shared_ptr<FullScreenAd> ad = make();
    ad->format_ = format;
    ad->adUnitId_ = adUnitId;
    ad->loadedAt_ = eng::Time::realtimeExact();
    ad->response_ = {"sandbox-" + std::to_string(++g_responses), adUnitId};
    AdsSandbox::Trace("main", format, "loaded",
                      {{"adUnit", adUnitId}, {"response", ad->response_.responseId}});
    // done is called without a check, so it must not be empty. Raise returns after the callback
    // has run, which keeps the captured references valid.
    MobileAds::Raise([&] { done(ad, std::nullopt); });
  });
}

void FullScreenAd::ShowScreen(const std::string& title,
                              std::function<void(const Reward&)> onReward) {
  // A callback below may make the game drop its last reference to this advertisement.
  std::shared_ptr<FullScreenAd> keep = shared_from_this();
  std::weak_ptr<FullScreenAd> weak = keep;
  std::optional<AdError> error;
  // The destroyed and used cases come first, so a false CanShowAd below can only mean that the ad
  // has expired.
  if (destroyed_)
    error = AdError{4, "The ad has been destroyed."};
  else if (used_)
    error = AdError{4, "The ad has already been shown."};
  else if (!CanShowAd())
    error = AdError{4, "The ad has expired."};
  else if (AdsSandbox::FailShow())
    error = AdError{5, "The app could not show the ad."};
  else if (TestAdScreen::Current())
    error = AdError{5, "Another full-screen ad is on show."};
  AdsSandbox::Trace("main", format_, "show", {{"adUnit", adUnitId_}});
  if (error) {
    AdsSandbox::Trace("main", format_, "show-failed",
                      {{"code", error->code}, {"error", error->message}});
    AdsSandbox::After(0, [weak, e = *error] {
      if (auto ad = weak.lock())
        if (ad->OnAdFullScreenContentFailed)
          MobileAds::Raise([&] { ad->OnAdFullScreenContentFailed(e); });
    });
    return;
  }
  // Set before any callback runs, so a callback that shows this ad again gets the already-shown
  // error.
  used_ = true;
  const bool childDirected = MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment;
  TestAdScreen::Options o;
  o.network = "main";
  o.format = format_;
  o.title = title;
  o.rewardSeconds = onReward ? AdsSandbox::RewardSeconds() : 0;
  // Family-safe ads let a child out within 5 s.
  o.closeSeconds =
      childDirected ? std::min(AdsSandbox::CloseSeconds(), 5.0) : AdsSandbox::CloseSeconds();
  o.onReward = [weak, onReward] {
    if (weak.lock() && onReward) MobileAds::Raise([&] { onReward(Reward{}); });
  };
  o.onClick = [weak] {
    if (auto ad = weak.lock())
      if (ad->OnAdClicked) MobileAds::Raise(ad->OnAdClicked);
  };
  // The format is copied so that the close is traced even when the ad object has gone.
  o.onClose = [weak, format = format_](bool) {
    AdsSandbox::Trace("main", format, "closed");
    if (auto ad = weak.lock())
      if (ad->OnAdFullScreenContentClosed) MobileAds::Raise(ad->OnAdFullScreenContentClosed);
  };
  TestAdScreen::Open(std::move(o));
  AdsSandbox::Trace("main", format_, "opened");
  if (OnAdFullScreenContentOpened) MobileAds::Raise(OnAdFullScreenContentOpened);
  AdsSandbox::Trace("main", format_, "impression");
  if (OnAdImpressionRecorded) MobileAds::Raise(OnAdImpressionRecorded);
  AdValue value{1500, "USD"};
  AdsSandbox::Trace("main", format_, "paid",
                    {{"micros", value.Value}, {"currency", value.CurrencyCode}});
  if (OnAdPaid) MobileAds::Raise([&] { OnAdPaid(value); });
}

}  // namespace sdk
