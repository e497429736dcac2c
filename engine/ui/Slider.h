// A horizontal slider: a value between minValue and maxValue (always kept inside the range,
// rounded when wholeNumbers), shown by a fill image growing from the left and a handle, and
// dragged by the pointer while interactable. Listeners hear every change of the value, and
// only real changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <vector>

namespace eng {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  // The fill: a Filled image gets fillAmount, any other its right anchor moved to the value.
  Ref<Image> fill;
  // The handle: its anchors move to the value along its parent's width.
  Ref<RectTransform> handle;

  float value() const { return Constrain(value_); }
  // Sets the value (constrained) and tells the listeners when it changed.
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a share of the range, 0 to 1.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void AddListener(std::function<void(float)> listener);
  void RemoveAllListeners() { listeners_.clear(); }

  // The own flag and every canvas group above.
  bool IsInteractable() const;

  bool TakesPointer() const override { return true; }
  void OnEnable() override { UpdateVisuals(); }
  void LateUpdate() override { UpdateVisuals(); }
  void OnPointerDown() override { FollowPointer(); }
  void OnPointerDrag() override { FollowPointer(); }

 private:
  float Constrain(float v) const;
  void FollowPointer();
  void UpdateVisuals();

  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
