/*
 * Each enable starts a coroutine that locks the listed buttons, requests the interstitial and
 * unlocks them, skipping any button or ad manager that no longer exists.
 */
#include "ads/AdShown.h"

#include "ads/MobAdsNetwork.h"
#include "engine/ui/Button.h"

void AdShown::OnEnable() {
  if (interstitialShown) StartCoroutine(DelayForAd());
}

eng::Routine AdShown::DelayForAd() {
  for (auto& b : buttnsToDisable)
    if (eng::Button* button = b.get()) button->setInteractable(false);
  co_await eng::WaitForSecondsRealtime{2.5f};
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial("");
  co_await eng::WaitForSecondsRealtime{0.2f};
  for (auto& b : buttnsToDisable)
    if (eng::Button* button = b.get()) button->setInteractable(true);
}
