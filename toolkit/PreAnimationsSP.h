// Tween presets for transforms and sprites. Each runs its tweens on unscaled time when
// DealtaTimeScale is true (so it plays while the game's time is stopped), on game time
// otherwise, and runs `action` once after its last step. Presets that kill first end every
// tween on the transform without completing it, so a second call replaces the first (whose
// action then never runs); the others let tweens run side by side.
#pragma once

#include "engine/math/Math.h"

#include <functional>

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng

class PreAnimationsSP {
 public:
  using Action = std::function<void()>;

  static void StyleScaleSim(eng::Transform* Object, eng::Vector3 NewScale, float Sec,
                            bool DealtaTimeScale, Action action);
  // Scale to NewScale, then back to OrginalScale, each over Sec.
  static void StyleScale(eng::Transform* Object, eng::Vector3 OrginalScale, eng::Vector3 NewScale,
                         float Sec, bool DealtaTimeScale, Action action);
  static void StyleMove(eng::Transform* Object, eng::Vector3 NewPos, float Sec,
                        bool DealtaTimeScale, Action action);
  // Sec is a speed here, in world units per second, with a linear ease.
  static void StyleMoveSp(eng::Transform* Object, eng::Vector3 NewPos, float Sec,
                          bool DealtaTimeScale, Action action);
  static void StyleMoveX(eng::Transform* Object, float NewPosX, float Sec, bool DealtaTimeScale,
                         Action action);
  static void StyleMoveY(eng::Transform* Object, float NewPosY, float Sec, bool DealtaTimeScale,
                         Action action);
  static void StyleLocalMove(eng::Transform* Object, eng::Vector3 NewPos, float Sec,
                             bool DealtaTimeScale, Action action);
  static void StyleLocalMoveX(eng::Transform* Object, float NewPosX, float Sec,
                              bool DealtaTimeScale, Action action);
  static void StyleLocalMoveY(eng::Transform* Object, float NewPosY, float Sec,
                              bool DealtaTimeScale, Action action);

  static void StyleColor(eng::SpriteRenderer* SpriteRen, float Sec, eng::Color ChangeColor,
                         bool DealtaTimeScale, Action action);
  static void StyleColor(eng::SpriteRenderer* SpriteRen, eng::Color Cor, float Sec,
                         bool DealtaTimeScale, Action action);
  // Both fade alpha to FadeValue; the caller's value decides the direction.
  static void StyleFadeOut(eng::SpriteRenderer* SpriteRen, float Sec, float FadeValue,
                           bool DealtaTimeScale, Action action);
  static void StyleFadeIn(eng::SpriteRenderer* SpriteRen, float Sec, float FadeValue,
                          bool DealtaTimeScale, Action action);
  // Alpha to 0 then 1 / to 1 then 0, each over Sec.
  static void StyleFadeOutAndIn(eng::SpriteRenderer* SpriteRen, float Sec, bool DealtaTimeScale,
                                Action action);
  static void StyleFadeInAndOut(eng::SpriteRenderer* SpriteRen, float Sec, bool DealtaTimeScale,
                                Action action);
  // First sprite's alpha to 0, then the second's to 1 / first to 1, then second to 0.
  static void StyleFadeOutAndInDuel(eng::SpriteRenderer* FirstSpriteRen,
                                    eng::SpriteRenderer* SecSpriteRen, float Sec,
                                    bool DealtaTimeScale, Action action);
  static void StyleFadeInAndOutDuel(eng::SpriteRenderer* FirstSpriteRen,
                                    eng::SpriteRenderer* SecSpriteRen, float Sec,
                                    bool DealtaTimeScale, Action action);
};
