// The tween presets of PreAnimationsSP for UI images and UI rectangles: same time-mode switch
// (DealtaTimeScale true: unscaled time), same single completion action after the last step.
// The image parameters keep the sprite presets' names (SpriteRen...).
#pragma once

#include "engine/math/Math.h"

#include <functional>

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

class PreAnimationsUI {
 public:
  using Action = std::function<void()>;

  static void StyleFadeOut(eng::Image* SpriteRen, float Sec, float FadeValue, bool DealtaTimeScale,
                           Action action);
  static void StyleFadeIn(eng::Image* SpriteRen, float Sec, float FadeValue, bool DealtaTimeScale,
                          Action action);
  static void StyleFadeOutAndIn(eng::Image* SpriteRen, float Sec, bool DealtaTimeScale,
                                Action action);
  static void StyleFadeInAndOut(eng::Image* SpriteRen, float Sec, bool DealtaTimeScale,
                                Action action);
  static void StyleFadeOutAndInDuel(eng::Image* FirstSpriteRen, eng::Image* SecSpriteRen, float Sec,
                                    bool DealtaTimeScale, Action action);
  static void StyleFadeInAndOutDuel(eng::Image* FirstSpriteRen, eng::Image* SecSpriteRen, float Sec,
                                    bool DealtaTimeScale, Action action);
  // Anchored position x / y, after killing the rectangle's tweens.
  static void StyleRecMoveX(eng::RectTransform* Object, float NewPosX, float Sec,
                            bool DealtaTimeScale, Action action);
  static void StyleRecMoveY(eng::RectTransform* Object, float NewPosY, float Sec,
                            bool DealtaTimeScale, Action action);
  static void StyleColor(eng::Image* ImageRen, eng::Color Cor, float Sec, bool DealtaTimeScale,
                         Action action);
};
