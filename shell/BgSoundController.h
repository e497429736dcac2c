// A small object that lives across scene changes; the first one created wins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BgSoundController : public eng::Component {
 public:
  static eng::Ref<BgSoundController> instance;
  void Awake() override;
};
