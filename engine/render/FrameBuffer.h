// A view onto an ARGB8888 pixel buffer plus its own depth buffer, the target of the software
// 3D rasterizer. The pixels belong to someone else (an SDL surface, a screenshot buffer); the
// depth values belong to the frame buffer and match its size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/Math.h"

namespace eng {

// A rectangle in whole pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The widest part [c0, c1) of row y within [x0, x1) under one of the n rectangles (c0 == c1 ==
// x1 when none covers it): what a span may leave out under a face drawn later over it.
inline void WidestCover(const PixelRect* covers, int n, int y, int x0, int x1, int& c0, int& c1) {
  c0 = x1, c1 = x1;
  for (int k = 0; k < n; ++k) {
    const PixelRect& o = covers[k];
    if (y < o.y || y >= o.y + o.h) continue;
    const int a = std::max(o.x, x0), b = std::min(o.x + o.w, x1);
    if (b - a > c1 - c0) c0 = a, c1 = b;
  }
}

struct FrameBuffer {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitchPixels = 0;  // pitch: pixels from one row to the next
  std::vector<float> depth;                    // width * height, NDC z, smaller is nearer
  // Where normalized device coordinates land and where drawing is clipped; an empty rect means
  // the whole buffer. Split screens draw each camera into its own viewport.
  PixelRect viewport;

  FrameBuffer() = default;
  FrameBuffer(uint32_t* px, int w, int h, int pitch = 0) { Attach(px, w, h, pitch); }

  // Points the view at new pixels and sizes (and clears) the depth buffer to match.
  void Attach(uint32_t* px, int w, int h, int pitch = 0) {
    pixels = px;
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pitchPixels = pitch > 0 ? pitch : width;
    depth.assign(static_cast<size_t>(width) * height, std::numeric_limits<float>::infinity());
  }

  // n copies of a 32-bit word, sixteen bytes at a time: a plain loop stores four bytes a step
  // (the compiler leaves it scalar), which makes a whole-frame fill several times slower.
  static void FillWords(uint32_t* p, size_t n, uint32_t v) {
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi32(static_cast<int>(v));
    for (; n >= 16; n -= 16, p += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), w);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), w);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), w);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 12), w);
    }
    for (; n >= 4; n -= 4, p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), w);
#endif
    for (; n > 0; --n) *p++ = v;
  }

  // Called at the start of each 3D pass; also repairs a depth buffer of the wrong size.
  void ClearDepth() {
    const size_t n = static_cast<size_t>(width) * height;
    if (depth.size() != n) depth.resize(n);
    FarDepths(depth.data(), n);
  }

  // The depths of a rectangle (inside the buffer) cleared, for a pass that needs only those.
  void ClearDepth(const PixelRect& r) {
    const size_t n = static_cast<size_t>(width) * height;
    if (depth.size() != n) depth.resize(n);
    for (int y = r.y; y < r.y + r.h; ++y)
      FarDepths(depth.data() + static_cast<size_t>(y) * width + r.x, static_cast<size_t>(r.w));
  }

  // n depths set to infinity, sixteen bytes at a time.
  static void FarDepths(float* p, size_t n) {
    const float far = std::numeric_limits<float>::infinity();
#if defined(__SSE2__)
    const __m128 w = _mm_set1_ps(far);
    for (; n >= 16; n -= 16, p += 16) {
      _mm_storeu_ps(p, w);
      _mm_storeu_ps(p + 4, w);
      _mm_storeu_ps(p + 8, w);
      _mm_storeu_ps(p + 12, w);
    }
#endif
    for (; n > 0; --n) *p++ = far;
  }

  void Fill(uint32_t argb) {
    if (!pixels) return;
    for (int y = 0; y < height; ++y)
      FillWords(pixels + static_cast<size_t>(y) * pitchPixels, static_cast<size_t>(width), argb);
  }

  void SetViewport(int x, int y, int w, int h) { viewport = {x, y, w, h}; }
  void ResetViewport() { viewport = {}; }
  // The viewport actually used: the set one, or the whole buffer when it is empty.
  PixelRect EffectiveViewport() const {
    return viewport.w > 0 && viewport.h > 0 ? viewport : PixelRect{0, 0, width, height};
  }

  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * pitchPixels + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * pitchPixels + x]; }
  float DepthAt(int x, int y) const { return depth[static_cast<size_t>(y) * width + x]; }

  static uint32_t ToByte(float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); }

  static uint32_t Pack(Color c) {
    return ToByte(c.a) << 24 | ToByte(c.r) << 16 | ToByte(c.g) << 8 | ToByte(c.b);
  }

  static Color Unpack(uint32_t p) {
    return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f,
            (p >> 24) / 255.0f};
  }

  // Source-over blend of an opaque 0xRRGGBB colour with alpha 0..256 onto a pixel.
  static uint32_t Blend(uint32_t dst, uint32_t srcRgb, uint32_t alpha256) {
    uint32_t inv = 256 - alpha256;
    uint32_t rb = ((srcRgb & 0xFF00FFu) * alpha256 + (dst & 0xFF00FFu) * inv) >> 8 & 0xFF00FFu;
    uint32_t g = ((srcRgb & 0x00FF00u) * alpha256 + (dst & 0x00FF00u) * inv) >> 8 & 0x00FF00u;
    uint32_t da = dst >> 24;
    uint32_t a = (alpha256 * 255 + da * inv) >> 8;
    return a << 24 | rb | g;
  }

  // Source-over blend of a colour, using its alpha, onto a pixel.
  static uint32_t Blend(uint32_t dst, Color src) {
    return Blend(dst, Pack(src) & 0xFFFFFFu, static_cast<uint32_t>(Clamp01(src.a) * 256.0f + 0.5f));
  }
};

}  // namespace eng
