/*
 * Runs a timed loading popup while the network is reachable: enabling the object freezes scaled
 * time and requests the banner, then per-frame updates fill the bar until it closes the popup and
 * restores time.
 */
#include "ads/network_control.h"

#include "ads/MobAdsNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Slider.h"

#include <algorithm>

void network_control::OnEnable() {
  if (eng::Slider* bar = loading_bar.get()) bar->setValue(0);
  bool reachable =
      eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
  if (reachable) {
    eng::Time::setTimeScale(0);
    if (eng::GameObject* p = loading_popup.get()) p->SetActive(true);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowBanner();
    eng::Debug::LogWarning("internet connection");
  } else {
    if (eng::GameObject* p = loading_popup.get()) p->SetActive(false);
    // Offline, the object switches itself off at once, so no wait is shown.
    gameObject()->SetActive(false);
    eng::Time::setTimeScale(1);
    eng::Debug::LogWarning("No internet connection");
  }
}

void network_control::Update() {
  eng::Slider* bar = loading_bar.get();
  if (!bar) return;
  // Unscaled time keeps the bar moving while the time scale is 0; at 0.2 per second, 0 to 1 takes
  // about 5 s.
  if (bar->value() < 1) bar->setValue(bar->value() + eng::Time::unscaledDeltaTime() * 0.2f);
  if (bar->value() == 1) {
    if (eng::GameObject* p = loading_popup.get()) p->SetActive(false);
    eng::Time::setTimeScale(1);
    gameObject()->SetActive(false);
  }
}

// Only activates the object; the reset and connection check are in OnEnable.
void network_control::Open() { gameObject()->SetActive(true); }

const eng::OpTable* network_control::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("Open", &network_control::Open);
    return t;
  }();
  return &table;
}
