/*
 * Requests run through three stages that share one State: Initialize sets the initialized flag,
 * Load adds a placement id to the loaded set, and Show takes the id out again and opens a
 * TestAdScreen. Initialize and Load answer from a delayed callback, while Show checks its
 * conditions at once. Outcomes are traced before the listener hears of them, so the trace is
 * complete even when the listener has gone.
 */
#include "sdk/ads/Vornel.h"

#include "sdk/ads/AdsSandbox.h"
#include "sdk/ads/TestAdScreen.h"

#include <set>

namespace sdk {
namespace {
struct State {
  bool initialized = false;
  bool initializing = false;
  std::set<std::string> loaded;
};
State& S() {
  static State s;
  return s;
}

// Leaving out the first letter matches both "Rewarded" and "rewarded" anywhere in the id. An id
// such as "REWARDED_1" does not match and is treated as an interstitial.
bool Rewarded(const std::string& placementId) {
  return placementId.find("ewarded") != std::string::npos;
}
std::string Format(const std::string& placementId) {
  return Rewarded(placementId) ? "rewarded" : "interstitial";
}
}  // namespace

bool Vornel::isInitialized() { return S().initialized; }
bool Vornel::isSupported() { return AdsSandbox::SecondNetworkSupported(); }

void Vornel::Initialize(const std::string& gameId, bool testMode,
                        std::weak_ptr<IVornelInitializationListener> listener) {
  AdsSandbox::Trace("second", "none", "initialize", {{"gameId", gameId}, {"testMode", testMode}});
  S().initializing = true;
  AdsSandbox::After(AdsSandbox::InitSeconds(), [listener] {
    auto& s = S();
    s.initializing = false;
    // Reachability is tested when the delay ends, not when the request is made, so a network that
    // returns in between still lets initialisation succeed. A failure leaves the initialized flag
    // as it was.
    if (!AdsSandbox::NetworkReachable()) {
      AdsSandbox::Trace("second", "none", "initialize-failed", {{"error", "no network"}});
      if (auto l = listener.lock())
        l->OnInitializationFailed(VornelInitializationError::InternalError,
                                  "No network: the second network could not initialise.");
      return;
    }
    s.initialized = true;
    AdsSandbox::Trace("second", "none", "initialized");
    if (auto l = listener.lock()) l->OnInitializationComplete();
  });
}

void Vornel::Load(const std::string& placementId, std::weak_ptr<IVornelLoadListener> listener) {
  AdsSandbox::Trace("second", Format(placementId), "load", {{"placement", placementId}});
  // The conditions are judged when the delay ends. If initialising takes 1 s and loading 2 s, a
  // load requested together with Initialize finds the network ready; with the times swapped it
  // fails with InitializeFailed.
  AdsSandbox::After(AdsSandbox::LoadSeconds(), [placementId, listener] {
    auto& s = S();
    VornelLoadError error = VornelLoadError::Unknown;
    std::string message;
    if (!s.initialized) {
      error = VornelLoadError::InitializeFailed;
      message = "The second network is not initialised.";
    } else if (!AdsSandbox::NetworkReachable() || !AdsSandbox::Fill()) {
      error = VornelLoadError::NoFill;
      message = "No fill for placement " + placementId + ".";
    }
    // A non-empty message is what marks a failure here and in Show, because the error code starts
    // as Unknown and Unknown can also be a genuine result. A new failure branch must therefore set
    // a message.
    if (!message.empty()) {
      AdsSandbox::Trace("second", Format(placementId), "load-failed",
                        {{"placement", placementId}, {"error", message}});
      if (auto l = listener.lock()) l->OnVornelAdsFailedToLoad(placementId, error, message);
      return;
    }
    // The set keeps one entry per id, so loading a placement twice still allows a single show.
    s.loaded.insert(placementId);
    AdsSandbox::Trace("second", Format(placementId), "loaded", {{"placement", placementId}});
    if (auto l = listener.lock()) l->OnVornelAdsAdLoaded(placementId);
  });
}

void Vornel::Show(const std::string& placementId, std::weak_ptr<IVornelShowListener> listener) {
  auto& s = S();
  const std::string format = Format(placementId);
  AdsSandbox::Trace("second", format, "show", {{"placement", placementId}});
  VornelShowError error = VornelShowError::Unknown;
  std::string message;
  // The order decides which error is reported when several apply: a placement that is not loaded
  // gives NotReady even while another ad is on show.
  if (!s.initialized) {
    error = VornelShowError::NotInitialized;
    message = "The second network is not initialised.";
  } else if (!s.loaded.count(placementId)) {
    error = VornelShowError::NotReady;
    message = "Placement " + placementId + " is not ready.";
  } else if (AdsSandbox::FailShow()) {
    error = VornelShowError::Unknown;
    message = "The placement could not be shown.";
  } else if (TestAdScreen::Current()) {
    error = VornelShowError::AlreadyShowing;
    message = "Another full-screen ad is on show.";
  }
  if (!message.empty()) {
    AdsSandbox::Trace("second", format, "show-failed",
                      {{"placement", placementId}, {"error", message}});
    // Failures go through the scheduler with a zero delay, whereas OnVornelAdsShowStart is called
    // directly before Show returns.
    AdsSandbox::After(0, [placementId, listener, error, message] {
      if (auto l = listener.lock()) l->OnVornelAdsShowFailure(placementId, error, message);
    });
    return;
  }
  // Reached after all checks have passed, so a refused show keeps the placement loaded for another
  // try, while a successful one needs a new Load.
  s.loaded.erase(placementId);
  TestAdScreen::Options o;
  o.network = "second";
  o.format = format;
  o.title = Rewarded(placementId) ? "Test rewarded placement" : "Test placement";
  // Zero turns the reward off in TestAdScreen, which then reports earned as false on closing.
  o.rewardSeconds = Rewarded(placementId) ? AdsSandbox::RewardSeconds() : 0;
  o.closeSeconds = AdsSandbox::CloseSeconds();
  o.onClick = [placementId, listener] {
    if (auto l = listener.lock()) l->OnVornelAdsShowClick(placementId);
  };
  const bool rewarded = Rewarded(placementId);
  o.onClose = [placementId, listener, format, rewarded](bool earned) {
    // An interstitial counts as completed although earned is false. A rewarded placement with a 10
    // s countdown closed at 6 s is Skipped, and closed at 12 s is Completed.
    auto state = rewarded && !earned ? VornelShowCompletionState::Skipped
                                     : VornelShowCompletionState::Completed;
    AdsSandbox::Trace(
        "second", format, "closed",
        {{"placement", placementId},
         {"state", state == VornelShowCompletionState::Skipped ? "skipped" : "completed"}});
    if (auto l = listener.lock()) l->OnVornelAdsShowComplete(placementId, state);
  };
  // Opening comes before the "opened" trace and the start callback, so the app's background trace
  // and pause notification precede both.
  TestAdScreen::Open(std::move(o));
  AdsSandbox::Trace("second", format, "opened", {{"placement", placementId}});
  if (auto l = listener.lock()) l->OnVornelAdsShowStart(placementId);
}

// Assigns into the same static object, so references obtained from S() stay valid; afterwards both
// Initialize and Load are needed before a show can succeed.
void Vornel::Reset() { S() = State{}; }

}  // namespace sdk
