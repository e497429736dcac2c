/*
 * Turns a list of points into one batch of screen-space triangles. DrawWorld carries the points to
 * world space, measures the length along them, and projects each to a screen position with a half
 * width and colour. It then emits two triangles per segment and a disc per point. The outline
 * enters the same batch first, so the line itself covers its middle.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace eng {

void LineRenderer::setPositionCount(int n) {
  n = std::max(n, 0);
  Vector3 fill = positions_.empty() ? Vector3{} : positions_.back();
  positions_.resize(static_cast<size_t>(n), fill);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

namespace {

SDL_Color ToSdl(Color c) {
  // Adding 0.5 rounds to the nearest byte: 0.5 gives 128, where plain truncation would give 127.
  auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255 + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void AddDisc(std::vector<SDL_Vertex>& out, Vector2 c, float r, SDL_Color k) {
  // Larger discs get more slices, within 8 to 32: a radius of 15 pixels gives 13, a radius of 4
  // gives 8.
  int n = std::clamp(static_cast<int>(r * 0.9f), 8, 32);
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
    out.push_back({{c.x, c.y}, k, {0, 0}});
    out.push_back({{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r}, k, {0, 0}});
    out.push_back({{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r}, k, {0, 0}});
  }
}

}  // namespace

void LineRenderer::DrawWorld(const Camera& cam) {
  size_t n = positions_.size();
  if (n == 0) return;
  struct Pt {
    Vector2 s;
    float halfWidth;
    SDL_Color color;
    bool visible;
  };
  Matrix4x4 model = useWorldSpace ? Matrix4x4::Identity() : transform()->localToWorldMatrix();
  std::vector<Vector3> world(n);
  for (size_t i = 0; i < n; ++i) world[i] = model.MultiplyPoint(positions_[i]);
  // Width and colour run along the line's length, not its point count.
  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i)
    along[i] = along[i - 1] + Vector3::Distance(world[i - 1], world[i]);
  float total = along.back();
  std::vector<Pt> pts(n);
  for (size_t i = 0; i < n; ++i) {
    // Points at lengths 0, 1 and 4 get t = 0, 0.25 and 1. When all points coincide, the index
    // spreads them instead of a division by zero; a lone point takes the start values.
    float t = total > 1e-6f ? along[i] / total : (n > 1 ? static_cast<float>(i) / (n - 1) : 0);
    Vector3 s = cam.WorldToScreenPoint(world[i]);
    float w = Lerp(startWidth, endWidth, t) * widthMultiplier * cam.PixelsPerUnit(s.z);
    bool visible = cam.orthographic || s.z >= cam.nearClipPlane;
    pts[i] = {
        {s.x, s.y}, std::max(w * 0.5f, 0.5f), ToSdl(Color::Lerp(startColor, endColor, t)), visible};
  }

  std::vector<SDL_Vertex> v;
  // One pass of the whole line, every half width grown by `grow` pixels and, when given, in
  // one colour (the outline pass).
  auto pass = [&](float grow, const SDL_Color* only) {
    auto segment = [&](const Pt& a, const Pt& b) {
      // A segment with either end hidden is dropped whole, not cut at the near plane.
      if (!a.visible || !b.visible) return;
      Vector2 d = b.s - a.s;
      float len = d.Length();
      // Nearly coincident ends give no reliable normal to divide out; their discs still cover the
      // spot.
      if (len < 1e-3f) return;
      Vector2 nrm{-d.y / len, d.x / len};
      const float ha = a.halfWidth + grow, hb = b.halfWidth + grow;
      const SDL_Color ca = only ? *only : a.color, cb = only ? *only : b.color;
      Vector2 a0 = a.s + nrm * ha, a1 = a.s - nrm * ha;
      Vector2 b0 = b.s + nrm * hb, b1 = b.s - nrm * hb;
      v.push_back({{a0.x, a0.y}, ca, {0, 0}});
      v.push_back({{b0.x, b0.y}, cb, {0, 0}});
      v.push_back({{b1.x, b1.y}, cb, {0, 0}});
      v.push_back({{a0.x, a0.y}, ca, {0, 0}});
      v.push_back({{b1.x, b1.y}, cb, {0, 0}});
      v.push_back({{a1.x, a1.y}, ca, {0, 0}});
    };
    for (size_t i = 0; i + 1 < n; ++i) segment(pts[i], pts[i + 1]);
    // With two points the closing segment would only repeat the first one.
    if (loop && n > 2) segment(pts[n - 1], pts[0]);
    // Round caps and joints: a disc at every point.
    for (const Pt& p : pts)
      if (p.visible) AddDisc(v, p.s, p.halfWidth + grow, only ? *only : p.color);
  };
  if (outlineWidth > 0) {
    const SDL_Color ink = ToSdl(outlineColor);
    // The rim's pixel width comes from the first point's depth and stays the same along the whole
    // line.
    pass(outlineWidth * cam.PixelsPerUnit(cam.WorldToScreenPoint(world[0]).z), &ink);
  }
  pass(0, nullptr);
  Graphics::DrawTriangles(v.data(), static_cast<int>(v.size()));
}

}  // namespace eng
