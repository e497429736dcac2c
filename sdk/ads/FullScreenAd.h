// What every full-screen format of the local main ads network shares: the load with its delay
// ("ads.loadSeconds"), fill ("ads.fill") and error codes, the show over the whole game
// (TestAdScreen), and the six callbacks. A shown advertisement cannot be shown again; an
// app-open advertisement also expires 4 h after it loaded. "ads.failShow" makes a show fail to
// open. Callbacks are raised on the thread MobileAds says.
#pragma once

#include "sdk/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;

  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

  bool CanShowAd() const;
  void Destroy();
  ResponseInfo GetResponseInfo() const { return response_; }
  const std::string& adUnitId() const { return adUnitId_; }
  bool destroyed() const { return destroyed_; }
  // The trace's name of the format ("interstitial", "rewarded", ...).
  const std::string& format() const { return format_; }

 protected:
  // Loads one advertisement of a format; done gets it, or an error, on the ad-event thread.
  using Made = std::function<std::shared_ptr<FullScreenAd>()>;
  static void LoadFormat(
      const std::string& format, const std::string& adUnitId, const AdRequest& request, Made make,
      std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)> done);
  // Shows it; onReward (rewarded kinds) runs when the reward countdown ends.
  void ShowScreen(const std::string& title, std::function<void(const Reward&)> onReward);
  // Seconds after which a loaded advertisement can no longer be shown (0: never).
  virtual double LifetimeSeconds() const { return 0; }

 private:
  std::string format_;
  std::string adUnitId_;
  ResponseInfo response_;
  double loadedAt_ = 0;
  bool destroyed_ = false;
  bool used_ = false;
};

}  // namespace sdk
