// The scene's numbered sounds: one child audio source per clip of its container, in the
// container's order, so sound i is the i-th clip.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/SoundContainer.h"

#include <memory>
#include <vector>

class SoundManager : public eng::Component {
 public:
  static eng::Ref<SoundManager> instance;

  // True: Sounds is filled by the scene; false: built from Soundhandle at scene start.
  bool HandleMenual = false;
  std::shared_ptr<const SoundContainer> Soundhandle;
  std::vector<eng::Ref<eng::AudioSource>> Sounds;

  void Awake() override;
  void Start() override;
};
