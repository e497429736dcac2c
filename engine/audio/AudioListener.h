// The ears of the scene (it may sit on the camera) and the master controls of every source:
// the master volume and the master pause. Sources that ignore the listener's volume or pause
// are exempt (the background music ignores the master volume).
#pragma once

#include "engine/core/Component.h"

namespace eng {

class AudioListener : public Component {
 public:
  // Master volume, 0..1 (values outside are clamped).
  static float volume();
  static void setVolume(float v);
  // While paused, sources without ignoreListenerPause are silent and do not advance.
  static bool pause();
  static void setPause(bool paused);
  // Volume 1, not paused (tests, engine restart).
  static void Reset();
};

}  // namespace eng
