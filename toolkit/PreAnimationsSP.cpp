/*
 * Starts the scale, move, colour and fade tweens for world objects. Transform presets build a
 * tween here and hand it to Finish, which picks the clock and attaches the completion; sprite
 * presets only arrange their arguments for ColorFades. No state is kept between calls, so presets
 * affect each other only through the tweens on a shared transform, which some of them kill before
 * starting. A null transform starts nothing, and its action does not run.
 */
#include "toolkit/PreAnimationsSP.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "toolkit/ColorFades.h"

namespace {

// The time mode and completion every preset ends with.
void Finish(eng::TweenHandle h, bool unscaled, PreAnimationsSP::Action action) {
  // StyleScale passes its own continuation as action here, so what runs on completion may start
  // another tween instead of being the caller's callback.
  h.SetUpdate(unscaled).OnComplete(std::move(action));
}

}  // namespace

void PreAnimationsSP::StyleScaleSim(eng::Transform* Object, eng::Vector3 NewScale, float Sec,
                                    bool DealtaTimeScale, Action action) {
  if (!Object) return;
  Finish(eng::Tween::Scale(Object, NewScale, Sec), DealtaTimeScale, std::move(action));
}

// Chains two tweens: the first one's completion starts the second, and the caller's action is
// attached only to the second. With Sec 0.5 the action therefore runs after about 1 s. If a
// killing preset hits the same transform during the first half, the scale stays where it was and
// the way back never starts.
void PreAnimationsSP::StyleScale(eng::Transform* Object, eng::Vector3 OrginalScale,
                                 eng::Vector3 NewScale, float Sec, bool DealtaTimeScale,
                                 Action action) {
  if (!Object) return;
  eng::Ref<eng::Transform> ref(Object);
  Finish(eng::Tween::Scale(Object, NewScale, Sec), DealtaTimeScale,
         [ref, OrginalScale, Sec, DealtaTimeScale, action = std::move(action)] {
           // The object may be gone by the time the first half ends, hence the test through ref.
           // In that case the second half and the action are both skipped.
           if (ref)
             Finish(eng::Tween::Scale(ref.get(), OrginalScale, Sec), DealtaTimeScale, action);
         });
}

void PreAnimationsSP::StyleMove(eng::Transform* Object, eng::Vector3 NewPos, float Sec,
                                bool DealtaTimeScale, Action action) {
  if (!Object) return;
  // Has to come before the new tween is created, or it would end that one too. It also stops a
  // scale running on this transform, not just an earlier move.
  eng::Tween::Kill(Object);
  Finish(eng::Tween::Move(Object, NewPos, Sec), DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleMoveSp(eng::Transform* Object, eng::Vector3 NewPos, float Sec,
                                  bool DealtaTimeScale, Action action) {
  if (!Object) return;
  // Speed-based, so the duration follows from the distance: with Sec 2, a path of 6 units takes 3
  // s.
  Finish(eng::Tween::Move(Object, NewPos, Sec).SetSpeedBased().SetEase(eng::Ease::Linear),
         DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleMoveX(eng::Transform* Object, float NewPosX, float Sec,
                                 bool DealtaTimeScale, Action action) {
  if (!Object) return;
  // Ends a StyleMoveY in progress as well, so calling the X and Y presets in turn on one transform
  // leaves only the later axis moving. Use StyleMove for both.
  eng::Tween::Kill(Object);
  Finish(eng::Tween::MoveX(Object, NewPosX, Sec), DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleMoveY(eng::Transform* Object, float NewPosY, float Sec,
                                 bool DealtaTimeScale, Action action) {
  if (!Object) return;
  eng::Tween::Kill(Object);
  Finish(eng::Tween::MoveY(Object, NewPosY, Sec), DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleLocalMove(eng::Transform* Object, eng::Vector3 NewPos, float Sec,
                                     bool DealtaTimeScale, Action action) {
  if (!Object) return;
  // No kill here, unlike the single-axis local presets below: a tween already running on the
  // transform carries on beside this one.
  Finish(eng::Tween::LocalMove(Object, NewPos, Sec), DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleLocalMoveX(eng::Transform* Object, float NewPosX, float Sec,
                                      bool DealtaTimeScale, Action action) {
  if (!Object) return;
  // The kill covers world-space moves too, as they are tweens on the same transform.
  eng::Tween::Kill(Object);
  Finish(eng::Tween::LocalMoveX(Object, NewPosX, Sec), DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleLocalMoveY(eng::Transform* Object, float NewPosY, float Sec,
                                      bool DealtaTimeScale, Action action) {
  if (!Object) return;
  eng::Tween::Kill(Object);
  Finish(eng::Tween::LocalMoveY(Object, NewPosY, Sec), DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleColor(eng::SpriteRenderer* SpriteRen, float Sec, eng::Color ChangeColor,
                                 bool DealtaTimeScale, Action action) {
  // Same result as the overload below; only the order of duration and colour differs between the
  // two.
  ColorFades::ColorTo(SpriteRen, ChangeColor, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleColor(eng::SpriteRenderer* SpriteRen, eng::Color Cor, float Sec,
                                 bool DealtaTimeScale, Action action) {
  ColorFades::ColorTo(SpriteRen, Cor, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleFadeOut(eng::SpriteRenderer* SpriteRen, float Sec, float FadeValue,
                                   bool DealtaTimeScale, Action action) {
  ColorFades::FadeTo(SpriteRen, FadeValue, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleFadeIn(eng::SpriteRenderer* SpriteRen, float Sec, float FadeValue,
                                  bool DealtaTimeScale, Action action) {
  ColorFades::FadeTo(SpriteRen, FadeValue, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleFadeOutAndIn(eng::SpriteRenderer* SpriteRen, float Sec,
                                        bool DealtaTimeScale, Action action) {
  // The two numbers are alpha targets in playing order. The first fade starts from whatever alpha
  // the sprite has.
  ColorFades::FadeTwice(SpriteRen, 0, 1, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleFadeInAndOut(eng::SpriteRenderer* SpriteRen, float Sec,
                                        bool DealtaTimeScale, Action action) {
  ColorFades::FadeTwice(SpriteRen, 1, 0, Sec, DealtaTimeScale, std::move(action));
}

void PreAnimationsSP::StyleFadeOutAndInDuel(eng::SpriteRenderer* FirstSpriteRen,
                                            eng::SpriteRenderer* SecSpriteRen, float Sec,
                                            bool DealtaTimeScale, Action action) {
  // Each sprite is paired with the alpha that follows it; swapping the pairs would change which
  // sprite fades first.
  ColorFades::FadeOneThenOther(FirstSpriteRen, 0, SecSpriteRen, 1, Sec, DealtaTimeScale,
                               std::move(action));
}

void PreAnimationsSP::StyleFadeInAndOutDuel(eng::SpriteRenderer* FirstSpriteRen,
                                            eng::SpriteRenderer* SecSpriteRen, float Sec,
                                            bool DealtaTimeScale, Action action) {
  ColorFades::FadeOneThenOther(FirstSpriteRen, 1, SecSpriteRen, 0, Sec, DealtaTimeScale,
                               std::move(action));
}
