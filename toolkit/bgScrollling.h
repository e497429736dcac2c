// A texture that scrolls inside its renderer: every frame the "_MainTex" offset of the mesh
// renderer's shared material moves to (fraction of game time x speed, 0), so every renderer
// sharing that material scrolls together. At set-up it also plays the scene's particle systems
// "collision" and "partical1" above the other sprites; when disabled the offset goes back to
// what it was.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class bgScrollling : public eng::Component {
 public:
  float speed = 0;  // editor-set
  eng::Vector2 savedOffset;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetOffset(eng::Vector2 offset);
};
