/*
 * Plays the slow, remote side of the ad services: callers queue a function with a delay, and a
 * per-frame Tick in the input phase runs those whose real time has come. The queue is one static
 * shared by the services, hooked into the frame by the first After call. Settings are read anew at
 * each call, so a change reaches the next request. Reset empties the queue first, then resets the
 * services that use it.
 */
#include "sdk/ads/AdsSandbox.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "sdk/ads/ConsentInformation.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/MobileAdsEventExecutor.h"
#include "sdk/ads/Vornel.h"

#include <algorithm>
#include <vector>

namespace sdk {
namespace {

// Slack for rounding when a due time is compared with the clock. It must stay well under the 1e-6
// s minimum delay in After, or answers could come in the frame that asked.
constexpr double kEps = 1e-9;
constexpr int kOverlayOrder = 30000;

struct Pending {
  double at;
  uint64_t seq;
  std::function<void()> fn;
};

struct State {
  std::vector<Pending> pending;
  uint64_t seq = 0;
  uint64_t generation = 0;  // bumped by Reset, so answers of an earlier run are dropped
};

State& S() {
  static State s;
  return s;
}

// Reset leaves this set, so Tick is added to the world once per process.
bool g_hooked = false;

[[maybe_unused]] const bool kSandboxReset = eng::RunState::Register(
    "sdk::AdsSandbox", [] { AdsSandbox::Reset(); }, eng::RunState::Phase::Engine);

void Hook() {
  if (g_hooked) return;
  g_hooked = true;
  eng::World::Get().AddSystem(eng::World::Phase::Input, [] { AdsSandbox::Tick(); });
}

// A negative setting becomes 0, which After still turns into a wait for a later frame.
double Positive(const char* path, double def) {
  double v = eng::Settings::GetNumber(path, def);
  return v > 0 ? v : 0;
}

}  // namespace

bool AdsSandbox::Fill() { return eng::Settings::GetBool("ads.fill", true); }
double AdsSandbox::LoadSeconds() { return Positive("ads.loadSeconds", 1.0); }
double AdsSandbox::InitSeconds() { return Positive("ads.initSeconds", 0.5); }
bool AdsSandbox::FailShow() { return eng::Settings::GetBool("ads.failShow", false); }
double AdsSandbox::RewardSeconds() { return Positive("ads.rewardSeconds", 5); }
double AdsSandbox::CloseSeconds() { return Positive("ads.closeSeconds", 5); }
bool AdsSandbox::SecondNetworkSupported() {
  return eng::Settings::GetBool("ads.secondNetworkSupported", true);
}
bool AdsSandbox::NetworkReachable() {
  return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}

void AdsSandbox::Trace(const std::string& network, const std::string& format,
                       const std::string& event, nlohmann::ordered_json fields) {
  nlohmann::ordered_json rec;
  rec["network"] = network;
  rec["format"] = format;
  rec["event"] = event;
  for (auto& [k, v] : fields.items()) rec[k] = v;
  eng::Trace::Emit("ads-sdk", std::move(rec));
}

void AdsSandbox::After(double seconds, std::function<void()> fn) {
  Hook();
  auto& s = S();
  // At least one frame later: a service never answers inside the call that asked.
  double at = eng::Time::realtimeExact() + std::max(seconds, 1e-6);
  s.pending.push_back({at, s.seq++, std::move(fn)});
}

void AdsSandbox::Tick() {
  MobileAdsEventExecutor::RunPending();
  auto& s = S();
  // Read once: an answer that queues another gives it a due time past this one, so it waits for a
  // later Tick instead of looping here.
  double now = eng::Time::realtimeExact();
  uint64_t generation = s.generation;
  for (;;) {
    auto due = std::min_element(s.pending.begin(), s.pending.end(), [](auto& a, auto& b) {
      return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    if (due == s.pending.end() || due->at > now + kEps) break;
    // Moved out and erased before the call, because fn may queue more answers or clear the list,
    // and either could invalidate the iterator.
    auto fn = std::move(due->fn);
    s.pending.erase(due);
    if (fn) fn();
    if (s.generation != generation) break;  // an answer reset the services
  }
}

eng::GameObject* AdsSandbox::MakeOverlay(const std::string& name, int layer) {
  eng::Canvas* canvas = eng::UI::CreateCanvas(name, kOverlayOrder + layer);
  eng::GameObject::DontDestroyOnLoad(canvas->gameObject());
  return canvas->gameObject();
}

void AdsSandbox::Reset() {
  auto& s = S();
  s.pending.clear();
  // Ends the loop of a Tick that is still running when one of its answers calls Reset.
  ++s.generation;
  MobileAdsEventExecutor::Reset();
  MobileAds::Reset();
  ConsentInformation::ResetSandbox();
  Vornel::Reset();
}

}  // namespace sdk
