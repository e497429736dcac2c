// Our local analytics service: the game reports events to it and reads its remote switches
// from it. It stands in for a hosted analytics SDK and keeps everything on this machine:
//   - events go, one JSON line each, to `analytics-events.jsonl` in the data directory, and to
//     the trace as kind "analytics" with the same fields;
//   - remote values come from a JSON file: the path in the setting "analytics.remoteConfigPath";
//     without it `remote-config.json` in the data directory, where there is one; else the
//     server-side configuration the game ships with (assets/config/remote-config.json: every
//     switch on). A test that wants no remote values points the setting at a missing file;
//   - the service's own state changes are traced as kind "analytics-sdk".
// Settings (from --config): "analytics.initSeconds" (default 0.5), "analytics.fetchSeconds"
// (default 1.0), "analytics.remoteConfigPath" (default empty: the data directory's file) and
// "analytics.sessionId" (default empty: a random id per run; a fixed one makes traces of
// scripted runs comparable).
// Durations are real seconds: a network service does not stop when the game's time scale does.
// Everything runs on the main thread; answers are delivered at the start of a frame.
// The data directory is eng::Application::dataPath(), read at the first call after start-up or
// Reset(), so set it before the first analytics call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

enum class ProgressionStatus { Started = 0, Completed = 1, Failed = 2 };
enum class AdType { Interstitial = 0, Reward = 1 };

// Text parameters of a custom event, kept in the order they were added.
using EventParams = std::vector<std::pair<std::string, std::string>>;

class Analytics {
 public:
  // File names inside the data directory.
  static constexpr const char* kEventsFile = "analytics-events.jsonl";
  // Events waiting for initialisation, kept on disk so a run that ends before it is
  // initialised (offline, or a crash) hands them to the next run.
  static constexpr const char* kPendingFile = "analytics-pending.jsonl";
  // How far a delivery of the pending file got, so a run killed during it repeats at most
  // one event.
  static constexpr const char* kPendingProgressFile = "analytics-pending.progress";
  static constexpr const char* kRemoteConfigFile = "remote-config.json";
  // Limits on what is read back: a larger pending file is moved aside, a longer line dropped.
  static constexpr size_t kMaxPendingBytes = 64u * 1024u * 1024u;
  static constexpr size_t kMaxEventBytes = 64u * 1024u;
  // How much of the event log `duoplay analytics summary` reads; the rest is left out.
  static constexpr size_t kMaxSummaryBytes = 256u * 1024u * 1024u;
  // Relative to the asset root.
  static constexpr const char* kShippedRemoteConfig = "config/remote-config.json";

  // Asks the service to initialise. Repeated requests are harmless. It completes
  // "analytics.initSeconds" after the request, and only while the device has a network: a
  // request made offline waits, and its countdown starts again when the network returns.
  static void Initialize();
  static bool IsInitialized();
  // A request is waiting to complete.
  static bool InitializationPending();

  // Events. Sent before initialisation they wait in a queue (in order) and are written once
  // the service is initialised.
  static void CustomEvent(const std::string& name);
  static void CustomEvent(const std::string& name, const EventParams& params);
  static void ProgressionEvent(ProgressionStatus status, const std::string& environment,
                               const std::string& stage);
  static void ProgressionEvent(ProgressionStatus status, const std::string& environment,
                               const std::string& stage, const std::string& value);
  static void AdEvent(AdType type, const std::string& location, const std::string& id,
                      const std::string& provider);
  static void PurchaseEvent(const std::string& store, const std::string& currency, float amount,
                            const std::string& item, const std::string& category);

  // Remote configuration. Registers `onUpdated` (run every time new remote values have been
  // set) and asks for a fetch, which happens "analytics.fetchSeconds" after the request or after
  // initialisation, whichever is later. A fetch also follows every completed initialisation.
  static void RequestRemoteConfig(std::function<void()> onUpdated);
  // Remote values have been set by a fetch (a missing or malformed file sets none).
  static bool RemoteValuesSet();
  // The remote value of `key` as text, or `def` when it has none.
  static std::string RemoteValue(const std::string& key, const std::string& def);

  // This run's session id (random, not derived from the device or the player).
  static std::string SessionId();
  // Events waiting for initialisation.
  static size_t QueuedCount();

  // Engine side: delivers due answers (initialisation, fetches). Hooked into the frame once,
  // at the first call into the service; tests may call it directly.
  static void Tick();

  // Tests: drop the initialisation as if the service had lost its session. Its registered
  // remote-config callbacks go with it; remote values already read stay.
  static void LoseInitialization();
  // Tests: back to the state of a fresh run (the files stay; a new session id is drawn).
  static void Reset();
};

}  // namespace sdk
