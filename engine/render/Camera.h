// A view into the world: orthographic (2D screens) or perspective (3D scenes). Every active and
// enabled camera draws, in depth order, into its viewport rect of the 1280x720 frame.
//
// Screen points are logical pixels of the whole frame, origin top left, y down; their z is the
// distance from the camera along its forward. The view looks along the object's +z.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <SDL.h>

#include <vector>

namespace eng {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A part of the frame in fractions of its size; y is measured from the top.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
 public:
  // The first active, enabled camera tagged "MainCamera", else the first active, enabled one.
  static Camera* main();
  // Every active, enabled camera, in creation order.
  static std::vector<Camera*> allCameras();
  // The same into a list the caller keeps (per-frame paths allocate nothing).
  static void AllCameras(std::vector<Camera*>& out);

  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;       // lower draws first
  int cullingMask = ~0;  // bit per layer
  Color backgroundColor = Color::Hex(0x4FC3F7);
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  ViewportRect rect;

  // Width over height of the viewport.
  float aspect() const;
  // The viewport in logical pixels of the frame.
  SDL_FRect pixelRect() const;
  // Whole pixels, for clipping.
  SDL_Rect pixelRectInt() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // Screen (x, y, distance along forward) to world.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // World to screen (x, y) and the point's depth along the camera's forward.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // A ray from the near plane through the screen point.
  Ray ScreenPointToRay(Vector2 screen) const;
  // Logical pixels covered by one world unit at a given depth along forward (for widths of
  // lines and particles).
  float PixelsPerUnit(float depthAlongForward) const;
  bool SeesLayer(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer & 1u) != 0;
  }
};

}  // namespace eng
