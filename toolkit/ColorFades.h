// The colour and alpha steps shared by the sprite and the UI presets: both kinds of target are
// `Colored`, so one implementation serves PreAnimationsSP and PreAnimationsUI alike. Every step
// runs on unscaled time when `unscaled` is true and calls `done` after its last tween.
#pragma once

#include "engine/math/Math.h"

#include <functional>

namespace eng {
class Colored;
}

class ColorFades {
 public:
  using Action = std::function<void()>;

  static void ColorTo(eng::Colored* target, eng::Color to, float sec, bool unscaled, Action done);
  static void FadeTo(eng::Colored* target, float alpha, float sec, bool unscaled, Action done);
  // Alpha to `first`, then to `second`, each over sec.
  static void FadeTwice(eng::Colored* target, float first, float second, float sec, bool unscaled,
                        Action done);
  // `a`'s alpha to aAlpha, then `b`'s alpha to bAlpha, each over sec (a cross-over of two).
  static void FadeOneThenOther(eng::Colored* a, float aAlpha, eng::Colored* b, float bAlpha,
                               float sec, bool unscaled, Action done);
};
