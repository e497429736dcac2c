// The start-up screen: asks for the media and storage permissions, applies the device settings
// (never sleep, multi-touch, the target frame rate) and, when in use, fills its loading bar at a
// fixed speed. It never leaves the screen itself: the ad manager hands over to the main menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

#include <cstdint>

class StartUpSCreen : public eng::Component {
 public:
  bool Loadingactive = false;
  eng::Ref<eng::Slider> LoadingBar;
  float BarSpeed = 0.2f;  // bar fill per second of game time
  bool NeverSleep = true;
  bool MultiTouch = false;
  int32_t TargetFps = 140;

  // Permissions, never-sleep, multi-touch, frame rate, then the empty bar.
  void Awake() override;
  void Update() override;

  // Both requests go out at once; the answers are not read.
  void RequestStoragePermission();
};
