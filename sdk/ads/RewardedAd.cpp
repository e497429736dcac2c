/*
 * Loads and shows a full-screen ad that reports an earned reward, on top of FullScreenAd's shared
 * load and show.
 */
#include "sdk/ads/RewardedAd.h"

namespace sdk {

void RewardedAd::Load(
    const std::string& adUnitId, const AdRequest& request,
    std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)> done) {
  LoadFormat(
      "rewarded", adUnitId, request, [] { return std::make_shared<RewardedAd>(); },
      [done](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
        if (done) done(std::static_pointer_cast<RewardedAd>(ad), error);
      });
}

// ShowScreen takes an empty callback to mean no reward and sets rewardSeconds to 0, hence the
// replacement.
void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
  // A reward callback that does nothing still earns the reward.
  if (!onUserEarnedReward) onUserEarnedReward = [](const Reward&) {};
  ShowScreen("Test rewarded ad", std::move(onUserEarnedReward));
}

}  // namespace sdk
