// Moves the find-the-objects camera sideways within the picture while a finger drags. It sits
// on the main camera's object and keeps the whole view on the picture: the bounds come from the
// picture's world box and the camera's half-size, worked out once at set-up.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "toolkit/Singleton.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

class CameraScroller : public Singleton<CameraScroller> {
 public:
  eng::Ref<eng::SpriteRenderer> background;  // editor-set: the picture
  float scrollSpeed = 0.5f;                  // picture units moved per unit the finger moves
  eng::Vector2 minBounds, maxBounds;         // where the camera's centre may go
  eng::Ref<eng::Camera> cam;                 // the main camera (this object's when not set)
  bool isDraging = false;                    // the current touch is a drag, not a tap

  void Awake() override;

  // One frame of a held touch: follows the finger's horizontal movement and stays within the
  // bounds. The frame a finger lands it has not moved yet, wherever it landed.
  void Dragit();
  // Works out minBounds and maxBounds from the picture and the camera.
  void ComputeBounds();
  // The camera's centre put back within the bounds (a picture narrower than the view keeps
  // the camera on its middle).
  eng::Vector3 Clamped(eng::Vector3 p) const;
};
