// A short white streak behind a flying paper ball, so a throw reads as a throw: the last
// positions of the ball while it is fast, fading out once it slows, lands or is handed out
// again from the pool (a jump to the throw point starts a new streak).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"

#include <vector>

class PaperTrail : public eng::Component {
 public:
  eng::Ref<eng::LineRenderer> line;
  int points = 10;        // positions kept
  float minSpeed = 2.5f;  // slower than this, the streak fades
  float maxJump = 0.8f;   // a longer step between frames is a teleport, not flight

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::vector<eng::Vector3> trail_;  // kept, so a flight reuses its storage
};
