#include "engine/ui/AnimatedPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPopFrom = 0.6f;
constexpr float kSlideDistance = 720.0f;

// 0 at the start, 1 at the end, overshooting and settling on the way.
float OutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

float OutBack(float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void AnimatedPanel::Awake() { Resolve(); }

void AnimatedPanel::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  if (!panel) {
    for (GameObject* child : gameObject()->Children())
      if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) {
        panel = rt;
        break;
      }
  }
  if (!panel) panel = dynamic_cast<RectTransform*>(transform());
  // The panel fading through its own group already fades an image on the same object.
  if (!backdrop && panel.get() != transform()) backdrop = GetComponent<Image>();
  if (Image* b = backdrop.get()) backdropAlpha_ = b->color().a;
  if (RectTransform* p = panel.get()) {
    panelScale_ = p->localScale();
    panelPos_ = p->anchoredPosition();
    CanvasGroup* g = p->gameObject()->GetComponent<CanvasGroup>();
    group_ = g ? g : p->gameObject()->AddComponent<CanvasGroup>();
  }
}

void AnimatedPanel::SetShown(bool on) {
  if (shown_ == on) return;
  shown_ = on;
  Trace::Emit("panel", {{"object", name()}, {"state", on ? "shown" : "hidden"}});
}

void AnimatedPanel::OnEnable() {
  if (playIntroOnEnable) {
    PlayIntro();
  } else {
    ApplyShown(1, 1);
    SetShown(true);
  }
}

void AnimatedPanel::OnDisable() {
  // An animation cut short by deactivation ends without its callback; the panel is left at
  // its full look for the next time it is shown.
  phase_ = Phase::Idle;
  onEnd_ = nullptr;
  ApplyShown(1, 1);
  SetShown(false);
}

void AnimatedPanel::PlayIntro(std::function<void()> onEnd) {
  Resolve();
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);  // its OnEnable starts one
  if (!isActiveAndEnabled()) {
    if (onEnd) onEnd();
    return;
  }
  phase_ = Phase::Intro;
  elapsed_ = 0;
  startFrame_ = Time::frameCount();
  onEnd_ = std::move(onEnd);
  ApplyShown(0, 0);
  SetShown(true);
  if (introDuration <= 0) Finish();
}

void AnimatedPanel::PlayOutro(std::function<void()> onEnd) {
  Resolve();
  if (!isActiveAndEnabled()) {
    if (onEnd) onEnd();
    return;
  }
  if (phase_ == Phase::Outro) {
    // Already closing: every caller hears the one end, in order.
    if (onEnd) {
      auto first = std::move(onEnd_);
      onEnd_ = [first = std::move(first), second = std::move(onEnd)] {
        if (first) first();
        second();
      };
    }
    return;
  }
  if (phase_ == Phase::Idle && !shown_) {
    // Already closed (an earlier outro ended and the panel stayed active).
    if (onEnd) onEnd();
    return;
  }
  // Close from the look shown now (an intro may be half way).
  outroFrom_ = phase_ == Phase::Intro && introDuration > 0 ? Clamp01(elapsed_ / introDuration) : 1;
  phase_ = Phase::Outro;
  elapsed_ = 0;
  startFrame_ = Time::frameCount();
  onEnd_ = std::move(onEnd);
  if (outroDuration <= 0) Finish();
}

void AnimatedPanel::Update() {
  if (phase_ == Phase::Idle || Time::frameCount() == startFrame_) return;
  elapsed_ += Time::unscaledDeltaTime();
  if (phase_ == Phase::Intro) {
    float u = Clamp01(elapsed_ / introDuration);
    float move = style == Style::Pop ? OutElastic(u) : (style == Style::SlideUp ? OutBack(u) : u);
    ApplyShown(move, u);
  } else {
    float u = Clamp01(elapsed_ / outroDuration);
    float k = outroFrom_ * (1 - u * u);
    ApplyShown(k, outroFrom_ * (1 - u));
  }
  if (elapsed_ + 1e-4f >= (phase_ == Phase::Intro ? introDuration : outroDuration)) Finish();
}

void AnimatedPanel::Finish() {
  Phase was = phase_;
  phase_ = Phase::Idle;
  auto done = std::move(onEnd_);
  onEnd_ = nullptr;
  if (was == Phase::Intro) {
    ApplyShown(1, 1);
  } else {
    ApplyShown(0, 0);
    SetShown(false);
  }
  if (done) done();
}

void AnimatedPanel::ApplyShown(float move, float fade) {
  fade = Clamp01(fade);
  if (Image* b = backdrop.get()) {
    Color c = b->color();
    c.a = backdropAlpha_ * fade;
    b->setColor(c);
  }
  RectTransform* p = panel.get();
  if (!p) return;
  // The panel itself comes in quicker than the backdrop, so the pop reads clearly.
  if (CanvasGroup* g = group_.get()) g->alpha = style == Style::Fade ? fade : Clamp01(fade * 2);
  switch (style) {
    case Style::Pop:
      p->setLocalScale(panelScale_ * (kPopFrom + (1 - kPopFrom) * move));
      break;
    case Style::SlideUp:
      p->setAnchoredPosition(panelPos_ + Vector2{0, -(1 - move) * kSlideDistance});
      break;
    case Style::Fade:
      break;
  }
}

}  // namespace eng
