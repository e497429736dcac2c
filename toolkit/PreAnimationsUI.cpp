/*
 * Moves UI elements by their anchored position and fades or recolours images. Both move presets go
 * through RecMove, which tweens one axis by number, while the image presets pass their arguments
 * to ColorFades, as the sprite presets in PreAnimationsSP.cpp do. Moves on one rect replace each
 * other, whichever axis they use.
 */
#include "toolkit/PreAnimationsUI.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/ColorFades.h"

namespace {

// One axis of the anchored position (0: x, 1: y).
void RecMove(eng::RectTransform* rect, int axis, float to, float sec, bool unscaled,
             PreAnimationsUI::Action action) {
  // With no rect the action is dropped along with the move.
  if (!rect) return;
  // Kills by rect, not by axis: a Y move started during an X move leaves x where it had got to,
  // and the X move's action does not run.
  eng::Tween::Kill(rect);
  eng::Tween::To(
      rect,
      [rect, axis] {
        const eng::Vector2 p = rect->anchoredPosition();
        return axis == 0 ? p.x : p.y;
      },
      [rect, axis](float v) {
        // Reads the position afresh at each step and replaces one component, so changes made
        // elsewhere to the other axis survive. At (10, 40) with axis 0 and v 25, the rect goes to
        // (25, 40).
        eng::Vector2 p = rect->anchoredPosition();
        (axis == 0 ? p.x : p.y) = v;
        // p is a local copy, so the rect moves only through this call.
        rect->setAnchoredPosition(p);
      },
      to, sec)
      .SetUpdate(unscaled)
      .OnComplete(std::move(action));
}

}  // namespace

void PreAnimationsUI::StyleFadeOut(eng::Image* SpriteRen, float Sec, float FadeValue,
                                   bool DealtaTimeScale, Action action) {
  ColorFades::FadeTo(SpriteRen, FadeValue, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsUI::StyleFadeIn(eng::Image* SpriteRen, float Sec, float FadeValue,
                                  bool DealtaTimeScale, Action action) {
  ColorFades::FadeTo(SpriteRen, FadeValue, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsUI::StyleFadeOutAndIn(eng::Image* SpriteRen, float Sec, bool DealtaTimeScale,
                                        Action action) {
  ColorFades::FadeTwice(SpriteRen, 0, 1, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsUI::StyleFadeInAndOut(eng::Image* SpriteRen, float Sec, bool DealtaTimeScale,
                                        Action action) {
  ColorFades::FadeTwice(SpriteRen, 1, 0, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsUI::StyleFadeOutAndInDuel(eng::Image* FirstSpriteRen, eng::Image* SecSpriteRen,
                                            float Sec, bool DealtaTimeScale, Action action) {
  ColorFades::FadeOneThenOther(FirstSpriteRen, 0, SecSpriteRen, 1, Sec, DealtaTimeScale,
                               std::move(action));
}

void PreAnimationsUI::StyleFadeInAndOutDuel(eng::Image* FirstSpriteRen, eng::Image* SecSpriteRen,
                                            float Sec, bool DealtaTimeScale, Action action) {
  ColorFades::FadeOneThenOther(FirstSpriteRen, 1, SecSpriteRen, 0, Sec, DealtaTimeScale,
                               std::move(action));
}

void PreAnimationsUI::StyleRecMoveX(eng::RectTransform* Object, float NewPosX, float Sec,
                                    bool DealtaTimeScale, Action action) {
  RecMove(Object, 0, NewPosX, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsUI::StyleRecMoveY(eng::RectTransform* Object, float NewPosY, float Sec,
                                    bool DealtaTimeScale, Action action) {
  RecMove(Object, 1, NewPosY, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsUI::StyleColor(eng::Image* ImageRen, eng::Color Cor, float Sec,
                                 bool DealtaTimeScale, Action action) {
  ColorFades::ColorTo(ImageRen, Cor, Sec, DealtaTimeScale, std::move(action));
}
