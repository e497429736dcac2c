/*
 * Finds the cameras in use and converts between world space and frame pixels by way of camera
 * space, where z is the distance ahead. The two point conversions are inverses and must change
 * together: both flip y and scale by the view's half size. That half size is fixed when
 * orthographic and grows with depth in perspective, a rule PixelsPerUnit shares.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"

#include <cmath>

namespace eng {

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  AllCameras(out);
  return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  out.clear();
  for (const auto& up : World::Get().objects()) {
    GameObject* o = up.get();
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    o->ForEachComponentOf<Camera>([&](Camera* c) {
      if (c->enabled()) out.push_back(c);
    });
  }
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (const auto& up : World::Get().objects()) {
    GameObject* o = up.get();
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    Camera* tagged = nullptr;
    o->ForEachComponentOf<Camera>([&](Camera* c) {
      if (!c->enabled()) return;
      if (!first) first = c;
      if (!tagged && c->CompareTag("MainCamera")) tagged = c;
    });
    // The walk ends at the first object with a tagged camera; the fallback answers only when there
    // is none.
    if (tagged) return tagged;
  }
  return first;
}

float Camera::aspect() const {
  float w = rect.width * Graphics::kWidth, h = rect.height * Graphics::kHeight;
  // A viewport without area takes the whole frame's ratio, about 1.78, which keeps the result
  // nonzero for the division in WorldToScreenPoint.
  return h > 1e-6f && w > 1e-6f ? w / h : static_cast<float>(Graphics::kWidth) / Graphics::kHeight;
}

SDL_FRect Camera::pixelRect() const {
  return {rect.x * Graphics::kWidth, rect.y * Graphics::kHeight, rect.width * Graphics::kWidth,
          rect.height * Graphics::kHeight};
}

SDL_Rect Camera::pixelRectInt() const {
  SDL_FRect r = pixelRect();
  // Rounding the edges rather than the sizes lets adjoining viewports meet without gap or overlap:
  // three that are 426.67 wide end at 427, 853 and 1280.
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Cameras ignore their scale, so a scaled parent never squashes the view.
Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    float h = orthographicSize, w = h * a;
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  SDL_FRect r = pixelRect();
  float nx = r.w > 0 ? (screen.x - r.x) / r.w * 2 - 1 : 0;
  float ny = r.h > 0 ? 1 - (screen.y - r.y) / r.h * 2 : 0;
  Vector3 v;
  if (orthographic) {
    v = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
  } else {
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Half the view height is the depth times the tangent of half the angle: at 60 degrees and
    // depth 10, about 5.77 units.
    v = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
  }
  return cameraToWorldMatrix().MultiplyPoint(v);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint(world);
  SDL_FRect r = pixelRect();
  float nx, ny;
  if (orthographic) {
    nx = v.x / (orthographicSize * aspect());
    ny = v.y / orthographicSize;
  } else {
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Keeps a point in the camera's own plane from dividing by zero. Points behind the camera keep
    // a negative z and come out mirrored, so callers must check the returned z before using x and
    // y.
    float z = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
    nx = v.x / (t * aspect() * z);
    ny = v.y / (t * z);
  }
  return {r.x + (nx + 1) * 0.5f * r.w, r.y + (1 - ny) * 0.5f * r.h, v.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vector3 dir;
  if (orthographic) {
    dir = transform()->forward();
  } else {
    // Relies on nearClipPlane being above 0: at 0 the near point is the camera's own position and
    // gives no direction.
    dir = (nearPoint - transform()->position()).Normalized();
  }
  return {nearPoint, dir.Normalized()};
}

float Camera::PixelsPerUnit(float depthAlongForward) const {
  float h = rect.height * Graphics::kHeight;
  // The same at every depth: size 5 on the full 720 pixel height gives 72.
  if (orthographic) return orthographicSize > 1e-6f ? h / (2 * orthographicSize) : 0;
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float z = std::max(depthAlongForward, 1e-4f);
  return h / (2 * t * z);
}

}  // namespace eng
