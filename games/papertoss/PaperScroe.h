// The scoring trigger inside the bin: a paper ball that reaches it has landed. It counts for
// the controller, stops where it is (gravity off, collider off, no speed), so it stays in the
// bin and cannot count again, and the bin's 3D score text, sparkles and a camera shake answer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

class PaperScroe : public eng::Component {
 public:
  int ballCounter = 0;  // balls this trigger has caught
  eng::Ref<eng::TextMesh> txScore;
  eng::Ref<eng::ParticleSystem> particlesScore;

  void Update() override;
  void OnTriggerEnter(eng::Collider* other) override;
};
