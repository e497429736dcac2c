// A loose piece (the fighter's hat) that drops and fades away: every time its object is
// enabled it falls under gravity and, after fadeDelay, fades out over fadeDuration seconds,
// then switches its object off.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class FadeOutMaterial : public eng::Component {
 public:
  float fadeDuration = 2;
  float fadeDelay = 0;

  // The renderer's own material, whose alpha the fade sets.
  std::shared_ptr<eng::Material> material;
  float fadeTimer = 0;
  bool isFading = false;

  void OnEnable() override;
  void Update() override;
  void StartFadeOut();

  const eng::OpTable* Ops() const override;

 private:
  void SetAlpha(float a);
  // The timer summed in double, so the end lands on the frame it is due.
  double timer_ = 0;
};
