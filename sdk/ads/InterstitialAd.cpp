/*
 * Loads and shows a full-screen ad without a reward, on top of FullScreenAd's shared load and
 * show.
 */
#include "sdk/ads/InterstitialAd.h"

namespace sdk {

void InterstitialAd::Load(
    const std::string& adUnitId, const AdRequest& request,
    std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)> done) {
  LoadFormat(
      "interstitial", adUnitId, request, [] { return std::make_shared<InterstitialAd>(); },
      [done](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
        // The cast holds because the factory above makes this type; a null ad stays null.
        if (done) done(std::static_pointer_cast<InterstitialAd>(ad), error);
      });
}

void InterstitialAd::Show() { ShowScreen("Test interstitial", nullptr); }

}  // namespace sdk
