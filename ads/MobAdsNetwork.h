// The ad manager as the rest of the game calls it. For now every operation only writes a trace
// line {"kind":"ad","call":name} (RateUs also opens the store page), so every call site is
// final; the real manager fills the bodies in. Lives on a kept-alive root object; a second copy
// destroys itself at set-up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

class MobAdsNetwork : public eng::Component {
 public:
  // The surviving manager; callers check it before use.
  static eng::Ref<MobAdsNetwork> instance;

  // Store package name used by RateUs (editor-set).
  std::string PackageName;

  void Awake() override;

  // Banners.
  void ShowBanner();
  void HideBanner();
  void RemoveBanner();
  void ShowBannerB2();
  void HideBannerB2();
  void RemoveBannerB2();
  void ShowCustomBanner();
  void HideCustomBanner();

  // Full-screen advertisements.
  void ShowInterstitial();
  void ShowInterstitial(const std::string& adLocation);
  void ShowRewardedAd();
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail,
                      const std::string& adLocation);
  void ShowRewardedInterstitialAd();
  void ShowRewardedInterstitialAd(std::function<void()> Success, std::function<void()> Fail,
                                  const std::string& adLocation);
  void ShowVornelInterstitial();
  void ShowVornelRewarded();

  // App-open advertisement.
  void ShowAppOpenAd();
  bool IsAppOpenAdReady() const;

  // Opens "market://details?id=" followed by PackageName.
  void RateUs();

  const eng::OpTable* Ops() const override;
};
