/*
 * Runs a coroutine that initialises the analytics service, requests its remote values, copies them
 * into the switches and then watches for a lost initialisation. Awake fills the switches from the
 * defaults first, so readers have usable values before any answer arrives. Remote values come in
 * through the request's callback or the loop's own check, and both end in
 * HydrateRemoteConfigValues, which raises the event. The three flags describe the current cycle
 * and are cleared when a new one begins.
 */
#include "analytics/ByteBrewConnection.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "sdk/analytics/Analytics.h"

#include <algorithm>

eng::Ref<ByteBrewConnection> ByteBrewConnection::instance;
[[maybe_unused]] static const bool kByteBrewConnectionInstanceKept =
    eng::RunState::Keep(ByteBrewConnection::instance, "ByteBrewConnection::instance");

// Ids count up from 1 and are not reused after Unsubscribe, so an old id cannot remove a newer
// subscriber.
int ByteBrewConnection::Event::Subscribe(std::function<void()> fn) {
  int id = next_++;
  subs_.emplace_back(id, std::move(fn));
  return id;
}

void ByteBrewConnection::Event::Unsubscribe(int id) {
  std::erase_if(subs_, [id](auto& s) { return s.first == id; });
}

// The loop walks a copy, so a subscriber removed during the raise is still called this time, and
// one added hears only the next raise.
void ByteBrewConnection::Event::Raise() {
  auto subs = subs_;  // a subscriber may unsubscribe itself or add another
  // Empty functions are skipped because calling an empty std::function throws.
  for (auto& [id, fn] : subs)
    if (fn) fn();
}

void ByteBrewConnection::Awake() {
  eng::GameObject::DontDestroyOnLoad(gameObject());
  if (instance) {
    // The start-up scene entered again: the first connection stays the only one.
    duplicate_ = true;
    TraceStep("duplicate-destroyed");
    eng::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  ApplyDefaults();
}

void ByteBrewConnection::Start() {
  if (duplicate_) return;
  retryCo = StartCoroutine(InitAndConnectLoop());
}

void ByteBrewConnection::OnEnable() {
  // Re-enabled after a disable that stopped the loop: without this the switches would never
  // be refreshed again in this run.
  if (started_ && !duplicate_ && !retryCo) retryCo = StartCoroutine(InitAndConnectLoop());
}

void ByteBrewConnection::OnDisable() {
  if (retryCo) StopCoroutine(retryCo);
  // OnEnable starts a new loop only when this handle is empty. The flags are kept, so a loop
  // restarted after a successful connection goes from its first wait straight to watching.
  retryCo = {};
}

// Does not raise OnRemoteConfigHydrated, so a call through Ops changes the switches without
// telling subscribers.
void ByteBrewConnection::ApplyDefaults() {
  BannerHandler = defaultBannerA;
  BannerHandlerB2 = defaultBannerB2;
  CustomBannerHandler = defaultCustomBan;
  InterstitialHandler = defaultInter;
  OpenAppHandler = defaultAppOpen;
  InternetCheckHandler = defaultNetCheck;
}

eng::Routine ByteBrewConnection::InitAndConnectLoop() {
  using sdk::Analytics;
  co_await eng::WaitForSeconds{1.5f};
  // Attempts are 10 s apart: with no network they come about 1.5, 11.5 and 21.5 s after the loop
  // starts.
  while (!connectionBuilt) {
    TraceStep("attempt");
    // The service dropped this cycle's request (it lost its initialisation before any remote
    // values came): ask again, or the loop would wait for an answer that never comes.
    if (initAttempted && !Analytics::IsInitialized() && !Analytics::InitializationPending()) {
      initAttempted = false;
      remoteListenerRegistered = false;
    }
    bool reachable =
        eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
    // Offline, initAttempted stays false, so a later pass can still ask once the network is back.
    if (!Analytics::IsInitialized() && reachable && !initAttempted) {
      Analytics::Initialize();
      initAttempted = true;
    }
    if (Analytics::IsInitialized()) {
      if (!remoteListenerRegistered) {
        // The answer may come after this component is gone; the callback then gets null from the
        // Ref and does nothing.
        eng::Ref<ByteBrewConnection> self(this);
        Analytics::RequestRemoteConfig([self] {
          if (ByteBrewConnection* c = self.get()) {
            c->HydrateRemoteConfigValues();
            c->connectionBuilt = true;
          }
        });
        remoteListenerRegistered = true;
      }
      // Catches values that are already there without waiting for the callback. Both paths may run
      // in one cycle, so subscribers must accept repeated raises.
      if (Analytics::RemoteValuesSet()) {
        HydrateRemoteConfigValues();
        connectionBuilt = true;
      }
    }
    // If the callback arrives during this wait, the switches change at once, but the loop moves on
    // only when the wait ends.
    if (!connectionBuilt) co_await eng::WaitForSeconds{10.f};
  }
  for (;;) {
    TraceStep("watch");
    if (Analytics::IsInitialized()) {
      // A lost initialisation is therefore noticed up to 30 s late.
      co_await eng::WaitForSeconds{30.f};
      continue;
    }
    // The service lost its initialisation: start a new cycle from the first wait.
    connectionBuilt = false;
    // Without clearing these, the new loop would not ask for remote values again. The switches
    // keep their last values meanwhile.
    initAttempted = false;
    remoteListenerRegistered = false;
    TraceStep("restart");
    // Storing the new handle lets OnDisable stop the new loop rather than this finished one.
    retryCo = StartCoroutine(InitAndConnectLoop());
    co_return;
  }
}

void ByteBrewConnection::HydrateRemoteConfigValues() {
  // The default travels as text, so it passes through the same ToBool as a remote value. A remote
  // "1" or "yes" reads as false even where the default is true.
  auto read = [](const char* key, bool def) {
    return ToBool(sdk::Analytics::RemoteValue(key, def ? "true" : "false"));
  };
  BannerHandler = read(KEY_BANNER_A, defaultBannerA);
  BannerHandlerB2 = read(KEY_BANNER_B2, defaultBannerB2);
  CustomBannerHandler = read(KEY_CUSTOM_BAN, defaultCustomBan);
  InterstitialHandler = read(KEY_INTER, defaultInter);
  OpenAppHandler = read(KEY_APPOPEN, defaultAppOpen);
  InternetCheckHandler = read(KEY_NETCHECK, defaultNetCheck);
  eng::Trace::Emit("bytebrew", {{"what", "hydrated"},
                                {"BannerHandler", BannerHandler.value()},
                                {"BannerHandlerB2", BannerHandlerB2.value()},
                                {"CustomBannerHandler", CustomBannerHandler.value()},
                                {"InterstitialHandler", InterstitialHandler.value()},
                                {"OpenAppHandler", OpenAppHandler.value()},
                                {"InternetCheckHandler", InternetCheckHandler.value()}});
  // Raised last, so subscribers see all the switches already refreshed.
  if (OnRemoteConfigHydrated.HasSubscribers()) OnRemoteConfigHydrated.Raise();
}

bool ByteBrewConnection::ToBool(const std::optional<std::string>& value) {
  if (!value || value->empty()) return false;
  const std::string& s = *value;
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  // [b, e) is the part kept: "  True\n" has 7 characters, b stops at 2 and e at 6, leaving "True",
  // which becomes "true". Text of spaces alone leaves an empty string, which reads as false.
  size_t b = 0, e = s.size();
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  std::string t = s.substr(b, e - b);
  // ASCII only, so the result never depends on the device's language.
  std::transform(t.begin(), t.end(), t.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return t == "true";
}

void ByteBrewConnection::TraceStep(const char* what) const {
  eng::Trace::Emit("bytebrew", {{"what", what},
                                {"connectionBuilt", connectionBuilt},
                                {"initAttempted", initAttempted},
                                {"remoteListenerRegistered", remoteListenerRegistered}});
}

const eng::OpTable* ByteBrewConnection::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("ApplyDefaults", &ByteBrewConnection::ApplyDefaults);
    t.Add("HydrateRemoteConfigValues", &ByteBrewConnection::HydrateRemoteConfigValues);
    return t;
  }();
  return &table;
}
