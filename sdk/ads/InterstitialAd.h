// A full-screen advertisement shown between screens.
#pragma once

#include "sdk/ads/FullScreenAd.h"

namespace sdk {

class InterstitialAd : public FullScreenAd {
 public:
  static void Load(
      const std::string& adUnitId, const AdRequest& request,
      std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)> done);
  void Show();
};

}  // namespace sdk
