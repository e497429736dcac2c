// A scene's clip list: a plain data asset (not a scene object). Its order fixes the sound
// numbers that PreSounds plays.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <vector>

class SoundContainer {
 public:
  std::vector<eng::AudioClipPtr> AudiosClip;

  // The shell's standard list, made in code: 0 click, 1 pop, 2 cheer, 3 whoosh, 4 second
  // click, 5 high pop, 6 chime, 7 second whoosh.
  static std::shared_ptr<const SoundContainer> Standard();
};
