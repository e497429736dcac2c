/*
 * Wraps a component's value in a getter and a setter and hands the pair to Tween::To, which does
 * all the timing. The component itself is passed as the target, and the raw pointers held by the
 * lambdas rely on that: the tween ends once its target is destroyed. A null component gives an
 * empty handle, so chained settings do nothing.
 */
#include "engine/tween/TweenOn.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace eng {

TweenHandle TweenOn::SliderValue(Slider* s, float end, float duration) {
  if (!s) return {};
  return Tween::To(
      s, [s] { return s->value(); }, [s](float v) { s->setValue(v); }, end, duration);
}

TweenHandle TweenOn::Volume(AudioSource* a, float end, float duration) {
  if (!a) return {};
  return Tween::To(
      a, [a] { return a->volume; }, [a](float v) { a->volume = v; }, end, duration);
}

TweenHandle TweenOn::OrthoSize(Camera* c, float end, float duration) {
  if (!c) return {};
  return Tween::To(
      c, [c] { return c->orthographicSize; }, [c](float v) { c->orthographicSize = v; }, end,
      duration);
}

TweenHandle TweenOn::AnchorPos(RectTransform* r, Vector2 end, float duration) {
  if (!r) return {};
  return Tween::To(
      r, [r] { return Vector3(r->anchoredPosition()); },
      [r](Vector3 v) {
        // Drops z, which exists only because the position travels through the Vector3 form of To.
        r->setAnchoredPosition({v.x, v.y});
      },
      Vector3(end), duration);
}

TweenHandle TweenOn::AnchorPosX(RectTransform* r, float end, float duration) {
  if (!r) return {};
  return Tween::To(
      r, [r] { return r->anchoredPosition().x; },
      [r](float x) {
        // Reads y again at every step, so an AnchorPosY tween can run on the same rectangle.
        r->setAnchoredPosition({x, r->anchoredPosition().y});
      },
      end, duration);
}

TweenHandle TweenOn::AnchorPosY(RectTransform* r, float end, float duration) {
  if (!r) return {};
  return Tween::To(
      r, [r] { return r->anchoredPosition().y; },
      [r](float y) {
        r->setAnchoredPosition({r->anchoredPosition().x, y});
      },
      end, duration);
}

}  // namespace eng
