/*
 * Gives the shared full-screen ad code its app-open format name, object and title.
 */
#include "sdk/ads/AppOpenAd.h"

namespace sdk {

void AppOpenAd::Load(
    const std::string& adUnitId, const AdRequest& request,
    std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)> done) {
  LoadFormat(
      "app-open", adUnitId, request, [] { return std::make_shared<AppOpenAd>(); },
      [done](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
        // The static cast relies on the factory above making an AppOpenAd; a null ad stays null.
        if (done) done(std::static_pointer_cast<AppOpenAd>(ad), error);
      });
}

void AppOpenAd::Show() { ShowScreen("Test app-open ad", nullptr); }

}  // namespace sdk
