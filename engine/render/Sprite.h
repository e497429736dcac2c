// A picture to draw in the world: a texture (or a rectangle of one, for atlases), how many of
// its pixels make one world unit, and the pivot the object's position marks.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class Camera;

class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture> texture;
  // Part of the texture in its pixels (y down); the whole picture when empty.
  std::optional<SDL_Rect> rect;
  float pixelsPerUnit = 100;
  // Fraction of the rectangle the object's position marks; (0, 0) is bottom left.
  Vector2 pivot{0.5f, 0.5f};

  // A picture from assets/ (placeholder and one logged error when missing).
  static std::shared_ptr<Sprite> Load(const std::string& assetPath, float pixelsPerUnit = 100,
                                      Vector2 pivot = {0.5f, 0.5f});
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                        std::optional<SDL_Rect> rect = std::nullopt,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

  // The rectangle of the texture used, in its pixels.
  SDL_Rect sourceRect() const;
  // Size in world units, before the object's scale.
  Vector2 size() const;
  // Corners in the object's local space (bottom left, bottom right, top right, top left), for
  // an extra scale; flipping mirrors around the pivot.
  std::array<Vector3, 4> LocalCorners(Vector2 scale = {1, 1}, bool flipX = false,
                                      bool flipY = false) const;
  // The world box of the drawn quad under `model`.
  Bounds WorldBounds(const Matrix4x4& model, Vector2 scale = {1, 1}, bool flipX = false,
                     bool flipY = false) const;
  // Draws the quad through the camera, tinted.
  void Draw(const Camera& cam, const Matrix4x4& model, Color tint, Vector2 scale = {1, 1},
            bool flipX = false, bool flipY = false) const;

  // A textured quad (corners as LocalCorners gives them) placed by `model`, with the texture's
  // src rectangle on it. Shared by sprites and world text.
  static void DrawQuad(const Camera& cam, const Matrix4x4& model, const Texture& tex,
                       const SDL_Rect& src, const std::array<Vector3, 4>& corners, Color tint);
};

}  // namespace eng
