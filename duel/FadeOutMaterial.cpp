/*
 * Each enabling turns collision and gravity back on, stops the body, makes the material opaque and
 * restarts the timer, so one object can be dropped again after a fade switched it off. Update then
 * works alpha out from the summed time alone.
 */
#include "duel/FadeOutMaterial.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

void FadeOutMaterial::OnEnable() {
  auto* renderer = GetComponent<eng::MeshRenderer>();
  if (!renderer) {
    eng::Debug::LogError("FadeOutMaterial on " + name() + ": the object has no MeshRenderer.");
    return;
  }
  material = renderer->material();
  if (auto* collider = GetComponent<eng::Collider>()) collider->setEnabled(true);
  if (auto* body = GetComponent<eng::Rigidbody>()) {
    body->useGravity = true;
    body->velocity = eng::Vector3{};
  }
  // StartFadeOut only restarts the timer, and Update leaves alpha alone during fadeDelay, so the
  // piece has to be opaque before the wait begins.
  SetAlpha(1);
  StartFadeOut();
}

void FadeOutMaterial::StartFadeOut() {
  if (!material) {
    eng::Debug::LogError("FadeOutMaterial on " + name() +
                         ": the material is not assigned or the MeshRenderer is missing.");
    return;
  }
  timer_ = 0;
  fadeTimer = 0;
  isFading = true;
}

void FadeOutMaterial::Update() {
  if (!isFading) return;
  timer_ += eng::Time::deltaTime();
  fadeTimer = static_cast<float>(timer_);
  if (timer_ < fadeDelay) return;
  // A duration of 0 (or less) ends the fade at once instead of dividing by it.
  double fraction =
      fadeDuration > 0 ? std::clamp((timer_ - fadeDelay) / fadeDuration, 0.0, 1.0) : 1.0;
  // Float time steps may fall a hair short of the end on the frame it is due.
  if (fraction > 1.0 - 1e-6) fraction = 1.0;
  // With a delay of 1 and a duration of 2, a timer of 1.5 gives a fraction of 0.25 and an alpha of
  // 0.75.
  SetAlpha(static_cast<float>(1.0 - fraction));
  if (fraction >= 1.0) {
    isFading = false;
    gameObject()->SetActive(false);
  }
}

void FadeOutMaterial::SetAlpha(float a) {
  if (!material) return;
  material->color.a = a;
}

const eng::OpTable* FadeOutMaterial::Ops() const {
  static const eng::OpTable table =
      eng::OpTable().Add("StartFadeOut", &FadeOutMaterial::StartFadeOut);
  return &table;
}
