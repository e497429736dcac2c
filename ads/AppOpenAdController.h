// A self-contained app-open advertisement, independent of the ad manager: at start it
// initialises the ads service itself, loads one app-open advertisement, shows it on request and
// loads the next one after it has been closed. No remote switch, consent, retry or analytics.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace sdk {
class AppOpenAd;
}

class AppOpenAdController : public eng::Component {
 public:
  std::string _adUnitId = "ca-app-pub-3940256099942544/9257395921";
  std::shared_ptr<sdk::AppOpenAd> appOpenAd;

  // Held, whether or not it can still be shown (an expired one counts too).
  bool IsAdAvailable() const { return appOpenAd != nullptr; }

  void Start() override;
  void LoadAppOpenAd();
  void ShowAppOpenAd();

  const eng::OpTable* Ops() const override;
};
