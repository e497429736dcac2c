// A full-screen advertisement shown when the player comes back to the app. It expires 4 h
// after it loaded: CanShowAd is false from then on.
#pragma once

#include "sdk/ads/FullScreenAd.h"

namespace sdk {

class AppOpenAd : public FullScreenAd {
 public:
  static constexpr double kLifetimeSeconds = 4 * 3600;
  static void Load(
      const std::string& adUnitId, const AdRequest& request,
      std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)> done);
  void Show();

 protected:
  double LifetimeSeconds() const override { return kLifetimeSeconds; }
};

}  // namespace sdk
