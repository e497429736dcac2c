/*
 * Turns a texture rectangle into a quad on the screen: pixels become world units, corners are laid
 * out around the pivot, the model matrix places them and the camera projects them. WorldBounds and
 * Draw both start from LocalCorners with the same scale and flips, so the box fits the picture
 * drawn.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace eng {

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath, float pixelsPerUnit,
                                     Vector2 pivot) {
  // Create names the sprite after the texture's own path; the requested path replaces that name
  // below.
  auto s = Create(Graphics::LoadTexture(assetPath), std::nullopt, pivot, pixelsPerUnit);
  s->name = assetPath;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture,
                                       std::optional<SDL_Rect> rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  // Must come before the move below, which leaves the parameter empty.
  if (texture) s->name = texture->path;
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

SDL_Rect Sprite::sourceRect() const {
  if (rect) return *rect;
  return texture ? SDL_Rect{0, 0, texture->width, texture->height} : SDL_Rect{0, 0, 0, 0};
}

Vector2 Sprite::size() const {
  SDL_Rect r = sourceRect();
  // A zero, negative or tiny ratio falls back to 100, so the division stays finite. At 100, 200 x
  // 50 pixels give 2 x 0.5 units.
  float ppu = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 100;
  return {r.w / ppu, r.h / ppu};
}

std::array<Vector3, 4> Sprite::LocalCorners(Vector2 scale, bool flipX, bool flipY) const {
  Vector2 s = size();
  // The pivot lands on local 0. A width of 2 with pivot.x 0.25 runs from -0.5 to 1.5, and flipX
  // then turns that into 0.5 to -1.5.
  float x0 = -pivot.x * s.x * scale.x, x1 = (1 - pivot.x) * s.x * scale.x;
  float y0 = -pivot.y * s.y * scale.y, y1 = (1 - pivot.y) * s.y * scale.y;
  std::array<Vector3, 4> c = {Vector3{x0, y0, 0}, Vector3{x1, y0, 0}, Vector3{x1, y1, 0},
                              Vector3{x0, y1, 0}};
  // Each corner keeps its texture corner, so mirroring the geometry mirrors the picture.
  for (Vector3& p : c) {
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
  }
  return c;
}

Bounds Sprite::WorldBounds(const Matrix4x4& model, Vector2 scale, bool flipX, bool flipY) const {
  std::array<Vector3, 4> c = LocalCorners(scale, flipX, flipY);
  // All four corners are moved before boxing, because a rotated quad can reach its extremes at any
  // of them.
  for (Vector3& p : c) p = model.MultiplyPoint(p);
  return BoundsOf(c);
}

void Sprite::Draw(const Camera& cam, const Matrix4x4& model, Color tint, Vector2 scale, bool flipX,
                  bool flipY) const {
  if (!texture) return;
  DrawQuad(cam, model, *texture, sourceRect(), LocalCorners(scale, flipX, flipY), tint);
}

void Sprite::DrawQuad(const Camera& cam, const Matrix4x4& model, const Texture& tex,
                      const SDL_Rect& src, const std::array<Vector3, 4>& corners, Color tint) {
  if (tex.width <= 0 || tex.height <= 0 || src.w <= 0 || src.h <= 0 || tint.a <= 0) return;
  Vector2 p[4];
  for (int i = 0; i < 4; ++i) {
    // There is no clipping here: under a perspective camera, one corner nearer than the near plane
    // drops the whole quad.
    Vector3 s = cam.WorldToScreenPoint(model.MultiplyPoint(corners[static_cast<size_t>(i)]));
    if (!cam.orthographic && s.z < cam.nearClipPlane) return;  // behind or at the eye
    p[i] = {s.x, s.y};
  }
  // Texture corners top left, top right, bottom right, bottom left.
  const Vector2 onScreen[4] = {p[3], p[2], p[1], p[0]};
  Graphics::DrawQuad(tex, &src, onScreen, tint);
}

}  // namespace eng
