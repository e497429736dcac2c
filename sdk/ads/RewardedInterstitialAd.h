// An interstitial that earns the player a reward when its countdown
// ("ads.rewardSeconds") ends.
#pragma once

#include "sdk/ads/FullScreenAd.h"

namespace sdk {

class RewardedInterstitialAd : public FullScreenAd {
 public:
  static void Load(
      const std::string& adUnitId, const AdRequest& request,
      std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<LoadAdError>)>
          done);
  void Show(std::function<void(const Reward&)> onUserEarnedReward);
};

}  // namespace sdk
