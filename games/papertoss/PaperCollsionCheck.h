// The feedback trigger on the bin's rim: a paper ball that touches the bin gets a sound and a
// pulse. Nothing is counted here.
#pragma once

#include "engine/core/Component.h"

class PaperCollsionCheck : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider* other) override;
};
