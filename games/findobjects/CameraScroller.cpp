#include "games/findobjects/CameraScroller.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace {
// Clamps into [lo, hi]; a range turned inside out (the picture is narrower than the view on
// that axis) gives its middle, so the view is centred on the picture instead of jumping.
float ClampAxis(float v, float lo, float hi) {
  if (lo > hi) return (lo + hi) / 2;
  return std::clamp(v, lo, hi);
}
}  // namespace

void CameraScroller::Awake() {
  if (!cam) cam = GetComponent<eng::Camera>();
  if (!cam) cam = eng::Camera::main();
  ComputeBounds();
}

void CameraScroller::ComputeBounds() {
  eng::Camera* c = cam.get();
  eng::SpriteRenderer* picture = background.get();
  if (!c || !picture) {
    minBounds = maxBounds = static_cast<eng::Vector2>(transform()->position());
    return;
  }
  const eng::Bounds b = picture->bounds();
  const eng::Vector3 centre = b.Center(), half = eng::Extents(b);
  const float h = c->orthographicSize;
  const float w = c->orthographicSize * c->aspect();
  minBounds = {centre.x - half.x + w, centre.y - half.y + h};
  maxBounds = {centre.x + half.x - w, centre.y + half.y - h};
}

eng::Vector3 CameraScroller::Clamped(eng::Vector3 p) const {
  p.x = ClampAxis(p.x, minBounds.x, maxBounds.x);
  p.y = ClampAxis(p.y, minBounds.y, maxBounds.y);
  return p;
}

void CameraScroller::Dragit() {
  float moved = 0;
  if (eng::Camera* c = cam.get(); c && !eng::Input::GetMouseButtonDown(0)) {
    // Logical pixels to world units: the view's height is twice the orthographic size.
    const float pixels = c->pixelRect().h;
    if (pixels > 0) moved = eng::Input::mouseDelta().x * (2 * c->orthographicSize / pixels);
  }
  eng::Vector3 p = transform()->position();
  p.x -= moved * scrollSpeed;
  transform()->setPosition(Clamped(p));
}
