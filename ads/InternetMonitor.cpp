/*
 * Polls the network state in an endless coroutine and switches one popup to match it. Awake keeps
 * a single instance, and Start wires the two buttons before starting the loop.
 * CheckInternetConnection changes the popup only when its state differs from the network's, and
 * closedWhileOffline_ carries the player's dismissal from ClosePopup to later checks.
 */
#include "ads/InternetMonitor.h"

#include "analytics/ByteBrewConnection.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "menus/ParentalGate.h"

#include <exception>

eng::Ref<InternetMonitor> InternetMonitor::instance;
[[maybe_unused]] static const bool kInternetMonitorKept =
    eng::RunState::Keep(InternetMonitor::instance, "InternetMonitor::instance");

void InternetMonitor::Awake() {
  if (instance && instance.get() != this) {
    // Every visit of the main menu would add one more watch with its own popup and loop.
    duplicate_ = true;
    eng::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  if (!transform()->parent()) eng::GameObject::DontDestroyOnLoad(gameObject());
}

void InternetMonitor::Start() {
  // Start can still run on a duplicate that Awake has marked for destruction, so the flag stops it
  // from adding listeners and a second loop.
  if (duplicate_) return;
  eng::Ref<InternetMonitor> self(this);
  if (eng::Button* b = TryAgain.get())
    b->AddListener([self] {
      if (InternetMonitor* m = self.get()) m->OpenAndroidWiFiSettings();
    });
  if (eng::Button* b = CloseBtn.get())
    b->AddListener([self] {
      if (InternetMonitor* m = self.get()) m->ClosePopup();
    });
  StartCoroutine(CheckInternetStatus());
}

eng::Routine InternetMonitor::CheckInternetStatus() {
  for (;;) {
    ByteBrewConnection* c = ByteBrewConnection::instance.get();
    // The switch is read on each pass, so a change takes effect at the next check without
    // restarting the loop. The first pass runs without waiting.
    if (c && c->InternetCheckHandler) {
      eng::Debug::Log("Internet Check : ByteBrew is connected");
      CheckInternetConnection();
    }
    co_await eng::WaitForSeconds{checkInterval};
  }
}

void InternetMonitor::CheckInternetConnection() {
  eng::GameObject* popup = noInternetPopup.get();
  if (!popup) return;
  bool reachable =
      eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
  // With the default 4 s interval, a popup closed at 5 s stays hidden at the 8 s and 12 s checks.
  // If the network is back at 16 s the flag clears, and a loss seen at 20 s shows the popup again.
  if (reachable) closedWhileOffline_ = false;
  if (reachable && popup->activeSelf()) {
    eng::Debug::Log("Internet Check : Internet connected, hiding popup");
    popup->SetActive(false);
  } else if (!reachable && !popup->activeSelf() && !closedWhileOffline_) {
    eng::Debug::Log("Internet Check : No Internet, showing popup");
    popup->SetActive(true);
  }
}

void InternetMonitor::ClosePopup() {
  closedWhileOffline_ = true;
  if (eng::GameObject* popup = noInternetPopup.get()) popup->SetActive(false);
  eng::Debug::Log("Internet Check : popup closed; it stays away until the device is online again");
}

void InternetMonitor::OpenAndroidWiFiSettings() {
  // The way out of the game to the system's settings goes through the grown-ups' gate.
  ParentalGate::Ask([] {
    try {
      std::string url = eng::Application::NetworkSettingsURL();
      // An empty address means the platform has no settings page, so only a log line is written.
      if (url.empty()) {
        eng::Debug::Log(
            "Network settings: this desktop has no settings page to open; connect through the "
            "system's network menu");
        return;
      }
      eng::Application::OpenURL(url);
    } catch (const std::exception& e) {
      eng::Debug::LogError(std::string("Failed to open Wi-Fi settings: ") + e.what());
    }
  });
}

void InternetMonitor::WifiSettingsOpener() { OpenAndroidWiFiSettings(); }

const eng::OpTable* InternetMonitor::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("OpenAndroidWiFiSettings", &InternetMonitor::OpenAndroidWiFiSettings)
        .Add("WifiSettingsOpener", &InternetMonitor::WifiSettingsOpener);
    return t;
  }();
  return &table;
}
