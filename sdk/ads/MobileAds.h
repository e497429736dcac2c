// The local main ads network: initialisation and the service-wide options. Its formats are
// BannerView, InterstitialAd, RewardedAd, RewardedInterstitialAd and AppOpenAd.
//
// Initialize answers "ads.initSeconds" of real time later, on a worker thread, as the phone's
// service does: the callback must hand its work to MobileAdsEventExecutor. Offline the answer
// waits until the network is back. Ad events (loads, shows, closes) are raised on the main
// thread when SetRaiseAdEventsOnMainThread(true) was called, otherwise on a worker thread while
// the main thread waits for it.
#pragma once

#include "sdk/ads/AdTypes.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace sdk {

class MobileAds {
 public:
  static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  static bool IsInitialized();
  static void SetRaiseAdEventsOnMainThread(bool on);
  static bool RaiseAdEventsOnMainThread();
  static void SetRequestConfiguration(const RequestConfiguration& config);
  static const RequestConfiguration& GetRequestConfiguration();

  // Service side: raises one ad event on the thread the option above asks for.
  static void Raise(const std::function<void()>& event);
  // The request configuration's tags as trace fields.
  static nlohmann::ordered_json Tags();
  static void Reset();
};

}  // namespace sdk
