#include "engine/render/Sprite.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace eng {

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath, float pixelsPerUnit,
                                     Vector2 pivot) {
  auto s = Create(Graphics::LoadTexture(assetPath), std::nullopt, pivot, pixelsPerUnit);
  s->name = assetPath;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture,
                                       std::optional<SDL_Rect> rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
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
  float ppu = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 100;
  return {r.w / ppu, r.h / ppu};
}

std::array<Vector3, 4> Sprite::LocalCorners(Vector2 scale, bool flipX, bool flipY) const {
  Vector2 s = size();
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
  SDL_Vertex v[4];
  float u0 = static_cast<float>(src.x) / tex.width,
        u1 = static_cast<float>(src.x + src.w) / tex.width;
  float vt = static_cast<float>(src.y) / tex.height,
        vb = static_cast<float>(src.y + src.h) / tex.height;
  const SDL_FPoint uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
  SDL_Color k{static_cast<Uint8>(Clamp01(tint.r) * 255 + 0.5f),
              static_cast<Uint8>(Clamp01(tint.g) * 255 + 0.5f),
              static_cast<Uint8>(Clamp01(tint.b) * 255 + 0.5f),
              static_cast<Uint8>(Clamp01(tint.a) * 255 + 0.5f)};
  Vector2 p[4];
  for (int i = 0; i < 4; ++i) {
    Vector3 s = cam.WorldToScreenPoint(model.MultiplyPoint(corners[static_cast<size_t>(i)]));
    if (!cam.orthographic && s.z < cam.nearClipPlane) return;  // behind or at the eye
    p[i] = {s.x, s.y};
    v[i] = {{s.x, s.y}, k, uv[i]};
  }
  // A quad that is still a rectangle on screen (the usual case) goes through the renderer's
  // copy, which filters when it scales or turns; anything skewed is drawn as two triangles.
  Vector2 e1 = p[1] - p[0], e2 = p[3] - p[0];
  float w = e1.Length(), h = e2.Length();
  if (w > 1e-3f && h > 1e-3f && std::fabs(Vector2::Dot(e1, e2)) < 1e-3f * w * h &&
      Vector2::Distance(p[0] + e1 + e2, p[2]) < 0.05f) {
    Vector2 c = (p[0] + p[2]) * 0.5f;
    float angle = std::atan2(e1.y, e1.x) * kRad2Deg;
    // Unmirrored, "up" (bottom left to top left) is a quarter turn anticlockwise on screen
    // from "right"; otherwise the picture is mirrored top to bottom in its own frame.
    bool mirrored = e1.x * e2.y - e1.y * e2.x > 0;
    Graphics::DrawTexture(tex, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, tint, angle, false, mirrored,
                          &src);
    return;
  }
  const SDL_Vertex tris[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
  Graphics::DrawTriangles(tris, 6, &tex);
}

}  // namespace eng
