/*
 * Keeps a number in range and mirrors it in the fill and the handle. Pointer presses and drags go
 * through FollowPointer() and setNormalizedValue() to setValue(), which stores, refreshes the
 * visuals and then notifies. value() constrains again on reading, so a range changed directly
 * takes effect at once, and LateUpdate() brings the visuals in line.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would pass NaN through.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range, hence the second clamp: in 0 to 2.5, a value of 2.5 rounds to 3
  // and comes back to 2.
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void Slider::setValue(float v) {
  float before = value();
  value_ = Constrain(v);
  UpdateVisuals();
  if (value() == before) return;
  // A copy, so a listener may add or remove listeners while the loop runs.
  auto listeners = listeners_;
  float now = value();
  for (auto& fn : listeners) fn(now);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  // A reversed range works, as both differences change sign: 7.5 between 10 and 0 gives -2.5 / -10
  // = 0.25.
  return std::fabs(range) < 1e-9f ? 0 : Clamp01((value() - minValue) / range);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * Clamp01(t));
}

void Slider::AddListener(std::function<void(float)> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

bool Slider::IsInteractable() const {
  return interactable && gameObject() && CanvasGroup::InteractableOf(gameObject());
}

void Slider::FollowPointer() {
  if (!IsInteractable()) return;
  // The track is the handle's parent (or the fill's), else the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* h = handle.get()) track = dynamic_cast<RectTransform*>(h->parent());
  if (!track)
    if (Image* f = fill.get()) track = dynamic_cast<RectTransform*>(f->transform()->parent());
  if (!track) track = dynamic_cast<RectTransform*>(transform());
  if (!track) return;
  Rect r = track->rect();
  if (r.width <= 0) return;
  Vector2 local = track->ScreenToLocal(Input::mousePosition());
  setNormalizedValue((local.x - r.x) / r.width);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (Image* f = fill.get()) {
    if (f->type == Image::Type::Filled) {
      f->fillAmount = t;
    } else if (RectTransform* rt = f->rectTransform()) {
      rt->anchorMin.x = 0;
      rt->anchorMax.x = t;
    }
  }
  if (RectTransform* h = handle.get()) h->anchorMin.x = h->anchorMax.x = t;
}

}  // namespace eng
