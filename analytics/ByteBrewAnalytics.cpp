/*
 * Turns calls from the game into analytics events: each report method fixes the wording and passes
 * it straight to the SDK, so nothing is queued here. Level reports share one path through
 * SendLevel and carry the event name that SetEventName derives from the game type. Awake has to
 * run before With() can find the component, because it fills the static instance. A later copy
 * only marks itself as a duplicate and leaves both the instance and the service alone.
 */
#include "analytics/ByteBrewAnalytics.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "sdk/analytics/Analytics.h"

#include <optional>

using sdk::AdType;
using sdk::Analytics;
using sdk::ProgressionStatus;

namespace {

// A level report: the progression event first (where there is one), then the custom event
// named after the game type, its parameters built fresh in the order Mode, Number, Status.
void SendLevel(const std::string& eventName, const char* status,
               std::optional<ProgressionStatus> progression, const std::string* modeName,
               const std::string& levelNumber) {
  if (progression) {
    // With a mode, the event name moves to second place: mode "Duo" and level "3" in a 3D game
    // give "Duo", "Level", "3", and without a mode "Level", "3".
    if (modeName)
      Analytics::ProgressionEvent(*progression, *modeName, eventName, levelNumber);
    else
      Analytics::ProgressionEvent(*progression, eventName, levelNumber);
  }
  sdk::EventParams params;
  // A null pointer means no mode and leaves the parameter out; an empty mode text is still sent.
  if (modeName) params.emplace_back("Mode", *modeName);
  params.emplace_back("Number", levelNumber);
  params.emplace_back("Status", status);
  // For example, LevelFailed("7") in a 2D game sends "Scene" with Number "7" and Status "Failed".
  Analytics::CustomEvent(eventName, params);
}

}  // namespace

eng::Ref<ByteBrewAnalytics> ByteBrewAnalytics::instance;
eng::Ref<ByteBrewEvents> ByteBrewEvents::instance;
// The bool exists only so that Keep runs during static initialisation; its value is not read,
// hence maybe_unused.
[[maybe_unused]] static const bool kByteBrewAnalyticsInstanceKept =
    eng::RunState::Keep(ByteBrewAnalytics::instance, "ByteBrewAnalytics::instance");
[[maybe_unused]] static const bool kEventsInstanceKept =
    eng::RunState::Keep(ByteBrewEvents::instance, "ByteBrewEvents::instance");

// Defined here rather than inside the With template, so the header needs nothing for logging.
void ByteBrewAnalytics::ReportMissing() {
  eng::Debug::LogWarning("ByteBrewAnalytics is not in this run; the analytics event is not sent");
}

void ByteBrewAnalytics::Awake() {
  eng::GameObject::DontDestroyOnLoad(gameObject());
  if (instance) {
    // Start tests this flag, so a copy whose Start still runs does not initialise the service a
    // second time.
    duplicate_ = true;
    eng::Trace::Emit("bytebrew",
                     {{"what", "duplicate-destroyed"}, {"component", "ByteBrewAnalytics"}});
    eng::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  // Also set here so that an event sent before this component's start (by an object created
  // with it) does not go out with an empty name.
  SetEventName();
}

void ByteBrewAnalytics::Start() {
  if (duplicate_) return;
  Analytics::Initialize();
  // Derives the name again, so a gameType changed between Awake and Start still counts. A change
  // after that does not, as nothing else calls SetEventName.
  SetEventName();
}

void ByteBrewAnalytics::SetEventName() {
  // Any value other than Game3D falls back to "Scene".
  eventName = gameType == GameType::Game3D ? "Level" : "Scene";
}

void ByteBrewAnalytics::PlayBtnPress() { Analytics::CustomEvent("PlayBtnPressed"); }
void ByteBrewAnalytics::RateUs() { Analytics::CustomEvent("RateUsBtnPressed"); }
// Puts the scene in the event name, so presses are counted per scene: "MainMenu" gives
// "MainMenu_RateUsBtnPressed".
void ByteBrewAnalytics::RateUs(const std::string& sceneName) {
  Analytics::CustomEvent(sceneName + "_RateUsBtnPressed");
}
void ByteBrewAnalytics::ApplicationQuit(const std::string& sceneName) {
  Analytics::CustomEvent(sceneName + "_GameQuit");
}
// Sends the name unchanged. The parameter is not called eventName as in the header, where that
// name would hide the member.
void ByteBrewAnalytics::ExtraCustomEvent(const std::string& name) { Analytics::CustomEvent(name); }

// The level methods differ only in what they hand to SendLevel: the status text, the progression
// status and the mode, which is null in the forms without one.
void ByteBrewAnalytics::LevelStarted(const std::string& levelNumber) {
  SendLevel(eventName, "Started", ProgressionStatus::Started, nullptr, levelNumber);
}
void ByteBrewAnalytics::LevelStarted(const std::string& modeName, const std::string& levelNumber) {
  // Passing the address is fine because SendLevel uses the string before it returns and keeps no
  // pointer to it.
  SendLevel(eventName, "Started", ProgressionStatus::Started, &modeName, levelNumber);
}
void ByteBrewAnalytics::LevelCompleted(const std::string& levelNumber) {
  SendLevel(eventName, "Completed", ProgressionStatus::Completed, nullptr, levelNumber);
}
void ByteBrewAnalytics::LevelCompleted(const std::string& modeName,
                                       const std::string& levelNumber) {
  SendLevel(eventName, "Completed", ProgressionStatus::Completed, &modeName, levelNumber);
}
void ByteBrewAnalytics::LevelFailed(const std::string& levelNumber) {
  SendLevel(eventName, "Failed", ProgressionStatus::Failed, nullptr, levelNumber);
}
void ByteBrewAnalytics::LevelFailed(const std::string& modeName, const std::string& levelNumber) {
  SendLevel(eventName, "Failed", ProgressionStatus::Failed, &modeName, levelNumber);
}
// A restart has no progression status, so SendLevel skips the progression event and sends the
// custom event alone.
void ByteBrewAnalytics::LevelRestarted(const std::string& levelNumber) {
  SendLevel(eventName, "Restarted", std::nullopt, nullptr, levelNumber);
}
void ByteBrewAnalytics::LevelRestarted(const std::string& modeName,
                                       const std::string& levelNumber) {
  SendLevel(eventName, "Restarted", std::nullopt, &modeName, levelNumber);
}

// App-open ads go out as custom events without a location, while interstitial and rewarded ads use
// AdEvent with type, location and network.
void ByteBrewAnalytics::AdmobOpenAppShown() { Analytics::CustomEvent("Admob_AppOpen_Displayed"); }
void ByteBrewAnalytics::ApplovinOpenAdShown() {
  Analytics::CustomEvent("Applovin_AppOpen_Displayed");
}
// Callers without a unit id get "0" in its place; the overload below takes the id from the caller.
void ByteBrewAnalytics::AdmobIntersititalShown(const std::string& adLocation) {
  Analytics::AdEvent(AdType::Interstitial, adLocation, "0", "Admob");
}
void ByteBrewAnalytics::AdmobIntersititalShown(const std::string& adLocation,
                                               const std::string& unitId) {
  Analytics::AdEvent(AdType::Interstitial, adLocation, unitId, "Admob");
}
void ByteBrewAnalytics::VornelIntersititalShown(const std::string& adLocation) {
  Analytics::AdEvent(AdType::Interstitial, adLocation, "0", "Vornel");
}
void ByteBrewAnalytics::ApplovinIntersititalShown(const std::string& adLocation) {
  Analytics::AdEvent(AdType::Interstitial, adLocation, "0", "Applovin");
}
void ByteBrewAnalytics::AdmobRewardedShown(const std::string& adLocation) {
  Analytics::AdEvent(AdType::Reward, adLocation, "0", "Admob");
}
void ByteBrewAnalytics::AdmobRewardedShown(const std::string& adLocation, const std::string& type) {
  Analytics::AdEvent(AdType::Reward, adLocation, type, "Admob");
}
void ByteBrewAnalytics::VornelRewardedShown(const std::string& adLocation) {
  Analytics::AdEvent(AdType::Reward, adLocation, "0", "Vornel");
}
void ByteBrewAnalytics::ApplovinRewardedShown(const std::string& adLocation) {
  Analytics::AdEvent(AdType::Reward, adLocation, "0", "Applovin");
}
void ByteBrewAnalytics::IAPTrackingEvent() {
  Analytics::PurchaseEvent("Apple App Store", "USD", 5.99f, "currencyPack01", "Currencies");
}

const eng::OpTable* ByteBrewAnalytics::Ops() const {
  // The operations without arguments, for buttons and calls by name ("RateUs" is the
  // plain form, without a scene name).
  static const eng::OpTable table = [] {
    // The lambda runs on the first call only. The entries are member pointers, not bound objects,
    // so one table serves every instance.
    eng::OpTable t;
    t.Add("PlayBtnPress", &ByteBrewAnalytics::PlayBtnPress);
    // RateUs is overloaded, so the cast is needed to select the form without arguments.
    t.Add("RateUs", static_cast<void (ByteBrewAnalytics::*)()>(&ByteBrewAnalytics::RateUs));
    t.Add("AdmobOpenAppShown", &ByteBrewAnalytics::AdmobOpenAppShown);
    t.Add("ApplovinOpenAdShown", &ByteBrewAnalytics::ApplovinOpenAdShown);
    t.Add("IAPTrackingEvent", &ByteBrewAnalytics::IAPTrackingEvent);
    return t;
  }();
  return &table;
}
