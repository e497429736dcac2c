/*
 * Builds the colour presets from single tweens. The two-step fades start their second FadeTo from
 * the completion of the first, so the steps run in sequence and `done` travels along to the last
 * one. A null first target ends a call at once, without calling `done`.
 */
#include "toolkit/ColorFades.h"

#include "engine/core/Ref.h"
#include "engine/render/Graphics.h"
#include "engine/tween/Tween.h"

namespace {

// A safe hold on a Colored target across frames: the second step may start after the
// target has gone.
struct ColoredRef {
  // The life of the target is followed through its Object side, since the raw Colored pointer
  // cannot tell that its target has gone.
  explicit ColoredRef(eng::Colored* c) : ptr(c), life(dynamic_cast<eng::Object*>(c)) {}
  eng::Colored* get() const { return life ? ptr : nullptr; }
  eng::Colored* ptr;
  eng::Ref<eng::Object> life;
};

}  // namespace

void ColorFades::ColorTo(eng::Colored* target, eng::Color to, float sec, bool unscaled,
                         Action done) {
  if (!target) return;
  eng::Tween::Color(target, to, sec).SetUpdate(unscaled).OnComplete(std::move(done));
}

void ColorFades::FadeTo(eng::Colored* target, float alpha, float sec, bool unscaled, Action done) {
  if (!target) return;
  eng::Tween::Fade(target, alpha, sec).SetUpdate(unscaled).OnComplete(std::move(done));
}

void ColorFades::FadeTwice(eng::Colored* target, float first, float second, float sec,
                           bool unscaled, Action done) {
  if (!target) return;
  ColoredRef ref(target);
  FadeTo(target, first, sec, unscaled, [ref, second, sec, unscaled, done = std::move(done)] {
    // If the target went during the first step, get() gives null and FadeTo returns, so the chain
    // ends there without `done`.
    FadeTo(ref.get(), second, sec, unscaled, done);
  });
}

void ColorFades::FadeOneThenOther(eng::Colored* a, float aAlpha, eng::Colored* b, float bAlpha,
                                  float sec, bool unscaled, Action done) {
  if (!a) return;
  ColoredRef ref(b);
  FadeTo(a, aAlpha, sec, unscaled, [ref, bAlpha, sec, unscaled, done = std::move(done)] {
    FadeTo(ref.get(), bAlpha, sec, unscaled, done);
  });
}
