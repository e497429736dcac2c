#include "sdk/ads/MobileAds.h"

#include "sdk/ads/AdsSandbox.h"

#include <thread>

namespace sdk {
namespace {
struct State {
  bool initialized = false;
  bool mainThread = false;
  RequestConfiguration config;
};
State& S() {
  static State s;
  return s;
}

// Answers one initialisation request, once the device has a network.
void Answer(std::function<void(const InitializationStatus&)> cb) {
  auto& s = S();
  if (!AdsSandbox::NetworkReachable()) {
    // The phone's service waits for a network; it looks again shortly.
    AdsSandbox::After(0.5, [cb = std::move(cb)]() mutable { Answer(std::move(cb)); });
    return;
  }
  if (!s.initialized) AdsSandbox::Trace("main", "none", "initialized");
  s.initialized = true;
  if (!cb) return;
  // The completion arrives off the main thread; the main thread waits for the worker so the
  // run stays repeatable.
  std::thread worker([&cb] { cb(InitializationStatus{}); });
  worker.join();
}
}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  auto& s = S();
  AdsSandbox::Trace("main", "none", "initialize", {{"alreadyInitialized", s.initialized}});
  // Every request gets its own answer, as the phone's service calls each completion.
  AdsSandbox::After(s.initialized ? 0.0 : AdsSandbox::InitSeconds(),
                    [cb = std::move(onComplete)]() mutable { Answer(std::move(cb)); });
}

bool MobileAds::IsInitialized() { return S().initialized; }

void MobileAds::SetRaiseAdEventsOnMainThread(bool on) { S().mainThread = on; }
bool MobileAds::RaiseAdEventsOnMainThread() { return S().mainThread; }

void MobileAds::SetRequestConfiguration(const RequestConfiguration& config) { S().config = config; }
const RequestConfiguration& MobileAds::GetRequestConfiguration() { return S().config; }

void MobileAds::Raise(const std::function<void()>& event) {
  if (!event) return;
  if (S().mainThread) {
    event();
    return;
  }
  std::thread worker(event);
  worker.join();
}

nlohmann::ordered_json MobileAds::Tags() {
  const auto& c = S().config;
  return {{"childDirected", c.tagForChildDirectedTreatment},
          {"underAge", c.tagForUnderAgeOfConsent},
          {"maxRating", c.maxAdContentRating}};
}

void MobileAds::Reset() { S() = State{}; }

}  // namespace sdk
