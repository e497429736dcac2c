// Keeps the app connected to the analytics service and turns six of its remote values into the
// switches that the ads and the connectivity watch read before they show anything. Lives on a
// kept-alive object of the start-up scene; a second copy destroys itself.
// Its steps are traced as kind "bytebrew" ("what": "attempt", "watch", "restart", "hydrated").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ByteBrewConnection : public eng::Component {
 public:
  // A switch everyone may read (it converts to bool) and only this component may set.
  class Switch {
   public:
    operator bool() const { return value_; }
    bool value() const { return value_; }

   private:
    friend class ByteBrewConnection;
    Switch& operator=(bool v) {
      value_ = v;
      return *this;
    }
    Switch& operator=(const Switch&) = default;
    bool value_ = true;
  };

  // An event without arguments; subscribers may come and go, even while it is being raised.
  class Event {
   public:
    int Subscribe(std::function<void()> fn);
    void Unsubscribe(int id);
    bool HasSubscribers() const { return !subs_.empty(); }
    void Raise();

   private:
    std::vector<std::pair<int, std::function<void()>>> subs_;
    int next_ = 1;
  };

  // Remote configuration keys.
  static constexpr const char* KEY_BANNER_A = "bannerDisplay";
  static constexpr const char* KEY_BANNER_B2 = "bannerDisplayB2";
  static constexpr const char* KEY_CUSTOM_BAN = "customBannerDisplay";
  static constexpr const char* KEY_INTER = "interstitialDisplay";
  static constexpr const char* KEY_APPOPEN = "openAppDisplay";
  static constexpr const char* KEY_NETCHECK = "internetCheck";

  // The surviving component; empty before set-up and in a run without the start-up scene.
  static eng::Ref<ByteBrewConnection> instance;

  // Editor-set: each switch's value before, and in place of, its remote value.
  bool defaultBannerA = true;
  bool defaultBannerB2 = true;
  bool defaultCustomBan = true;
  bool defaultInter = true;
  bool defaultAppOpen = true;
  bool defaultNetCheck = true;

  // The six switches, copied from the defaults at set-up.
  Switch BannerHandler;
  Switch BannerHandlerB2;
  Switch CustomBannerHandler;
  Switch InterstitialHandler;
  Switch OpenAppHandler;
  Switch InternetCheckHandler;

  bool connectionBuilt = false;           // remote values have been read into the switches
  bool initAttempted = false;             // this cycle has asked the service to initialise
  bool remoteListenerRegistered = false;  // this cycle has asked for remote values
  eng::RoutineHandle retryCo;             // the running connection loop, if any

  // Raised after every refresh of the switches.
  Event OnRemoteConfigHydrated;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void ApplyDefaults();
  eng::Routine InitAndConnectLoop();
  void HydrateRemoteConfigValues();
  // Remote text to switch value: trimmed, lower-cased "true" only.
  static bool ToBool(const std::optional<std::string>& value);

  bool ReturnBannerState() const { return BannerHandler; }
  bool ReturnBannerB2State() const { return BannerHandlerB2; }
  bool ReturnCustomBannerState() const { return CustomBannerHandler; }
  bool ReturnInterstitialState() const { return InterstitialHandler; }
  bool ReturnAppOpenState() const { return OpenAppHandler; }
  bool ReturnInternetCheckState() const { return InternetCheckHandler; }

  const eng::OpTable* Ops() const override;

 private:
  void TraceStep(const char* what) const;
  bool duplicate_ = false;
};
