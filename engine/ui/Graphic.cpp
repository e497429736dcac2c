/*
 * Turns rectangles given in an element's own space into drawing on the screen. FillShape and
 * ReportShape both go through AxisAligned and Place, so the pixels reported as covered match the
 * ones filled later; the two have to change together. A turned shape takes another path:
 * RoundedOutline builds its edge, the mapping moves the points and AppendFan cuts them into
 * triangles. DrawPicture splits the mapping into centre, size, angle and mirroring instead.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// A half turn still passes, as it just flips the signs of a and d; a quarter turn moves everything
// into b and c and fails.
bool AxisAligned(const Affine2D& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f; }

// The outline of a rectangle with rounded corners, counter-clockwise in UI space.
std::vector<Vector2> RoundedOutline(const Rect& r, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (radius <= 0.5f) return {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  constexpr int kSteps = 6;
  const Vector2 centres[4] = {{r.xMax() - radius, r.y + radius},
                              {r.xMax() - radius, r.yMax() - radius},
                              {r.x + radius, r.yMax() - radius},
                              {r.x + radius, r.y + radius}};
  std::vector<Vector2> pts;
  // Corners run bottom right, top right, top left, bottom left, each a quarter arc of 7 points 15
  // degrees apart: 28 points in all.
  for (int k = 0; k < 4; ++k) {
    float start = -90.0f + 90.0f * static_cast<float>(k);
    for (int i = 0; i <= kSteps; ++i) {
      float a = (start + 90.0f * static_cast<float>(i) / kSteps) * kDeg2Rad;
      pts.push_back({centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius});
    }
  }
  return pts;
}

}  // namespace

bool Graphic::HitTest(Vector2 screen) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

SDL_Color Graphic::ToSDL(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void Graphic::AppendFan(std::vector<SDL_Vertex>& out, const std::vector<Vector2>& pts, Color c) {
  SDL_Color col = ToSDL(c);
  // Testing i + 1 < size keeps an empty list from wrapping size_t below zero; under three points
  // nothing is added. A fan suits convex outlines: 28 points give 26 triangles.
  for (size_t i = 1; i + 1 < pts.size(); ++i)
    for (size_t k : {size_t{0}, i, i + 1})
      out.push_back({SDL_FPoint{pts[k].x, pts[k].y}, col, SDL_FPoint{0, 0}});
}

namespace {

// The screen rectangle and corner radius of a shape under an unturned mapping (a radius of 0: a
// plain rectangle), as FillShape draws it.
float Place(const Affine2D& m, const Rect& q, float rad, SDL_FRect& dst) {
  Vector2 p0 = m.Apply({q.x, q.y}), p1 = m.Apply({q.xMax(), q.yMax()});
  dst = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
         std::fabs(p1.y - p0.y)};
  // The smaller axis scale sets the radius, so under a scale of 2 by 1 a radius of 8 stays 8; it
  // is then held to half the shorter side.
  float scale = std::min(std::fabs(m.a), std::fabs(m.d));
  float rr = std::min(rad * scale, std::min(dst.w, dst.h) * 0.5f);
  return rr > 0.5f ? rr : 0.0f;
}

}  // namespace

void Graphic::ReportShape(const Affine2D& m, const Rect& r, float radius, int step) {
  if (r.width <= 0 || r.height <= 0 || !AxisAligned(m)) return;
  SDL_FRect dst;
  const float rr = Place(m, r, radius, dst);
  SDL_Rect rects[3];
  const int n = Graphics::OpaqueRects(dst, rr, rects);
  for (int i = 0; i < n; ++i) Graphics::AddOccluder(step, rects[i]);
}

void Graphic::FillShape(const Affine2D& m, const Rect& r, float radius, Color c, const Rect* hole,
                        float holeRadius) {
  if (c.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
  if (AxisAligned(m)) {
    SDL_FRect dst, under;
    const float rr = Place(m, r, radius, dst);
    if (hole && hole->width > 0 && hole->height > 0)
      Graphics::FillRoundedRect(dst, rr, c, under, Place(m, *hole, holeRadius, under));
    else if (rr > 0)
      Graphics::FillRoundedRect(dst, rr, c);
    else
      Graphics::FillRect(dst, c);
    return;
  }
  std::vector<Vector2> pts = RoundedOutline(r, radius);
  for (auto& p : pts) p = m.Apply(p);
  std::vector<SDL_Vertex> v;
  AppendFan(v, pts, c);
  Graphics::DrawTriangles(v.data(), static_cast<int>(v.size()));
}

void Graphic::DrawPicture(const Affine2D& m, const Rect& r, const Texture& tex, Color tint,
                          const SDL_Rect* src) {
  if (tint.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
  Vector2 c = m.Apply(r.center());
  float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  float w = r.width * sx, h = r.height * sy;
  if (w < 0.01f || h < 0.01f) return;
  // At scale 1, an element turned 30 degrees has b = -0.5 after the y flip, so the angle is -30.
  // An x scale of -1 comes out as a half turn plus the mirrored flag below.
  float angle = std::atan2(m.b, m.a) * kRad2Deg;
  // UI space has y up and the screen y down, so a plain mapping has a negative determinant;
  // a positive one means the element is mirrored.
  bool mirrored = m.Determinant() > 0;
  SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  Graphics::DrawTexture(tex, dst, tint, std::fabs(angle) < 0.01f ? 0 : angle, false, mirrored, src);
}

}  // namespace eng
