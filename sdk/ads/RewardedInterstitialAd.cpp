/*
 * Loads and shows the rewarded-interstitial format, leaving the delay, the errors and the screen
 * to FullScreenAd.
 */
#include "sdk/ads/RewardedInterstitialAd.h"

namespace sdk {

void RewardedInterstitialAd::Load(
    const std::string& adUnitId, const AdRequest& request,
    std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<LoadAdError>)> done) {
  LoadFormat(
      "rewarded-interstitial", adUnitId, request,
      [] { return std::make_shared<RewardedInterstitialAd>(); },
      [done](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
        // On failure ad is null, and the cast passes that null on beside the error.
        if (done) done(std::static_pointer_cast<RewardedInterstitialAd>(ad), error);
      });
}

// The callback must not be empty when it reaches ShowScreen, which would then run no reward
// countdown.
void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
  // A reward callback that does nothing still earns the reward.
  if (!onUserEarnedReward) onUserEarnedReward = [](const Reward&) {};
  ShowScreen("Test rewarded interstitial", std::move(onUserEarnedReward));
}

}  // namespace sdk
