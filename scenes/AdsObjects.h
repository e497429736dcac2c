// The advertising objects of the screens, with their editor-set values. Call from inside a
// scene builder.
#pragma once

namespace scenes {

// The start-up scene's consent controller ("ConsentController"), the ad manager
// ("MobAdsNetwork") and its cover screen ("AdScreen": a friendly "Ad coming" card shown for
// the few seconds before an interstitial, hidden).
void CreateAdsObjects();

// The connectivity watch ("InternetMonitor") with its no-internet popup ("NoInternet_PopUp",
// try-again button "TryAgain"), on a root canvas of its own above the screen's.
void AddInternetMonitor();

}  // namespace scenes
