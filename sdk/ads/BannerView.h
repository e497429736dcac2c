// A banner of the local main ads network: a strip (standard or smart full-width) or a medium
// rectangle anchored at one of seven screen positions, drawn over the game with the test-ad
// look once it has loaded. As on a phone, a loaded banner shows itself unless Hide was called.
#pragma once

#include "engine/core/Ref.h"
#include "sdk/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class GameObject;
}

namespace sdk {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // traceName is how the trace names this view ("banner-b1", "banner-b2", "banner-custom").
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size,
                                            AdPosition position,
                                            const std::string& traceName = "banner");
  // Like the phone's, a view that is dropped without Destroy stays on the screen.

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;
  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool IsLoaded() const { return loaded_; }
  // Loaded, not hidden and not destroyed: on the screen.
  bool IsShowing() const { return loaded_ && !hidden_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // The drawn strip's object (nullptr before the first load answer or after Destroy).
  eng::GameObject* overlay() const;

 private:
  BannerView() = default;
  void Apply();  // shows or hides the drawn strip
  void Build();

  std::string adUnitId_, name_;
  AdSize size_;
  AdPosition position_ = AdPosition::Top;
  bool loaded_ = false, hidden_ = false, destroyed_ = false, impression_ = false;
  eng::Ref<eng::GameObject> root_;
};

}  // namespace sdk
