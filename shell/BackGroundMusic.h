// The background music: one object that lives across scene changes. Scenes may carry their own
// copy; a later copy silences and removes itself at set-up, so the first track plays on.
// Put this component on the object before its music source, so a copy is silenced in time.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

class BackGroundMusic : public eng::Component {
 public:
  static eng::Ref<BackGroundMusic> instance;

  eng::Ref<eng::AudioSource> Music;
  std::vector<eng::AudioClipPtr> OtherMusic;  // alternative tracks
  std::vector<bool> CheckMusicPlaying;        // one per alternative track

  void Awake() override;
};
