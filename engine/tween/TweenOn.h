// Object-bound tweens of the values that live outside transforms and colours: a slider's value,
// a sound's volume, a camera's orthographic size and a UI rectangle's anchored position. They
// are Tween::To with the right getter and setter, so every setting (ease, loops, unscaled time,
// completion, Tween::Kill on the component) works the same way.
#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class AudioSource;
class Camera;
class RectTransform;
class Slider;

class TweenOn {
 public:
  static TweenHandle SliderValue(Slider* s, float end, float duration);
  static TweenHandle Volume(AudioSource* a, float end, float duration);
  static TweenHandle OrthoSize(Camera* c, float end, float duration);
  static TweenHandle AnchorPos(RectTransform* r, Vector2 end, float duration);
  static TweenHandle AnchorPosX(RectTransform* r, float end, float duration);
  static TweenHandle AnchorPosY(RectTransform* r, float end, float duration);
};

}  // namespace eng
