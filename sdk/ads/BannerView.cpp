/*
 * Runs a simulated banner from request to paid impression. LoadAd queues its answer through
 * AdsSandbox; a successful answer, Show and Hide each end in Apply, which brings the overlay in
 * line with the current flags. The overlay is built when the banner is first to be seen, and after
 * that it is switched on and off. Destroy is final: later loads, shows and hides return at once,
 * and an answer still on its way is dropped.
 */
#include "sdk/ads/BannerView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/ads/AdsSandbox.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/SandboxUi.h"

namespace sdk {
namespace {
// Where the strip's pivot sits on the screen (0..1 each, y up).
eng::Vector2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return {0.5f, 1};
    case AdPosition::Bottom:
      return {0.5f, 0};
    case AdPosition::TopLeft:
      return {0, 1};
    case AdPosition::TopRight:
      return {1, 1};
    case AdPosition::BottomLeft:
      return {0, 0};
    case AdPosition::BottomRight:
      return {1, 0};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  return {0.5f, 1};
}
}  // namespace

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position, const std::string& traceName) {
  // The view has to be owned by a shared_ptr, since LoadAd and Build call weak_from_this, which
  // gives an empty pointer for an unowned object.
  std::shared_ptr<BannerView> v(new BannerView());
  v->adUnitId_ = adUnitId;
  v->size_ = size;
  v->position_ = position;
  v->name_ = traceName;
  AdsSandbox::Trace(
      "main", traceName, "create",
      {{"adUnit", adUnitId}, {"size", size.Name()}, {"position", static_cast<int>(position)}});
  return v;
}

eng::GameObject* BannerView::overlay() const { return root_.get(); }

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  nlohmann::ordered_json fields = {{"adUnit", adUnitId_}, {"keywords", request.keywords.size()}};
  const nlohmann::ordered_json tags = MobileAds::Tags();
  for (auto& [k, v] : tags.items()) fields[k] = v;
  AdsSandbox::Trace("main", name_, "load", fields);
  // Weak, so a queued answer doesn't keep alive a view that the game has let go of.
  std::weak_ptr<BannerView> weak = weak_from_this();
  AdsSandbox::After(AdsSandbox::LoadSeconds(), [weak] {
    auto v = weak.lock();
    if (!v || v->destroyed_) return;
    std::optional<LoadAdError> error;
    // Checked when the answer falls due, not when it was asked for, so an initialisation that
    // finishes during the load delay still counts. The first failing test picks the code: with no
    // network and fill off, the error is 2, not 3.
    if (!MobileAds::IsInitialized())
      error = LoadAdError{0, "Internal error: the ads service is not initialised."};
    else if (!AdsSandbox::NetworkReachable())
      error = LoadAdError{2, "Network error: no network reachability."};
    else if (!AdsSandbox::Fill())
      error = LoadAdError{3, "No fill."};
    if (error) {
      AdsSandbox::Trace("main", v->name_, "load-failed",
                        {{"code", error->code}, {"error", error->message}});
      if (v->OnBannerAdLoadFailed) MobileAds::Raise([&] { v->OnBannerAdLoadFailed(*error); });
      return;
    }
    v->loaded_ = true;
    AdsSandbox::Trace("main", v->name_, "loaded");
    v->Apply();
    if (v->OnBannerAdLoaded) MobileAds::Raise(v->OnBannerAdLoaded);
  });
}

void BannerView::Show() {
  if (destroyed_) return;
  hidden_ = false;
  AdsSandbox::Trace("main", name_, "show", {{"loaded", loaded_}});
  Apply();
}

void BannerView::Hide() {
  if (destroyed_) return;
  hidden_ = true;
  AdsSandbox::Trace("main", name_, "hide");
  Apply();
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  AdsSandbox::Trace("main", name_, "destroy");
  // Empty if the banner was destroyed before it was ever shown.
  if (eng::GameObject* o = root_.get()) eng::GameObject::Destroy(o);
  root_ = {};
}

void BannerView::Build() {
  eng::GameObject* root = AdsSandbox::MakeOverlay("TestBanner", 0);
  eng::Vector2 anchor = AnchorOf(position_);
  eng::Vector2 size{static_cast<float>(size_.width), static_cast<float>(size_.height)};
  eng::Image* strip = ui::Box(root, "TestBannerAd", ui::kPaper, anchor, {0, 0}, size);
  strip->outlineWidth = 2;
  strip->outlineColor = ui::kGrey;
  auto* click = strip->gameObject()->AddComponent<eng::Button>();
  click->targetGraphic = strip;
  click->pressedScale = 1;
  std::weak_ptr<BannerView> weak = weak_from_this();
  click->AddListener([weak] {
    auto v = weak.lock();
    if (!v) return;
    AdsSandbox::Trace("main", v->name_, "click");
    if (v->OnAdClicked) MobileAds::Raise(v->OnAdClicked);
  });
  eng::GameObject* s = strip->gameObject();
  const bool rect = size_.kind == AdSize::Kind::MediumRectangle;
  ui::Box(s, "TestBannerBadge", ui::kBadge, {0, 1}, {8, -8}, {110, 36}, 6);
  ui::Label(s, "TestBannerBadgeText", "Test Ad", 22, ui::kInk, {0, 1}, {8, -8}, {110, 36});
  // The label gives the size in the service's own units of 1.5 logical pixels: 450 x 375 becomes
  // 300x250, and 480 x 75 becomes 320x50.
  std::string dims = rect ? "300x250" : size_.kind == AdSize::Kind::Smart ? "smart" : "320x50";
  // On a strip the text has to clear the badge, which ends at x = 118. Moved 50 to the right and
  // narrowed by 140, it is 340 wide around x = 290 on a 480 strip, so it starts at 120. The medium
  // rectangle is tall enough to centre it.
  ui::Label(s, "TestBannerText",
            (rect ? "Nice job! This is a " : "This is a ") + dims + " test ad.", rect ? 30 : 26,
            ui::kInk, {0.5f, 0.5f}, {rect ? 0.0f : 50.0f, rect ? 0.0f : -4.0f},
            {size.x - (rect ? 40 : 140), rect ? 200.0f : size.y - 10});
  root_ = root;
}

void BannerView::Apply() {
  bool show = IsShowing();
  if (show && !root_) Build();
  if (eng::GameObject* o = root_.get()) o->SetActive(show);
  // Counted once per view: nothing here clears impression_, so hiding and showing again, or a
  // second load, reports no new impression or payment.
  if (show && !impression_) {
    impression_ = true;
    AdsSandbox::Trace("main", name_, "impression");
    if (OnAdImpressionRecorded) MobileAds::Raise(OnAdImpressionRecorded);
    // In micros, so 300 is 0.0003 USD.
    AdValue value{300, "USD"};
    AdsSandbox::Trace("main", name_, "paid", {{"micros", value.Value}, {"currency", "USD"}});
    if (OnAdPaid) MobileAds::Raise([&] { OnAdPaid(value); });
  }
}

}  // namespace sdk
