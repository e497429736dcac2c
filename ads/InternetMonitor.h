// The connectivity watch: every checkInterval seconds of game time, while the remote switch
// InternetCheckHandler is on, it shows its no-internet popup when the device is offline and
// hides it when the network is back. The popup's try-again button opens the system's network
// settings behind the grown-ups' gate (on a phone: the Wi-Fi settings). Lives on a kept-alive
// root object with its popup; the first monitor stays the only one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

class InternetMonitor : public eng::Component {
 public:
  static eng::Ref<InternetMonitor> instance;

  eng::Ref<eng::GameObject> noInternetPopup;
  eng::Ref<eng::Button> TryAgain;
  // Closes the popup; it stays away until the device has been online again, so an offline
  // child can still leave the screen and play.
  eng::Ref<eng::Button> CloseBtn;
  float checkInterval = 4;

  void Awake() override;
  void Start() override;
  eng::Routine CheckInternetStatus();
  void CheckInternetConnection();
  void OpenAndroidWiFiSettings();
  void WifiSettingsOpener();
  void ClosePopup();

  const eng::OpTable* Ops() const override;

 private:
  bool duplicate_ = false;
  bool closedWhileOffline_ = false;
};
