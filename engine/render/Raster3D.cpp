#include "engine/render/Raster3D.h"

#include "engine/core/RunState.h"
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace eng {

namespace {

// Screen positions are snapped to 1/16 pixel so edge tests are exact integers: shared edges then
// cover each pixel exactly once (top-left rule), whatever order the triangles come in.
constexpr int kSubPixel = 16;
constexpr int kHalfSubPixel = kSubPixel / 2;
// Triangles reaching further than this many viewport half-widths outside are clipped, which
// keeps snapped coordinates small; anything nearer is simply scissored per row.
constexpr float kGuardBand = 8.0f;
constexpr float kMinW = 1e-5f;

enum ClipCode : uint32_t {
  kLeft = 1u << 0,
  kRight = 1u << 1,
  kBottom = 1u << 2,
  kTop = 1u << 3,
  kNear = 1u << 4,
  kFar = 1u << 5,
  kGuardLeft = 1u << 6,
  kGuardRight = 1u << 7,
  kGuardBottom = 1u << 8,
  kGuardTop = 1u << 9,
  kTinyW = 1u << 10,
  kInvalid = 1u << 11,
};
constexpr uint32_t kOutsideBits = kLeft | kRight | kBottom | kTop | kNear | kFar;
constexpr uint32_t kClipBits =
    kNear | kFar | kGuardLeft | kGuardRight | kGuardBottom | kGuardTop | kTinyW;
constexpr uint32_t kClipPlanes[] = {kNear,       kFar,         kTinyW,   kGuardLeft,
                                    kGuardRight, kGuardBottom, kGuardTop};

struct Clip4 {
  float x, y, z, w;
};

// A corner on its way to the screen: clip-space position plus what gets interpolated.
struct ClipVert {
  float x, y, z, w;
  float r, g, b;  // lit colour, 0..255
  float u, v;
};

uint32_t ComputeCode(const Clip4& c) {
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w))
    return kInvalid;
  uint32_t code = 0;
  if (c.x < -c.w) code |= kLeft;
  if (c.x > c.w) code |= kRight;
  if (c.y < -c.w) code |= kBottom;
  if (c.y > c.w) code |= kTop;
  if (c.z < -c.w) code |= kNear;
  if (c.z > c.w) code |= kFar;
  float g = kGuardBand * c.w;
  if (c.x < -g) code |= kGuardLeft;
  if (c.x > g) code |= kGuardRight;
  if (c.y < -g) code |= kGuardBottom;
  if (c.y > g) code |= kGuardTop;
  if (c.w < kMinW) code |= kTinyW;
  return code;
}

// In double: a corner can be millions of units off screen while the crossing point must be
// exact to a fraction of a pixel.
double PlaneDistance(uint32_t plane, const ClipVert& v) {
  const double x = v.x, y = v.y, z = v.z, w = v.w, g = kGuardBand;
  switch (plane) {
    case kNear:
      return z + w;
    case kFar:
      return w - z;
    case kTinyW:
      return w - kMinW;
    case kGuardLeft:
      return x + g * w;
    case kGuardRight:
      return g * w - x;
    case kGuardBottom:
      return y + g * w;
    default:
      return g * w - y;
  }
}

ClipVert LerpVert(const ClipVert& a, const ClipVert& b, double t) {
  auto l = [t](float p, float q) { return static_cast<float>(p + (double(q) - p) * t); };
  return {l(a.x, b.x), l(a.y, b.y), l(a.z, b.z), l(a.w, b.w), l(a.r, b.r),
          l(a.g, b.g), l(a.b, b.b), l(a.u, b.u), l(a.v, b.v)};
}

constexpr int kMaxPolygon = 16;

// Sutherland-Hodgman against the planes in mask; returns the vertex count left in poly.
int ClipPolygon(ClipVert* poly, int n, uint32_t mask) {
  ClipVert tmp[kMaxPolygon];
  for (uint32_t plane : kClipPlanes) {
    if (!(mask & plane)) continue;
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const ClipVert& a = poly[i];
      const ClipVert& b = poly[(i + 1) % n];
      double da = PlaneDistance(plane, a), db = PlaneDistance(plane, b);
      if (da >= 0) tmp[m++] = a;
      if ((da >= 0) != (db >= 0)) tmp[m++] = LerpVert(a, b, da / (da - db));
    }
    n = m;
    for (int i = 0; i < n; ++i) poly[i] = tmp[i];
    if (n < 3) return 0;
  }
  return n;
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// floor(n / d) and the remainder in [0, d) for d > 0 and |n| well below 2^53 (edge numerators
// are products of snapped coordinates): the truncated double quotient is off by at most one,
// which the remainder corrects, so the integers are exact without a 64-bit integer division.
inline void FloorDivMod(int64_t n, int64_t d, int64_t& q, int64_t& r) {
  q = static_cast<int64_t>(static_cast<double>(n) / static_cast<double>(d));
  r = n - q * d;
  if (r < 0) {
    --q;
    r += d;
  } else if (r >= d) {
    ++q;
    r -= d;
  }
}

// Rounds to the nearest integer, ties to even, as std::llrint does in the default rounding
// mode, without the library call.
inline int64_t RoundToInt64(float f) {
#if defined(__SSE2__) && defined(__x86_64__)
  return _mm_cvtss_si64(_mm_set_ss(f));
#else
  return std::llrint(f);
#endif
}

struct Target {
  uint32_t* pixels;
  int pitch;
  float* depth;
  int depthPitch;
  int clipX0, clipY0, clipX1, clipY1;  // exclusive max
  int width;                           // pixels in a row of the buffer
  float vpX, vpY, vpW, vpH;
  // Opaque faces drawn later over the mesh being drawn (Graphics::OccludersOver): what lies
  // wholly under one of them is not drawn. When there are more than fit, Graphics::Hidden is
  // asked instead.
  int faces;
  bool moreFaces;
  PixelRect face[8];
};

// Whether the pixel box [x0, x1) x [y0, y1) lies wholly under one of the target's faces.
inline bool UnderFace(const Target& t, int x0, int y0, int x1, int y1) {
  if (t.moreFaces) return Graphics::Hidden(x0, y0, x1, y1);
  for (int k = 0; k < t.faces; ++k) {
    const PixelRect& o = t.face[k];
    if (x0 >= o.x && y0 >= o.y && x1 <= o.x + o.w && y1 <= o.y + o.h) return true;
  }
  return false;
}

struct Shade {
  uint32_t alpha256;
  bool blend;
  const uint32_t* texture;
  int texW, texH;
  Vector2 offset;  // wrapped into [0, 1)
};

// One edge's bound on a row's span, stepped from row to row without dividing: the bound is
// floor(m / d) for a numerator m that changes by a fixed amount per row, kept as a quotient and
// a remainder in [0, d). Gives exactly the divisions the reference path makes on every row.
struct EdgeWalk {
  int side;  // +1: the edge limits the span on the left, -1: on the right, 0: horizontal
  int64_t q, r, d, dq, dr;

  // Branchless: whether the remainder carries depends on the edge's slope, row by row, which a
  // branch predictor guesses badly.
  int64_t Next() {
    const int64_t bound = q;
    r += dr;
    const int64_t carry = r >= d;
    q += dq + carry;
    r -= d & -carry;
    return bound;
  }
};

// Everything a triangle's spans need, set up once per triangle.
struct Setup {
  int row0, row1;
  int64_t edgeA[3], edgeK[3], edgeStep[3];
  EdgeWalk walk[3];
  float originX, originY;
  float z0, dzdx, dzdy;
  // Interpolated attributes in the order FillSpans reads them.
  float attr0[6], attrDx[6], attrDy[6];
  uint32_t rgb;
  // Opaque faces drawn later over part of the triangle: the pixels of its flat opaque spans
  // under them are left out.
  int covers = 0;
  PixelRect cover[4];
};

// Calls draw(from, to) for the pixels of span [x0, x1] on row py left when the widest part under
// the triangle's covering faces is taken out (the whole span when it has none).
template <class Draw>
[[gnu::always_inline]] inline void ForUncoveredParts(const Setup& s, int py, int x0, int x1,
                                                     Draw&& draw) {
  if (!s.covers) return draw(x0, x1);
  int c0, c1;
  WidestCover(s.cover, s.covers, py, x0, x1 + 1, c0, c1);
  if (c0 > x0) draw(x0, c0 - 1);
  if (c1 <= x1) draw(c1, x1);
}

inline uint32_t ToByte255(float v) {
  return v <= 0 ? 0u : (v >= 255 ? 255u : static_cast<uint32_t>(v + 0.5f));
}

// Wraps a texel coordinate into [0, size); most coordinates are in range already.
inline int WrapTexel(int i, int size) {
  if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) return i;
  i %= size;
  return i < 0 ? i + size : i;
}

inline int FloorToInt(float f) {
  int i = static_cast<int>(f);
  return f < static_cast<float>(i) ? i - 1 : i;
}

SpanFill gSpanFill = SpanFill::Wide;
SpanVector gSpanVector = SpanVector::Widest;
[[maybe_unused]] const bool kSpanFillReset = RunState::Register(
    "Raster3D",
    [] {
      gSpanFill = SpanFill::Wide;
      gSpanVector = SpanVector::Widest;
    },
    RunState::Phase::Engine);

#if defined(__SSE2__)
// The processor runs AVX2 (and the system keeps its registers), asked once; SetSpanVector
// picks whether the eight-lane kernels may be used.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

inline bool EightLanes() { return kHasAvx2 && gSpanVector == SpanVector::Widest; }
#endif

// The span of row py (inclusive, clipped); false when the row is empty. The reference divides
// per edge and row; the wide path steps each edge's bound (the same integers).
template <bool kWide>
[[gnu::always_inline]] inline bool RowSpan(const Target& t, Setup& s, int64_t& lo, int64_t& hi) {
  lo = t.clipX0, hi = t.clipX1 - 1;
  bool empty = false;
  for (int k = 0; k < 3; ++k) {
    const int64_t a = s.edgeA[k], kk = s.edgeK[k];
    s.edgeK[k] += s.edgeStep[k];
    if constexpr (kWide) {
      EdgeWalk& w = s.walk[k];
      if (w.side > 0)
        lo = std::max(lo, w.Next());
      else if (w.side < 0)
        hi = std::min(hi, w.Next());
      else if (kk < 0)
        empty = true;
    } else {
      if (a > 0) {
        lo = std::max(lo, CeilDiv(-kk, a));
      } else if (a < 0) {
        hi = std::min(hi, FloorDiv(kk, -a));
      } else if (kk < 0) {
        empty = true;
      }
    }
  }
  return !empty && lo <= hi;
}

#if defined(__SSE2__)
// Lane masks for four columns' bits.
alignas(16) constexpr int32_t kLaneMasks[16][4] = {
    {0, 0, 0, 0},   {-1, 0, 0, 0},   {0, -1, 0, 0},   {-1, -1, 0, 0},
    {0, 0, -1, 0},  {-1, 0, -1, 0},  {0, -1, -1, 0},  {-1, -1, -1, 0},
    {0, 0, 0, -1},  {-1, 0, 0, -1},  {0, -1, 0, -1},  {-1, -1, 0, -1},
    {0, 0, -1, -1}, {-1, 0, -1, -1}, {0, -1, -1, -1}, {-1, -1, -1, -1}};

#endif

#if defined(__SSE2__)
__attribute__((target("avx2"))) void FlatOpaqueSpanWide8(uint32_t* prow, float* drow, int first,
                                                         int x0, int x1, float z, float dzdx,
                                                         uint32_t colour, int width);  // below
#endif

// A flat, opaque span four pixels at a time: the same depths (z + dz * i in single precision)
// and the same tests as the one-by-one loop, so the pixels are identical. Pixels x0..x1 of a
// span that starts at `first`: each pixel's depth is z + dzdx * (x - first) whichever part of
// the span is drawn.
inline void FlatOpaqueSpanWide(uint32_t* prow, float* drow, int first, int x0, int x1, float z,
                               float dzdx, uint32_t colour, int width) {
  int x = x0;
#if defined(__SSE2__)
  if (EightLanes()) return FlatOpaqueSpanWide8(prow, drow, first, x0, x1, z, dzdx, colour, width);
  const __m128 vz = _mm_set1_ps(z), vdz = _mm_set1_ps(dzdx), four = _mm_set1_ps(4);
  const __m128i vc = _mm_set1_epi32(static_cast<int>(colour));
  __m128 idx = _mm_add_ps(_mm_setr_ps(0, 1, 2, 3), _mm_set1_ps(static_cast<float>(x0 - first)));
  // Eight at a time while all eight are nearer, as on the first faces drawn over the cleared
  // depths; from the first eight with a pixel behind on, four at a time. idx + 4 is the next
  // group's idx either way (small whole numbers, exact).
  for (; x + 7 <= x1; x += 8) {
    const __m128 idx1 = _mm_add_ps(idx, four);
    const __m128 zz0 = _mm_add_ps(vz, _mm_mul_ps(vdz, idx));
    const __m128 zz1 = _mm_add_ps(vz, _mm_mul_ps(vdz, idx1));
    const __m128 nearer = _mm_and_ps(_mm_cmplt_ps(zz0, _mm_loadu_ps(drow + x)),
                                     _mm_cmplt_ps(zz1, _mm_loadu_ps(drow + x + 4)));
    if (_mm_movemask_ps(nearer) != 15) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(prow + x), vc);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(prow + x + 4), vc);
    _mm_storeu_ps(drow + x, zz0);
    _mm_storeu_ps(drow + x + 4, zz1);
    idx = _mm_add_ps(idx1, four);
  }
  for (; x + 3 <= x1; x += 4, idx = _mm_add_ps(idx, four)) {
    const __m128 zz = _mm_add_ps(vz, _mm_mul_ps(vdz, idx));
    const __m128 old = _mm_loadu_ps(drow + x);
    const __m128 nearer = _mm_cmplt_ps(zz, old);
    const int mask = _mm_movemask_ps(nearer);
    if (mask == 0) continue;
    if (mask == 15) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(prow + x), vc);
      _mm_storeu_ps(drow + x, zz);
      continue;
    }
    const __m128i m = _mm_castps_si128(nearer);
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prow + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(prow + x),
                     _mm_or_si128(_mm_and_si128(m, vc), _mm_andnot_si128(m, px)));
    _mm_storeu_ps(drow + x, _mm_or_ps(_mm_and_ps(nearer, zz), _mm_andnot_ps(nearer, old)));
  }
  // The last one to three pixels as one masked group, where the row has room for four.
  if (x <= x1 && x + 4 <= width) {
    const __m128i inside =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneMasks[(1u << (x1 - x + 1)) - 1]));
    const __m128 zz = _mm_add_ps(vz, _mm_mul_ps(vdz, idx));
    const __m128 old = _mm_loadu_ps(drow + x);
    const __m128i m = _mm_and_si128(inside, _mm_castps_si128(_mm_cmplt_ps(zz, old)));
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prow + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(prow + x),
                     _mm_or_si128(_mm_and_si128(m, vc), _mm_andnot_si128(m, px)));
    _mm_storeu_ps(drow + x, _mm_or_ps(_mm_and_ps(_mm_castsi128_ps(m), zz),
                                      _mm_andnot_ps(_mm_castsi128_ps(m), old)));
    return;
  }
#else
  (void)width;
#endif
  for (; x <= x1; ++x) {
    const float zz = z + dzdx * static_cast<float>(x - first);
    if (zz < drow[x]) {
      prow[x] = colour;
      drow[x] = zz;
    }
  }
}

#if defined(__SSE2__)
// The same eight pixels to a register (AVX2, no fused multiply-add: the same products and sums,
// so the same bits).
__attribute__((target("avx2"))) void FlatOpaqueSpanWide8(uint32_t* prow, float* drow, int first,
                                                         int x0, int x1, float z, float dzdx,
                                                         uint32_t colour, int width) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256 vz = _mm256_set1_ps(z), vdz = _mm256_set1_ps(dzdx), eight = _mm256_set1_ps(8);
  const __m256i vc = _mm256_set1_epi32(static_cast<int>(colour));
  __m256 idx =
      _mm256_add_ps(_mm256_cvtepi32_ps(steps), _mm256_set1_ps(static_cast<float>(x0 - first)));
  int x = x0;
  // Sixteen a loop: whole runs of pixels in front (the first surfaces over the cleared depths)
  // or behind (surfaces drawn behind nearer ones) take one test for both registers.
  for (; x + 15 <= x1; x += 16) {
    const __m256 idx1 = _mm256_add_ps(idx, eight);
    const __m256 zz0 = _mm256_add_ps(vz, _mm256_mul_ps(vdz, idx));
    const __m256 zz1 = _mm256_add_ps(vz, _mm256_mul_ps(vdz, idx1));
    idx = _mm256_add_ps(idx1, eight);
    const __m256 old0 = _mm256_loadu_ps(drow + x), old1 = _mm256_loadu_ps(drow + x + 8);
    const __m256 nearer0 = _mm256_cmp_ps(zz0, old0, _CMP_LT_OQ);
    const __m256 nearer1 = _mm256_cmp_ps(zz1, old1, _CMP_LT_OQ);
    const int mask = _mm256_movemask_ps(nearer0) | _mm256_movemask_ps(nearer1) << 8;
    if (mask == 0) continue;
    __m256i* out = reinterpret_cast<__m256i*>(prow + x);
    if (mask == 0xFFFF) {
      _mm256_storeu_si256(out, vc);
      _mm256_storeu_si256(out + 1, vc);
      _mm256_storeu_ps(drow + x, zz0);
      _mm256_storeu_ps(drow + x + 8, zz1);
      continue;
    }
    _mm256_storeu_si256(
        out, _mm256_blendv_epi8(_mm256_loadu_si256(out), vc, _mm256_castps_si256(nearer0)));
    _mm256_storeu_si256(
        out + 1, _mm256_blendv_epi8(_mm256_loadu_si256(out + 1), vc, _mm256_castps_si256(nearer1)));
    _mm256_storeu_ps(drow + x, _mm256_blendv_ps(old0, zz0, nearer0));
    _mm256_storeu_ps(drow + x + 8, _mm256_blendv_ps(old1, zz1, nearer1));
  }
  for (; x + 7 <= x1; x += 8, idx = _mm256_add_ps(idx, eight)) {
    const __m256 zz = _mm256_add_ps(vz, _mm256_mul_ps(vdz, idx));
    const __m256 old = _mm256_loadu_ps(drow + x);
    const __m256 nearer = _mm256_cmp_ps(zz, old, _CMP_LT_OQ);
    const int mask = _mm256_movemask_ps(nearer);
    if (mask == 0) continue;
    __m256i* out = reinterpret_cast<__m256i*>(prow + x);
    if (mask == 255) {
      _mm256_storeu_si256(out, vc);
      _mm256_storeu_ps(drow + x, zz);
      continue;
    }
    _mm256_storeu_si256(
        out, _mm256_blendv_epi8(_mm256_loadu_si256(out), vc, _mm256_castps_si256(nearer)));
    _mm256_storeu_ps(drow + x, _mm256_blendv_ps(old, zz, nearer));
  }
  // The last one to seven pixels as one masked group, where the row has room for eight.
  if (x <= x1 && x + 8 <= width) {
    const __m256 inside =
        _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(x1 - x + 1), steps));
    const __m256 zz = _mm256_add_ps(vz, _mm256_mul_ps(vdz, idx));
    const __m256 old = _mm256_loadu_ps(drow + x);
    const __m256 m = _mm256_and_ps(inside, _mm256_cmp_ps(zz, old, _CMP_LT_OQ));
    __m256i* out = reinterpret_cast<__m256i*>(prow + x);
    _mm256_storeu_si256(out,
                        _mm256_blendv_epi8(_mm256_loadu_si256(out), vc, _mm256_castps_si256(m)));
    _mm256_storeu_ps(drow + x, _mm256_blendv_ps(old, zz, m));
    return;
  }
  for (; x <= x1; ++x) {
    const float zz = z + dzdx * static_cast<float>(x - first);
    if (zz < drow[x]) {
      prow[x] = colour;
      drow[x] = zz;
    }
  }
}
#endif

#if defined(__SSE2__)
// FloorToInt of four lanes. A lane outside the int range comes out as INT_MIN or INT_MAX, which
// no texture holds, so it takes the one-by-one path.
[[gnu::always_inline]] inline __m128i FloorToInt4(__m128 f) {
  const __m128i i = _mm_cvttps_epi32(f);
  return _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(f, _mm_cvtepi32_ps(i))));
}

// WrapTexel for -size <= i < 2 size (one period of repeat each way); anything further stays
// outside [0, size).
[[gnu::always_inline]] inline __m128i WrapOnce4(__m128i i, __m128i size) {
  const __m128i below = _mm_cmpgt_epi32(_mm_setzero_si128(), i);
  const __m128i above = _mm_cmpgt_epi32(i, _mm_sub_epi32(size, _mm_set1_epi32(1)));
  return _mm_sub_epi32(_mm_add_epi32(i, _mm_and_si128(below, size)), _mm_and_si128(above, size));
}

[[gnu::always_inline]] inline __m128i Inside4(__m128i i, __m128i size) {
  return _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), i), _mm_cmpgt_epi32(size, i));
}

// What the groups of one textured span share: the depth, 1/w, u/w and v/w at its first pixel
// and their steps per pixel, the texture and the colour.
struct TexSpan {
  __m128 z, dz, w, dw, u, du, v, dv, offU, offV, texW, texH, rowW;
  __m128i texWi, texHi, periodX, periodY, rowPair, mul;
  const uint32_t* texture;
  const uint32_t* row;  // kRow: the one texture row the part reads
  bool white;
};

// A textured span's groups of four. kDivide: 1/w changes along the span, so every pixel divides
// (else all divide by the same and rowW is the quotient). kWrap: texels are repeated one period
// either way, and a group reaching further goes to pixel(); without it every texel of the part
// is known to lie in one period, periodX and periodY texels away from the texture. kRow (without
// wrap): v is the same for every pixel of the part, which all read texel row `row`. kWhite: the
// colour is known to be white (c.white).
template <bool kDivide, bool kWrap, bool kRow, bool kWhite = false, typename Pixel>
[[gnu::always_inline]] inline int TexturedGroups(uint32_t* prow, float* drow, int first, int x0,
                                                 int x1, const TexSpan& c, Pixel& pixel) {
  static_assert(!(kRow && kWrap), "one row is known only without wrap");
  const __m128 four = _mm_set1_ps(4), one = _mm_set1_ps(1.0f);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Pixel x is the span's (x - first)-th, whichever part of it is drawn.
  __m128 idx = _mm_add_ps(_mm_setr_ps(0, 1, 2, 3), _mm_set1_ps(static_cast<float>(x0 - first)));
  int x = x0;
  for (; x + 3 <= x1; x += 4, idx = _mm_add_ps(idx, four)) {
    const __m128 zz = _mm_add_ps(c.z, _mm_mul_ps(c.dz, idx));
    const __m128 old = _mm_loadu_ps(drow + x);
    const __m128 nearer = _mm_cmplt_ps(zz, old);
    if (_mm_movemask_ps(nearer) == 0) continue;
    __m128 w = c.rowW;
    if constexpr (kDivide) w = _mm_div_ps(one, _mm_add_ps(c.w, _mm_mul_ps(c.dw, idx)));
    const __m128 u = _mm_add_ps(_mm_mul_ps(_mm_add_ps(c.u, _mm_mul_ps(c.du, idx)), w), c.offU);
    __m128i tx = FloorToInt4(_mm_mul_ps(u, c.texW));
    __m128i ty = _mm_setzero_si128();
    if constexpr (!kRow) {
      const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_add_ps(c.v, _mm_mul_ps(c.dv, idx)), w), c.offV);
      ty = FloorToInt4(_mm_mul_ps(_mm_sub_ps(one, v), c.texH));
    }
    const __m128i live = _mm_castps_si128(nearer);
    if constexpr (kWrap) {
      tx = WrapOnce4(tx, c.texWi);
      ty = WrapOnce4(ty, c.texHi);
      const __m128i inside = _mm_and_si128(Inside4(tx, c.texWi), Inside4(ty, c.texHi));
      if (_mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(inside, live))) != 0) {
        for (int k = 0; k < 4; ++k) pixel(x + k, x + k - first);
        continue;
      }
    } else {
      tx = _mm_sub_epi32(tx, c.periodX);
      ty = _mm_sub_epi32(ty, c.periodY);
    }
    // ty * texW + tx from 16-bit halves (both sizes are below 2^15), or tx along the one row;
    // lanes that do not draw read texel 0.
    // The indices are never negative: taken from the register two at a time, as 64 bits.
    uint32_t t[4];
#if defined(__x86_64__)
    if constexpr (kRow) {
      const __m128i at = _mm_and_si128(live, tx);
      const auto lo = static_cast<uint64_t>(_mm_cvtsi128_si64(at));
      const auto hi = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(at, at)));
      t[0] = c.row[static_cast<uint32_t>(lo)], t[1] = c.row[lo >> 32];
      t[2] = c.row[static_cast<uint32_t>(hi)], t[3] = c.row[hi >> 32];
    } else
#endif
    {
      alignas(16) int32_t at[4];
      const uint32_t* tex = c.texture;
      if constexpr (kRow) {
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_and_si128(live, tx));
        tex = c.row;
      } else {
        const __m128i pair = _mm_or_si128(tx, _mm_slli_epi32(ty, 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_and_si128(live, _mm_madd_epi16(pair, c.rowPair)));
      }
      for (int k = 0; k < 4; ++k) t[k] = tex[at[k]];
    }
    const __m128i texel =
        _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t[0])),
                                              _mm_cvtsi32_si128(static_cast<int>(t[1]))),
                           _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t[2])),
                                              _mm_cvtsi32_si128(static_cast<int>(t[3]))));
    // Texels with alpha below one half (top bit clear) are cut out.
    const __m128i keep = _mm_and_si128(live, _mm_srai_epi32(texel, 31));
    const int keepMask = _mm_movemask_ps(_mm_castsi128_ps(keep));
    if (keepMask == 0) continue;
    __m128i colour;
    if (kWhite || c.white) {
      colour = _mm_or_si128(texel, opaque);
    } else {
      const __m128i zero = _mm_setzero_si128();
      const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texel, zero), c.mul), 8);
      const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(texel, zero), c.mul), 8);
      colour = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
    }
    __m128i* out = reinterpret_cast<__m128i*>(prow + x);
    if (keepMask == 15) {
      _mm_storeu_si128(out, colour);
      _mm_storeu_ps(drow + x, zz);
      continue;
    }
    const __m128 keepF = _mm_castsi128_ps(keep);
    _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(keep, colour),
                                       _mm_andnot_si128(keep, _mm_loadu_si128(out))));
    _mm_storeu_ps(drow + x, _mm_or_ps(_mm_and_ps(keepF, zz), _mm_andnot_ps(keepF, old)));
  }
  return x;
}

// The period of repeat (floor(i / size)) of a texel coordinate f * size, when it is well
// inside the int range.
inline bool PeriodOf(float f, int size, int& period) {
  if (!(std::fabs(f) < 1073741824.0f)) return false;
  const int i = FloorToInt(f);
  period = i >= 0 ? i / size : -((-i + size - 1) / size);
  return true;
}
#endif

// An opaque textured span of one colour, four pixels a loop, the way pixel(x, i) draws them one
// by one: the same depths (z + dz * i), the same perspective division per pixel (one per row
// where 1/w does not change across the span, as under an orthographic camera or on a surface
// seen straight on: every pixel's quotient is then that one), the same texel picks and the same
// colour products, so the pixels and depths are identical. Draws pixels x0..x1 of a span that
// starts at `first` (z, base: its depth, 1/w, u/w and v/w there) and returns the first pixel left
// to draw.
template <typename Pixel>
[[gnu::always_inline]] inline int TexturedOpaqueSpanWide(uint32_t* prow, float* drow, int first,
                                                         int x0, int x1, float z, float dzdx,
                                                         const float* base, const float* step,
                                                         const Shade& sh, uint32_t rgb,
                                                         Pixel& pixel) {
#if defined(__SSE2__)
  // base and step: 1/w, u/w and v/w at the span's first pixel and per pixel.
  if (x1 - x0 < 3 || sh.texW >= 32768 || sh.texH >= 32768) return x0;
  TexSpan c;
  c.z = _mm_set1_ps(z);
  c.dz = _mm_set1_ps(dzdx);
  c.w = _mm_set1_ps(base[0]);
  c.dw = _mm_set1_ps(step[0]);
  c.u = _mm_set1_ps(base[1]);
  c.du = _mm_set1_ps(step[1]);
  c.v = _mm_set1_ps(base[2]);
  c.dv = _mm_set1_ps(step[2]);
  c.offU = _mm_set1_ps(sh.offset.x);
  c.offV = _mm_set1_ps(sh.offset.y);
  const float texW = static_cast<float>(sh.texW), texH = static_cast<float>(sh.texH);
  c.texW = _mm_set1_ps(texW);
  c.texH = _mm_set1_ps(texH);
  c.texWi = _mm_set1_epi32(sh.texW);
  c.texHi = _mm_set1_epi32(sh.texH);
  c.rowPair = _mm_set1_epi32(sh.texW << 16 | 1);
  c.texture = sh.texture;
  // White leaves the texel as it is: (t * 256) >> 8 == t.
  c.white = (rgb & 0xFFFFFFu) == 0xFFFFFFu;
  const auto factor = [rgb](int shift) { return static_cast<short>(((rgb >> shift) & 255) + 1); };
  c.mul = _mm_setr_epi16(factor(0), factor(8), factor(16), 0, factor(0), factor(8), factor(16), 0);
  // base + 0 * i is base for any finite, non-zero base, so every pixel divides by the same.
  const float rowW = 1.0f / base[0];
  c.rowW = _mm_set1_ps(rowW);
  if (!(step[0] == 0.0f && base[0] != 0.0f && std::isfinite(base[0]) && std::isfinite(rowW)))
    return TexturedGroups<true, true, false>(prow, drow, first, x0, x1, c, pixel);
  // With one quotient for the row, u and v change monotonically along it (each step is a
  // rounded sum or product with fixed operands), and so do the texel columns and rows and their
  // periods of repeat: when both ends of a part lie in one period, every pixel between does. So
  // the part is cut where its column's period changes (found by halving, a few at most), and
  // each piece is drawn without wrapping.
  const float start = static_cast<float>(x0 - first), last = static_cast<float>(x1 - first);
  auto uAt = [&](float fi) { return ((base[1] + step[1] * fi) * rowW + sh.offset.x) * texW; };
  auto vAt = [&](float fi) {
    return (1.0f - ((base[2] + step[2] * fi) * rowW + sh.offset.y)) * texH;
  };
  int py0, py1;
  if (!(PeriodOf(vAt(start), sh.texH, py0) && PeriodOf(vAt(last), sh.texH, py1) && py0 == py1))
    return TexturedGroups<false, true, false>(prow, drow, first, x0, x1, c, pixel);
  c.periodY = _mm_set1_epi32(py0 * sh.texH);
  // v/w not changing along the row (a surface seen straight on): base + 0 * i is base for every
  // pixel, so all of them read the texel row of the first.
  const bool oneRow = step[2] == 0.0f && std::isfinite(base[2]);
  c.row = sh.texture + static_cast<size_t>(FloorToInt(vAt(start)) - py0 * sh.texH) * sh.texW;
  constexpr int kMostPieces = 8;
  int x = x0;
  for (int pieces = 0; x <= x1; ++pieces) {
    int pa, pb;
    if (pieces == kMostPieces || !PeriodOf(uAt(static_cast<float>(x - first)), sh.texW, pa) ||
        !PeriodOf(uAt(last), sh.texW, pb))
      return TexturedGroups<false, true, false>(prow, drow, first, x, x1, c, pixel);
    // The last pixel whose column lies in the period of x's: lo has it, hi does not.
    int end = x1;
    if (pa != pb) {
      int lo = x, hi = x1;
      while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        int pm;
        if (PeriodOf(uAt(static_cast<float>(mid - first)), sh.texW, pm) && pm == pa)
          lo = mid;
        else
          hi = mid;
      }
      end = lo;
    }
    c.periodX = _mm_set1_epi32(pa * sh.texW);
    if (oneRow && c.white)  // the common sky: white known ahead
      x = TexturedGroups<false, false, true, true>(prow, drow, first, x, end, c, pixel);
    else if (oneRow)
      x = TexturedGroups<false, false, true>(prow, drow, first, x, end, c, pixel);
    else
      x = TexturedGroups<false, false, false>(prow, drow, first, x, end, c, pixel);
    for (; x <= end; ++x) pixel(x, x - first);
  }
  return x;
#else
  (void)prow, (void)drow, (void)first, (void)x1, (void)z, (void)dzdx, (void)base, (void)step,
      (void)sh, (void)rgb, (void)pixel;
  return x0;
#endif
}

template <bool kWide, bool kVary, bool kTex, bool kBlend>
void FillSpans(const Target& t, const Shade& sh, Setup& s) {
  // Attribute slots: colour first (screen-linear, like Gouraud hardware), then 1/w, u/w, v/w
  // (divided back by 1/w per pixel, so textures do not swim with depth).
  constexpr int kColorAttr = 0, kInvWAttr = kVary ? 3 : 0, kUvAttr = kInvWAttr + 1;
  constexpr int kAttrs = (kVary ? 3 : 0) + (kTex ? 3 : 0);
  const float texW = static_cast<float>(sh.texW), texH = static_cast<float>(sh.texH);
  for (int py = s.row0; py <= s.row1; ++py) {
    int64_t lo, hi;
    if (!RowSpan<kWide>(t, s, lo, hi)) continue;
    const int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi);
    const float fx = x0 + 0.5f - s.originX, fy = py + 0.5f - s.originY;
    const float z = s.z0 + s.dzdx * fx + s.dzdy * fy;
    uint32_t* prow = t.pixels + static_cast<size_t>(py) * t.pitch;
    float* drow = t.depth + static_cast<size_t>(py) * t.depthPitch;
    if constexpr (kAttrs == 0) {
      const uint32_t opaque = 0xFF000000u | s.rgb;
      if constexpr (kWide && !kBlend) {
        ForUncoveredParts(s, py, x0, x1, [&](int from, int to) [[gnu::always_inline]] {
          FlatOpaqueSpanWide(prow, drow, x0, from, to, z, s.dzdx, opaque, t.width);
        });
        continue;
      }
      for (int x = x0, i = 0; x <= x1; ++x, ++i) {
        float zz = z + s.dzdx * static_cast<float>(i);
        if (zz < drow[x]) {
          if constexpr (kBlend) {
            prow[x] = FrameBuffer::Blend(prow[x], s.rgb, sh.alpha256);
          } else {
            prow[x] = opaque;
            drow[x] = zz;
          }
        }
      }
    } else {
      float base[kAttrs];
      for (int a = 0; a < kAttrs; ++a) base[a] = s.attr0[a] + s.attrDx[a] * fx + s.attrDy[a] * fy;
      // Pixel x, the span's i-th: the reference every faster path must match to the bit.
      auto pixel = [&](int x, int i) [[gnu::always_inline]] {
        const float fi = static_cast<float>(i);
        const float zz = z + s.dzdx * fi;
        if (!(zz < drow[x])) return;
        uint32_t r, g, b;
        if constexpr (kVary) {
          r = ToByte255(base[kColorAttr] + s.attrDx[kColorAttr] * fi);
          g = ToByte255(base[kColorAttr + 1] + s.attrDx[kColorAttr + 1] * fi);
          b = ToByte255(base[kColorAttr + 2] + s.attrDx[kColorAttr + 2] * fi);
        } else {
          r = (s.rgb >> 16) & 255;
          g = (s.rgb >> 8) & 255;
          b = s.rgb & 255;
        }
        [[maybe_unused]] uint32_t alpha = sh.alpha256;
        if constexpr (kTex) {
          const float w = 1.0f / (base[kInvWAttr] + s.attrDx[kInvWAttr] * fi);
          const float u = (base[kUvAttr] + s.attrDx[kUvAttr] * fi) * w + sh.offset.x;
          const float v = (base[kUvAttr + 1] + s.attrDx[kUvAttr + 1] * fi) * w + sh.offset.y;
          const int tx = WrapTexel(FloorToInt(u * texW), sh.texW);
          const int ty = WrapTexel(FloorToInt((1.0f - v) * texH), sh.texH);
          const uint32_t texel = sh.texture[ty * sh.texW + tx];
          const uint32_t ta = texel >> 24;
          if constexpr (kBlend) {
            alpha = (alpha * ta + 127) / 255;
          } else {
            if (ta < 128) return;
          }
          // Colour 0..255 times texel 0..255, scaled back to 0..255.
          r = (((texel >> 16) & 255) * (r + 1)) >> 8;
          g = (((texel >> 8) & 255) * (g + 1)) >> 8;
          b = ((texel & 255) * (b + 1)) >> 8;
        }
        const uint32_t rgb = r << 16 | g << 8 | b;
        if constexpr (kBlend) {
          prow[x] = FrameBuffer::Blend(prow[x], rgb, alpha);
        } else {
          prow[x] = 0xFF000000u | rgb;
          drow[x] = zz;
        }
      };
      // Pixels from..to of the span, each still the (x - x0)-th.
      auto part = [&](int from, int to) [[gnu::always_inline]] {
        int x = from;
        if constexpr (kWide && kTex && !kVary && !kBlend)
          x = TexturedOpaqueSpanWide(prow, drow, x0, from, to, z, s.dzdx, base + kInvWAttr,
                                     s.attrDx + kInvWAttr, sh, s.rgb, pixel);
        for (; x <= to; ++x) pixel(x, x - x0);
      };
      if constexpr (kWide)
        ForUncoveredParts(s, py, x0, x1, part);
      else
        part(x0, x1);
    }
  }
}

template <bool kWide>
void FillSpansOf(int mode, const Target& t, const Shade& sh, Setup& s) {
  switch (mode) {
    case 0:
      return FillSpans<kWide, false, false, false>(t, sh, s);
    case 1:
      return FillSpans<kWide, false, false, true>(t, sh, s);
    case 2:
      return FillSpans<kWide, false, true, false>(t, sh, s);
    case 3:
      return FillSpans<kWide, false, true, true>(t, sh, s);
    case 4:
      return FillSpans<kWide, true, false, false>(t, sh, s);
    case 5:
      return FillSpans<kWide, true, false, true>(t, sh, s);
    case 6:
      return FillSpans<kWide, true, true, false>(t, sh, s);
    default:
      return FillSpans<kWide, true, true, true>(t, sh, s);
  }
}

// A corner in front of the camera (w > 0) on the screen: depth, 1/w and its position snapped
// to the sub-pixel grid. Made once per vertex for the triangles that need no clipping (a vertex
// is shared by about six triangles), per corner for the clipped ones.
struct ScreenVert {
  float sz, iw;
  int64_t X, Y;
};

inline ScreenVert ToScreen(const Target& t, float x, float y, float z, float w) {
  ScreenVert p;
  p.iw = 1.0f / w;
  const float sx = t.vpX + (x * p.iw + 1.0f) * 0.5f * t.vpW;
  const float sy = t.vpY + (1.0f - y * p.iw) * 0.5f * t.vpH;
  p.sz = z * p.iw;
  p.X = RoundToInt64(sx * kSubPixel);
  p.Y = RoundToInt64(sy * kSubPixel);
  return p;
}

// The pixel centres a triangle's snapped corners can cover: its clipped box of rows and
// columns. False when it covers none (flat or turned away once snapped, or outside the clip).
// Cheap, so RasterMesh runs it before shading the corners.
struct Box {
  int64_t area;  // twice the snapped area, in sub-pixels squared
  int64_t minX, maxX, minY, maxY;
  int row0, row1, col0, col1;  // inclusive, clipped
};

// floor(n / 16) and ceil(n / 16): an arithmetic shift floors.
inline int64_t FloorSub(int64_t n) { return n >> 4; }
inline int64_t CeilSub(int64_t n) { return (n + kSubPixel - 1) >> 4; }
static_assert(kSubPixel == 16, "FloorSub and CeilSub shift by four");

[[gnu::always_inline]] inline bool CoverBox(const Target& t, const ScreenVert& p0,
                                            const ScreenVert& p1, const ScreenVert& p2, Box& b) {
  b.area = (p1.X - p0.X) * (p2.Y - p0.Y) - (p1.Y - p0.Y) * (p2.X - p0.X);
  if (b.area <= 0) return false;
  b.minY = std::min({p0.Y, p1.Y, p2.Y});
  b.maxY = std::max({p0.Y, p1.Y, p2.Y});
  const int64_t row0 = std::max<int64_t>(CeilSub(b.minY - kHalfSubPixel), t.clipY0);
  const int64_t row1 = std::min<int64_t>(FloorSub(b.maxY - kHalfSubPixel), t.clipY1 - 1);
  if (row0 > row1) return false;
  b.minX = std::min({p0.X, p1.X, p2.X});
  b.maxX = std::max({p0.X, p1.X, p2.X});
  const int64_t col0 = CeilSub(b.minX - kHalfSubPixel), col1 = FloorSub(b.maxX - kHalfSubPixel);
  if (col0 >= t.clipX1 || col1 < t.clipX0) return false;
  b.row0 = static_cast<int>(row0);
  b.row1 = static_cast<int>(row1);
  b.col0 = static_cast<int>(std::max<int64_t>(col0, t.clipX0));
  b.col1 = static_cast<int>(std::min<int64_t>(col1, t.clipX1 - 1));
  // Every pixel centre it could cover lies under an opaque face drawn later: none to draw.
  return !(t.faces && UnderFace(t, b.col0, b.row0, b.col1 + 1, b.row1 + 1));
}

// Screen-linear interpolation over a triangle from its snapped corners: the origin (corner 0)
// and the gradients of any attribute.
struct Plane {
  float x0, y0, ex1, ey1, ex2, ey2, invArea;

  Plane(const int64_t X[3], const int64_t Y[3], int64_t area) {
    x0 = X[0] / float(kSubPixel);
    y0 = Y[0] / float(kSubPixel);
    ex1 = X[1] / float(kSubPixel) - x0;
    ey1 = Y[1] / float(kSubPixel) - y0;
    ex2 = X[2] / float(kSubPixel) - x0;
    ey2 = Y[2] / float(kSubPixel) - y0;
    invArea = float(kSubPixel * kSubPixel) / static_cast<float>(area);
  }
  void Gradient(float f0, float f1, float f2, float& dx, float& dy) const {
    dx = ((f1 - f0) * ey2 - (f2 - f0) * ey1) * invArea;
    dy = ((f2 - f0) * ex1 - (f1 - f0) * ex2) * invArea;
  }
};

#if defined(__SSE2__)
// Small triangles (most of a detailed head's or hand's: about 13 to 40 pixels and 8 to 11 rows
// each) skip the row walk's set-up and its per-row edge steps: each row tests the box's columns
// against the three edge functions, a register of columns at a time, and writes the covered
// pixels of those columns in the same pass. The functions are the row walk's own, so the
// covered pixels are the same; each row's depths start at its first covered pixel as the row
// walk's spans do (z + dz * (x - first) in single precision), so the depths are the same too.
// The box limits keep every edge function value of the box well inside 32 bits (an edge at
// most 512 by 4,096 sub-pixels, times a distance of the same order). Columns are read and
// written a whole register at a time from the box's first, so the box stays a register's width
// short of the row's end (lanes not covered are written back as they were).
constexpr int kSmallCols = 16;      // four-lane registers, up to four of them
constexpr int kSmallColsWide = 32;  // eight-lane registers (AVX2), up to four of them
constexpr int kSmallRows = 256;

inline bool SmallEnough(const Target& t, const Box& b) {
  if (b.maxY - b.minY >= int64_t{kSmallRows} * kSubPixel) return false;
  if (EightLanes() && b.maxX - b.minX < int64_t{kSmallColsWide} * kSubPixel &&
      b.col1 + 8 <= t.width)
    return true;
  return b.maxX - b.minX < int64_t{kSmallCols} * kSubPixel && b.col1 + 4 <= t.width;
}

// Edge k's function at the centre of the box's first pixel (row0, col0), with the top-left
// rule's bias, and its steps per column and per row.
struct SmallEdge {
  int32_t e0, colStep, rowStep;
};

inline void SmallEdges(const Box& b, const int64_t X[3], const int64_t Y[3], SmallEdge edge[3]) {
  for (int k = 0; k < 3; ++k) {
    const int i = k, j = (k + 1) % 3;
    const int64_t dX = X[j] - X[i], dY = Y[j] - Y[i];
    const bool topLeft = (dY == 0 && dX > 0) || dY < 0;
    const int64_t e0 = dX * (int64_t{b.row0} * kSubPixel + kHalfSubPixel - Y[i]) -
                       dY * (int64_t{b.col0} * kSubPixel + kHalfSubPixel - X[i]) -
                       (topLeft ? 0 : 1);
    edge[k] = {static_cast<int32_t>(e0), static_cast<int32_t>(-kSubPixel * dY),
               static_cast<int32_t>(kSubPixel * dX)};
  }
}

// The depth of row py's first covered pixel x0, as the row walk makes it.
[[gnu::always_inline]] inline float RowDepth(const Setup& s, int x0, int py) {
  const float fx = x0 + 0.5f - s.originX, fy = py + 0.5f - s.originY;
  return s.z0 + s.dzdx * fx + s.dzdy * fy;
}

// G groups of four columns from the box's first. Columns past its last get a set sign bit in
// every row's test, so they count as uncovered.
template <int G>
void FlatOpaqueSmallOf(const Target& t, const Setup& s, const Box& b, const int64_t X[3],
                       const int64_t Y[3]) {
  const int wx = b.col0;
  SmallEdge edge[3];
  SmallEdges(b, X, Y, edge);
  __m128i e[3], rowStep[3], groupStep[3];
  for (int k = 0; k < 3; ++k) {
    const int32_t c = edge[k].colStep;
    e[k] = _mm_add_epi32(_mm_set1_epi32(edge[k].e0), _mm_setr_epi32(0, c, 2 * c, 3 * c));
    rowStep[k] = _mm_set1_epi32(edge[k].rowStep);
    groupStep[k] = _mm_set1_epi32(4 * c);
  }
  const __m128i outside =
      _mm_cmpgt_epi32(_mm_add_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(wx + 4 * (G - 1))),
                      _mm_set1_epi32(b.col1));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u | s.rgb));
  const __m128 vdz = _mm_set1_ps(s.dzdx), lanes = _mm_setr_ps(0, 1, 2, 3);
  uint32_t* prow = t.pixels + static_cast<size_t>(b.row0) * t.pitch + wx;
  float* drow = t.depth + static_cast<size_t>(b.row0) * t.depthPitch + wx;
  for (int py = b.row0; py <= b.row1; ++py, prow += t.pitch, drow += t.depthPitch) {
    __m128i a0 = e[0], a1 = e[1], a2 = e[2];
    for (int k = 0; k < 3; ++k) e[k] = _mm_add_epi32(e[k], rowStep[k]);
    // A column is covered when all three functions are >= 0: the sign of their OR. A row's
    // covered columns are one run, so the groups after it are not looked at.
    int first = -1;
    __m128 vz = _mm_setzero_ps();
    for (int g = 0; g < G; ++g) {
      __m128i any = _mm_or_si128(_mm_or_si128(a0, a1), a2);
      if (g == G - 1) any = _mm_or_si128(any, outside);
      const int uncovered = _mm_movemask_ps(_mm_castsi128_ps(any));
      if (uncovered != 15) {
        if (first < 0) {
          first = 4 * g + __builtin_ctz(~uncovered);
          vz = _mm_set1_ps(RowDepth(s, wx + first, py));
        }
        // Depths z + dz * (x - x0): the lanes' x - x0 are small whole numbers, exact.
        const __m128 idx = _mm_add_ps(lanes, _mm_set1_ps(static_cast<float>(4 * g - first)));
        const __m128 zz = _mm_add_ps(vz, _mm_mul_ps(vdz, idx));
        const __m128 old = _mm_loadu_ps(drow + 4 * g);
        const __m128i m =
            _mm_andnot_si128(_mm_srai_epi32(any, 31), _mm_castps_si128(_mm_cmplt_ps(zz, old)));
        __m128i* out = reinterpret_cast<__m128i*>(prow + 4 * g);
        _mm_storeu_si128(
            out, _mm_or_si128(_mm_and_si128(m, opaque), _mm_andnot_si128(m, _mm_loadu_si128(out))));
        _mm_storeu_ps(drow + 4 * g, _mm_or_ps(_mm_and_ps(_mm_castsi128_ps(m), zz),
                                              _mm_andnot_ps(_mm_castsi128_ps(m), old)));
      } else if (first >= 0) {
        break;
      }
      a0 = _mm_add_epi32(a0, groupStep[0]);
      a1 = _mm_add_epi32(a1, groupStep[1]);
      a2 = _mm_add_epi32(a2, groupStep[2]);
    }
  }
}

// The same with eight columns to a register (AVX2, no fused multiply-add: the same products
// and sums as the four-lane kernel, so the same bits).
template <int G>
__attribute__((target("avx2"))) void FlatOpaqueSmallOf8(const Target& t, const Setup& s,
                                                        const Box& b, const int64_t X[3],
                                                        const int64_t Y[3]) {
  const int wx = b.col0;
  SmallEdge edge[3];
  SmallEdges(b, X, Y, edge);
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i e[3], rowStep[3], groupStep[3];
  for (int k = 0; k < 3; ++k) {
    e[k] = _mm256_add_epi32(_mm256_set1_epi32(edge[k].e0),
                            _mm256_mullo_epi32(steps, _mm256_set1_epi32(edge[k].colStep)));
    rowStep[k] = _mm256_set1_epi32(edge[k].rowStep);
    groupStep[k] = _mm256_set1_epi32(8 * edge[k].colStep);
  }
  const __m256i outside = _mm256_cmpgt_epi32(
      _mm256_add_epi32(steps, _mm256_set1_epi32(wx + 8 * (G - 1))), _mm256_set1_epi32(b.col1));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u | s.rgb));
  const __m256 vdz = _mm256_set1_ps(s.dzdx);
  // RowDepth's column part, z0 + dz/dx * (x + 0.5 - originX), for every column of the box, made
  // with the same operations lane by lane; each row adds its own part to its first pixel's.
  alignas(32) float columnZ[8 * G];
  for (int g = 0; g < G; ++g) {
    const __m256 x = _mm256_cvtepi32_ps(_mm256_add_epi32(steps, _mm256_set1_epi32(wx + 8 * g)));
    const __m256 fx =
        _mm256_sub_ps(_mm256_add_ps(x, _mm256_set1_ps(0.5f)), _mm256_set1_ps(s.originX));
    _mm256_store_ps(columnZ + 8 * g, _mm256_add_ps(_mm256_set1_ps(s.z0), _mm256_mul_ps(vdz, fx)));
  }
  // dz/dx * k for every k = x - x0 a register can meet, -(8G - 1) .. 8G, at dzAt[8G - 1 + k]:
  // the same products as the row walk's, looked up instead of made per register.
  alignas(32) float dzAt[16 * G];
  for (int h = 0; h < 2 * G; ++h) {
    const __m256i k = _mm256_add_epi32(steps, _mm256_set1_epi32(8 * h - (8 * G - 1)));
    _mm256_store_ps(dzAt + 8 * h, _mm256_mul_ps(vdz, _mm256_cvtepi32_ps(k)));
  }
  uint32_t* prow = t.pixels + static_cast<size_t>(b.row0) * t.pitch + wx;
  float* drow = t.depth + static_cast<size_t>(b.row0) * t.depthPitch + wx;
  for (int py = b.row0; py <= b.row1; ++py, prow += t.pitch, drow += t.depthPitch) {
    __m256i a0 = e[0], a1 = e[1], a2 = e[2];
    for (int k = 0; k < 3; ++k) e[k] = _mm256_add_epi32(e[k], rowStep[k]);
    int first = -1;
    __m256 vz = _mm256_setzero_ps();
    for (int g = 0; g < G; ++g) {
      __m256i any = _mm256_or_si256(_mm256_or_si256(a0, a1), a2);
      if (g == G - 1) any = _mm256_or_si256(any, outside);
      const int uncovered = _mm256_movemask_ps(_mm256_castsi256_ps(any));
      if (uncovered != 255) {
        if (first < 0) {
          first = 8 * g + __builtin_ctz(~uncovered);
          const float fy = py + 0.5f - s.originY;
          vz = _mm256_set1_ps(columnZ[first] + s.dzdy * fy);
        }
        const __m256 zz = _mm256_add_ps(vz, _mm256_loadu_ps(dzAt + 8 * G - 1 + 8 * g - first));
        const __m256 old = _mm256_loadu_ps(drow + 8 * g);
        const __m256i m = _mm256_andnot_si256(
            _mm256_srai_epi32(any, 31), _mm256_castps_si256(_mm256_cmp_ps(zz, old, _CMP_LT_OQ)));
        __m256i* out = reinterpret_cast<__m256i*>(prow + 8 * g);
        _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_loadu_si256(out), opaque, m));
        _mm256_storeu_ps(drow + 8 * g, _mm256_blendv_ps(old, zz, _mm256_castsi256_ps(m)));
      } else if (first >= 0) {
        break;
      }
      a0 = _mm256_add_epi32(a0, groupStep[0]);
      a1 = _mm256_add_epi32(a1, groupStep[1]);
      a2 = _mm256_add_epi32(a2, groupStep[2]);
    }
  }
}

void FlatOpaqueSmall(const Target& t, const Setup& s, const Box& b, const int64_t X[3],
                     const int64_t Y[3]) {
  if (EightLanes() && b.col1 + 8 <= t.width) {
    switch ((b.col1 - b.col0) / 8) {
      case 0:
        return FlatOpaqueSmallOf8<1>(t, s, b, X, Y);
      case 1:
        return FlatOpaqueSmallOf8<2>(t, s, b, X, Y);
      case 2:
        return FlatOpaqueSmallOf8<3>(t, s, b, X, Y);
      default:
        return FlatOpaqueSmallOf8<4>(t, s, b, X, Y);
    }
  }
  switch ((b.col1 - b.col0) / 4) {
    case 0:
      return FlatOpaqueSmallOf<1>(t, s, b, X, Y);
    case 1:
      return FlatOpaqueSmallOf<2>(t, s, b, X, Y);
    case 2:
      return FlatOpaqueSmallOf<3>(t, s, b, X, Y);
    default:
      return FlatOpaqueSmallOf<4>(t, s, b, X, Y);
  }
}
#endif

// The row walk: each edge's bound stepped from row to row (or divided afresh per row in the
// reference fill), then the spans in the given mode.
void FillRows(const Target& t, const Shade& sh, Setup& s, int mode, const int64_t X[3],
              const int64_t Y[3]) {
  const int64_t firstPy = static_cast<int64_t>(s.row0) * kSubPixel + kHalfSubPixel;
  for (int k = 0; k < 3; ++k) {
    int i = k, j = (k + 1) % 3;
    int64_t dX = X[j] - X[i], dY = Y[j] - Y[i];
    // Top edges (flat, triangle below) and left edges (going up on screen) own their pixels.
    bool topLeft = (dY == 0 && dX > 0) || dY < 0;
    s.edgeA[k] = -kSubPixel * dY;
    s.edgeK[k] = dX * (firstPy - Y[i]) - dY * (kHalfSubPixel - X[i]) - (topLeft ? 0 : 1);
    s.edgeStep[k] = kSubPixel * dX;
    // Left bounds are ceil(-k / a) = floor((a - 1 - k) / a) with k growing by the step; right
    // bounds floor(k / -a).
    EdgeWalk& w = s.walk[k];
    const int64_t a = s.edgeA[k];
    w.side = a > 0 ? 1 : (a < 0 ? -1 : 0);
    if (w.side != 0) {
      const int64_t m = a > 0 ? a - 1 - s.edgeK[k] : s.edgeK[k];
      const int64_t dm = a > 0 ? -s.edgeStep[k] : s.edgeStep[k];
      w.d = a > 0 ? a : -a;
      FloorDivMod(m, w.d, w.q, w.r);
      FloorDivMod(dm, w.d, w.dq, w.dr);
    }
  }
  if (gSpanFill == SpanFill::Wide)
    FillSpansOf<true>(mode, t, sh, s);
  else
    FillSpansOf<false>(mode, t, sh, s);
}

// The corners' snapped positions and depths.
struct Corners {
  int64_t X[3], Y[3];
  float sz[3], iw[3];

  Corners(const ScreenVert& p0, const ScreenVert& p1, const ScreenVert& p2) {
    const ScreenVert* p[3] = {&p0, &p1, &p2};
    for (int i = 0; i < 3; ++i) {
      X[i] = p[i]->X;
      Y[i] = p[i]->Y;
      sz[i] = p[i]->sz;
      iw[i] = p[i]->iw;
    }
  }
};

// What every fill of a triangle starts from: its rows, its plane's origin, its depth at the
// first corner and the depth's steps, and its colour.
Setup DepthSetup(const Corners& c, const Plane& plane, const Box& b, uint32_t rgb) {
  Setup s;
  s.row0 = b.row0;
  s.row1 = b.row1;
  s.originX = plane.x0;
  s.originY = plane.y0;
  s.z0 = c.sz[0];
  plane.Gradient(c.sz[0], c.sz[1], c.sz[2], s.dzdx, s.dzdy);
  s.rgb = rgb;
  return s;
}

// The faces drawn later that cover part of a wide triangle (32 pixels across or more): the
// parts of its rows under them are left out (a face replaces its pixels whatever is under it,
// blended or not).
inline void FindCovers(const Target& t, const Box& b, Setup& s) {
  if (t.faces && b.col1 - b.col0 >= 32)
    s.covers = Graphics::OccludersOver(b.col0, b.row0, b.col1 + 1, b.row1 + 1, s.cover, 4);
}

// Rasterizes one flat, opaque, untextured triangle of colour rgb whose corners are in front of
// the camera (w > 0), appear clockwise on screen and cover the pixel centres of box b.
void RasterFlatOpaque(const Target& t, const Shade& sh, const ScreenVert& p0, const ScreenVert& p1,
                      const ScreenVert& p2, const Box& b, uint32_t rgb) {
  const Corners c(p0, p1, p2);
  const Plane plane(c.X, c.Y, b.area);
  Setup s = DepthSetup(c, plane, b, rgb);
#if defined(__SSE2__)
  if (gSpanFill == SpanFill::Wide && SmallEnough(t, b)) return FlatOpaqueSmall(t, s, b, c.X, c.Y);
#endif
  FindCovers(t, b, s);
  FillRows(t, sh, s, 0, c.X, c.Y);
}

// Rasterizes one triangle whose corners are in front of the camera (w > 0), appear clockwise
// on screen and cover the pixel centres of box b (CoverBox).
void RasterTriangle(const Target& t, const Shade& sh, const ClipVert& v0, const ClipVert& v1,
                    const ClipVert& v2, const ScreenVert& p0, const ScreenVert& p1,
                    const ScreenVert& p2, const Box& b) {
  const bool vary = !(v0.r == v1.r && v0.r == v2.r && v0.g == v1.g && v0.g == v2.g &&
                      v0.b == v1.b && v0.b == v2.b);
  const bool tex = sh.texture != nullptr;
  const uint32_t rgb = ToByte255(v0.r) << 16 | ToByte255(v0.g) << 8 | ToByte255(v0.b);
  const int mode = (vary ? 4 : 0) | (tex ? 2 : 0) | (sh.blend ? 1 : 0);
  if (mode == 0) return RasterFlatOpaque(t, sh, p0, p1, p2, b, rgb);

  const Corners c(p0, p1, p2);
  const Plane plane(c.X, c.Y, b.area);
  Setup s = DepthSetup(c, plane, b, rgb);
  int n = 0;
  auto addAttr = [&](float a0, float a1, float a2) {
    s.attr0[n] = a0;
    plane.Gradient(a0, a1, a2, s.attrDx[n], s.attrDy[n]);
    ++n;
  };
  if (vary) {
    addAttr(v0.r, v1.r, v2.r);
    addAttr(v0.g, v1.g, v2.g);
    addAttr(v0.b, v1.b, v2.b);
  }
  if (tex) {
    const float* iw = c.iw;
    addAttr(iw[0], iw[1], iw[2]);
    addAttr(v0.u * iw[0], v1.u * iw[1], v2.u * iw[2]);
    addAttr(v0.v * iw[0], v1.v * iw[1], v2.v * iw[2]);
  }
  FindCovers(t, b, s);
  FillRows(t, sh, s, mode, c.X, c.Y);
}

float Determinant3(const Matrix4x4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Vector3::Normalized with its three divisions in one instruction: the same quotients.
inline Vector3 UnitOf(Vector3 v) {
  const float l = v.Length();
  if (!(l > 1e-9f)) return {};
#if defined(__SSE2__)
  alignas(16) float q[4];
  _mm_store_ps(q, _mm_div_ps(_mm_setr_ps(v.x, v.y, v.z, 1.0f), _mm_set1_ps(l)));
  return {q[0], q[1], q[2]};
#else
  return v / l;
#endif
}

inline bool SameRgb(const Color& a, const Color& b, const Color& c) {
  return a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b;
}

// The pixel centres a mesh can cover, [x0, x1) x [y0, y1) inside the viewport: the box of its
// snapped vertices (each triangle covers pixel centres inside its corners' box). Left as the
// viewport when some vertex needs clipping.
void MeshBox(const Target& t, size_t n, const std::vector<uint32_t>& codes,
             const std::vector<ScreenVert>& screen, int& x0, int& y0, int& x1, int& y1) {
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (size_t i = 0; i < n; ++i) {
    if (codes[i] & (kClipBits | kInvalid)) return;
    minX = std::min(minX, screen[i].X), maxX = std::max(maxX, screen[i].X);
    minY = std::min(minY, screen[i].Y), maxY = std::max(maxY, screen[i].Y);
  }
  x0 = static_cast<int>(std::max<int64_t>(CeilSub(minX - kHalfSubPixel), t.clipX0));
  x1 = static_cast<int>(std::min<int64_t>(FloorSub(maxX - kHalfSubPixel) + 1, t.clipX1));
  y0 = static_cast<int>(std::max<int64_t>(CeilSub(minY - kHalfSubPixel), t.clipY0));
  y1 = static_cast<int>(std::min<int64_t>(FloorSub(maxY - kHalfSubPixel) + 1, t.clipY1));
}

// Reused between draws so a frame allocates nothing once the buffers have grown. They only
// grow (a mesh reads the first nv entries, all written before they are read), so a mesh drawn
// after a smaller one does not pay for filling the difference first.
template <class T>
inline void GrowTo(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n);
}

struct Scratch {
  std::vector<Clip4> clip;
  std::vector<uint32_t> codes;
  std::vector<ScreenVert> screen;  // for vertices needing no clipping
  std::vector<Vector3> world;
  std::vector<Vector3> lightFront, lightBack;  // per-vertex light factors for smooth shading
  // Per vertex, the first of the target's faces whose pixels hold every pixel centre a corner
  // there could bound (kNoFace: none, or the vertex needs clipping).
  std::vector<uint8_t> underFace;
};
thread_local Scratch gScratch;
constexpr uint8_t kNoFace = 255;

#if defined(__SSE2__)
// Four lanes of the matrix's row r times (x, y, z, 1), summed in MultiplyPoint4's order.
[[gnu::always_inline]] inline __m128 Row4(const Matrix4x4& m, int r, __m128 x, __m128 y, __m128 z) {
  return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(m.at(r, 0)), x),
                                          _mm_mul_ps(_mm_set1_ps(m.at(r, 1)), y)),
                               _mm_mul_ps(_mm_set1_ps(m.at(r, 2)), z)),
                    _mm_set1_ps(m.at(r, 3)));
}
#endif

// The clip positions, outcodes and screen corners of the vertices four at a time, with the
// same operations in the same order as MultiplyPoint4, ComputeCode and ToScreen (so the same
// values); returns how many were done, the rest are left to the one-by-one loop (all of them
// in the reference fill, which the tests compare with). The screen
// corners are rounded in 32 bits, which holds them when the viewport is of any sane size (the
// guard band bounds the rest).
size_t ProjectVertices(const Target& t, const Matrix4x4& mvp, const std::vector<Vector3>& vertices,
                       Scratch& sc) {
#if defined(__SSE2__)
  constexpr float kRoom = 1 << 22;
  if (gSpanFill == SpanFill::Reference) return 0;  // the reference projects one by one
  if (!(std::fabs(t.vpX) + std::fabs(t.vpW) * (kGuardBand + 1) < kRoom &&
        std::fabs(t.vpY) + std::fabs(t.vpH) * (kGuardBand + 1) < kRoom))
    return 0;
  const size_t n = vertices.size() & ~size_t{3};
  const __m128 sign = _mm_set1_ps(-0.0f), maxFinite = _mm_set1_ps(3.40282347e38f);
  const __m128 guard = _mm_set1_ps(kGuardBand), minW = _mm_set1_ps(kMinW);
  const __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f), sub = _mm_set1_ps(kSubPixel);
  const __m128 vpX = _mm_set1_ps(t.vpX), vpY = _mm_set1_ps(t.vpY);
  const __m128 vpW = _mm_set1_ps(t.vpW), vpH = _mm_set1_ps(t.vpH);
  auto bit = [](__m128 m, uint32_t b) {
    return _mm_and_si128(_mm_castps_si128(m), _mm_set1_epi32(static_cast<int>(b)));
  };
  const Vector3* v = vertices.data();
  for (size_t i = 0; i < n; i += 4) {
    const __m128 x = _mm_setr_ps(v[i].x, v[i + 1].x, v[i + 2].x, v[i + 3].x);
    const __m128 y = _mm_setr_ps(v[i].y, v[i + 1].y, v[i + 2].y, v[i + 3].y);
    const __m128 z = _mm_setr_ps(v[i].z, v[i + 1].z, v[i + 2].z, v[i + 3].z);
    __m128 cx = Row4(mvp, 0, x, y, z), cy = Row4(mvp, 1, x, y, z);
    __m128 cz = Row4(mvp, 2, x, y, z), cw = Row4(mvp, 3, x, y, z);

    const __m128 finite = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(sign, cx), maxFinite),
                                                _mm_cmple_ps(_mm_andnot_ps(sign, cy), maxFinite)),
                                     _mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(sign, cz), maxFinite),
                                                _mm_cmple_ps(_mm_andnot_ps(sign, cw), maxFinite)));
    const __m128 negW = _mm_xor_ps(cw, sign), g = _mm_mul_ps(guard, cw);
    const __m128 negG = _mm_xor_ps(g, sign);
    __m128i code =
        _mm_or_si128(bit(_mm_cmplt_ps(cx, negW), kLeft), bit(_mm_cmpgt_ps(cx, cw), kRight));
    code = _mm_or_si128(code, bit(_mm_cmplt_ps(cy, negW), kBottom));
    code = _mm_or_si128(code, bit(_mm_cmpgt_ps(cy, cw), kTop));
    code = _mm_or_si128(code, bit(_mm_cmplt_ps(cz, negW), kNear));
    code = _mm_or_si128(code, bit(_mm_cmpgt_ps(cz, cw), kFar));
    code = _mm_or_si128(code, bit(_mm_cmplt_ps(cx, negG), kGuardLeft));
    code = _mm_or_si128(code, bit(_mm_cmpgt_ps(cx, g), kGuardRight));
    code = _mm_or_si128(code, bit(_mm_cmplt_ps(cy, negG), kGuardBottom));
    code = _mm_or_si128(code, bit(_mm_cmpgt_ps(cy, g), kGuardTop));
    code = _mm_or_si128(code, bit(_mm_cmplt_ps(cw, minW), kTinyW));
    const __m128i fin = _mm_castps_si128(finite);
    code = _mm_or_si128(_mm_and_si128(fin, code),
                        _mm_andnot_si128(fin, _mm_set1_epi32(static_cast<int>(kInvalid))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sc.codes.data() + i), code);

    const __m128 iw = _mm_div_ps(one, cw);
    const __m128 sx =
        _mm_add_ps(vpX, _mm_mul_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(cx, iw), one), half), vpW));
    const __m128 sy =
        _mm_add_ps(vpY, _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, _mm_mul_ps(cy, iw)), half), vpH));
    alignas(16) float sz[4], iws[4];
    alignas(16) int32_t X[4], Y[4];
    _mm_store_ps(sz, _mm_mul_ps(cz, iw));
    _mm_store_ps(iws, iw);
    _mm_store_si128(reinterpret_cast<__m128i*>(X), _mm_cvtps_epi32(_mm_mul_ps(sx, sub)));
    _mm_store_si128(reinterpret_cast<__m128i*>(Y), _mm_cvtps_epi32(_mm_mul_ps(sy, sub)));
    // Corners needing clipping get theirs per triangle; what is written for them is not read.
    for (int k = 0; k < 4; ++k) sc.screen[i + k] = {sz[k], iws[k], X[k], Y[k]};

    _MM_TRANSPOSE4_PS(cx, cy, cz, cw);
    _mm_storeu_ps(&sc.clip[i].x, cx);
    _mm_storeu_ps(&sc.clip[i + 1].x, cy);
    _mm_storeu_ps(&sc.clip[i + 2].x, cz);
    _mm_storeu_ps(&sc.clip[i + 3].x, cw);
  }
  return n;
#else
  (void)t, (void)mvp, (void)vertices, (void)sc;
  return 0;
#endif
}

// The mesh's triangles, colours and uv over the given positions and normals.
void RasterMesh(FrameBuffer& fb, const Mesh& mesh, const std::vector<Vector3>& vertices,
                const std::vector<Vector3>& normals, const Matrix4x4& model, const Matrix4x4& view,
                const Matrix4x4& proj, const Material3D& mat, const Light3D& light) {
  if (!fb.pixels || fb.width <= 0 || fb.height <= 0) return;
  const size_t nv = vertices.size();
  if (nv == 0 || mesh.triangles.size() < 3) return;
  if (fb.depth.size() != static_cast<size_t>(fb.width) * fb.height) fb.ClearDepth();

  const PixelRect vp = fb.EffectiveViewport();
  Target t;
  t.pixels = fb.pixels;
  t.pitch = fb.pitchPixels > 0 ? fb.pitchPixels : fb.width;
  t.depth = fb.depth.data();
  t.depthPitch = fb.width;
  t.width = fb.width;
  t.clipX0 = std::max(vp.x, 0);
  t.clipY0 = std::max(vp.y, 0);
  t.clipX1 = std::min(vp.x + vp.w, fb.width);
  t.clipY1 = std::min(vp.y + vp.h, fb.height);
  if (t.clipX0 >= t.clipX1 || t.clipY0 >= t.clipY1) return;
  t.vpX = static_cast<float>(vp.x);
  t.vpY = static_cast<float>(vp.y);
  t.vpW = static_cast<float>(vp.w);
  t.vpH = static_cast<float>(vp.h);
  t.faces = 0;
  t.moreFaces = false;

  const bool hasColors = mesh.colors.size() == nv;
  const bool hasUv = mesh.uv.size() == nv;
  const bool smooth = !mat.flatShading && normals.size() == nv;
  const bool lit = !mat.unlit;

  Shade sh;
  sh.texture = mat.texture && mat.texW > 0 && mat.texH > 0 && hasUv ? mat.texture : nullptr;
  sh.texW = mat.texW;
  sh.texH = mat.texH;
  sh.offset = {mat.textureOffset.x - std::floor(mat.textureOffset.x),
               mat.textureOffset.y - std::floor(mat.textureOffset.y)};
  if (!std::isfinite(sh.offset.x) || !std::isfinite(sh.offset.y)) sh.offset = {};

  Scratch& sc = gScratch;
  GrowTo(sc.clip, nv);
  GrowTo(sc.codes, nv);
  GrowTo(sc.screen, nv);
  const Matrix4x4 mvp = proj * view * model;
  size_t i = ProjectVertices(t, mvp, vertices, sc);
  for (; i < nv; ++i) {
    float w;
    Vector3 c = mvp.MultiplyPoint4(vertices[i], w);
    sc.clip[i] = {c.x, c.y, c.z, w};
    sc.codes[i] = ComputeCode(sc.clip[i]);
    if (!(sc.codes[i] & (kClipBits | kInvalid))) sc.screen[i] = ToScreen(t, c.x, c.y, c.z, w);
  }
  if (Graphics::Occluded(fb)) {
    // The faces over the mesh's box (the viewport's when some corner needs clipping).
    int x0 = t.clipX0, y0 = t.clipY0, x1 = t.clipX1, y1 = t.clipY1;
    MeshBox(t, nv, sc.codes, sc.screen, x0, y0, x1, y1);
    if (x0 >= x1 || y0 >= y1) return;  // no pixel centre inside the viewport
    t.faces = Graphics::OccludersOver(x0, y0, x1, y1, t.face, 8);
    t.moreFaces = t.faces == 8;
    if (t.faces && UnderFace(t, x0, y0, x1, y1)) return;
  }
  // A triangle whose three corners lie under one face covers no pixel centre outside it (the
  // face is a rectangle): such triangles are dropped before anything else is worked out.
  const bool labelled = t.faces > 0;
  if (labelled) {
    GrowTo(sc.underFace, nv);
    for (size_t i = 0; i < nv; ++i) {
      uint8_t f = kNoFace;
      if (!(sc.codes[i] & (kClipBits | kInvalid))) {
        const int64_t col0 = CeilSub(sc.screen[i].X - kHalfSubPixel);
        const int64_t col1 = FloorSub(sc.screen[i].X - kHalfSubPixel);
        const int64_t row0 = CeilSub(sc.screen[i].Y - kHalfSubPixel);
        const int64_t row1 = FloorSub(sc.screen[i].Y - kHalfSubPixel);
        for (int k = 0; k < t.faces; ++k) {
          const PixelRect& o = t.face[k];
          if (col0 >= o.x && col1 < o.x + o.w && row0 >= o.y && row1 < o.y + o.h) {
            f = static_cast<uint8_t>(k);
            break;
          }
        }
      }
      sc.underFace[i] = f;
    }
  }

  const Vector3 toLight = light.direction.Normalized();
  const Vector3 lightRgb{light.color.r, light.color.g, light.color.b};
  const Vector3 ambient{light.ambient, light.ambient, light.ambient};
  auto lightFactor = [&](Vector3 n) {
    return ambient + lightRgb * std::max(0.0f, Vector3::Dot(n, toLight));
  };
  const bool mirrored = Determinant3(model) < 0;
  if (lit && smooth) {
    const Matrix4x4 inv = model.Inverse();
    GrowTo(sc.lightFront, nv);
    if (mat.doubleSided) GrowTo(sc.lightBack, nv);
    for (size_t i = 0; i < nv; ++i) {
      Vector3 n = normals[i];
      Vector3 wn = Vector3{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                           inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                           inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z}
                       .Normalized();
      sc.lightFront[i] = lightFactor(wn);
      if (mat.doubleSided) sc.lightBack[i] = lightFactor(-wn);
    }
  }
  // Face normals come from world positions; a skinned mesh is posed in world space already.
  const Matrix4x4 identity;
  const bool inWorld = std::equal(std::begin(model.m), std::end(model.m), std::begin(identity.m));
  if (lit && !smooth && !inWorld) {
    GrowTo(sc.world, nv);
    for (size_t i = 0; i < nv; ++i) sc.world[i] = model.MultiplyPoint(vertices[i]);
  }
  const std::vector<Vector3>& world = inWorld ? vertices : sc.world;

  // Faces whose corners are lit alike: flat lit or unlit, untextured.
  const bool flatFaces = !sh.texture && !(lit && smooth);
  const Color mc = mat.color;
  const int* tri = mesh.triangles.data();
  const size_t triCount = mesh.triangles.size() / 3;
  for (size_t ti = 0; ti < triCount; ++ti, tri += 3) {
    const uint32_t i0 = static_cast<uint32_t>(tri[0]), i1 = static_cast<uint32_t>(tri[1]),
                   i2 = static_cast<uint32_t>(tri[2]);
    if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
    const uint32_t c0 = sc.codes[i0], c1 = sc.codes[i1], c2 = sc.codes[i2];
    if ((c0 & c1 & c2 & kOutsideBits) || ((c0 | c1 | c2) & kInvalid)) continue;
    if (labelled) {
      const uint8_t f = sc.underFace[i0];
      if (f != kNoFace && f == sc.underFace[i1] && f == sc.underFace[i2]) continue;
    }

    // Facing from the homogeneous corners (valid even for corners behind the camera): the sign
    // of det[x y w] is the winding as the eye sees it.
    const Clip4 &p0 = sc.clip[i0], &p1 = sc.clip[i1], &p2 = sc.clip[i2];
    const float det = p0.x * (p1.y * p2.w - p1.w * p2.y) - p0.y * (p1.x * p2.w - p1.w * p2.x) +
                      p0.w * (p1.x * p2.y - p1.y * p2.x);
    if (det == 0) continue;
    const bool clockwiseOnScreen = det < 0;
    const bool front = clockwiseOnScreen != mirrored;
    if (!front && !mat.doubleSided) continue;

    // The corners in clockwise screen order; a triangle needing no clipping that covers no
    // pixel centre is dropped before its corners are shaded.
    uint32_t idx[3] = {i0, i1, i2};
    if (!clockwiseOnScreen) std::swap(idx[1], idx[2]);
    const uint32_t needClip = (c0 | c1 | c2) & kClipBits;
    Box box;
    if (!needClip && !CoverBox(t, sc.screen[idx[0]], sc.screen[idx[1]], sc.screen[idx[2]], box))
      continue;

    Vector3 faceLight{1, 1, 1};
    if (lit && !smooth) {
      Vector3 n = UnitOf(Vector3::Cross(world[i1] - world[i0], world[i2] - world[i0]));
      if (mirrored != !front) n = -n;
      faceLight = lightFactor(n);
    }
    float alpha = mc.a;
    if (hasColors) {
      alpha *= (mesh.colors[i0].a + mesh.colors[i1].a + mesh.colors[i2].a) * (1.0f / 3.0f);
    }
    if (alpha <= 1.0f / 512.0f) continue;
    sh.blend = alpha < 1.0f - 1.0f / 512.0f;
    sh.alpha256 = static_cast<uint32_t>(Clamp01(alpha) * 256.0f + 0.5f);

    // A flat, opaque face whose corners share one colour (the usual low-poly face) is shaded
    // once: its corners' colours would be equal, which is what makes a triangle flat. A NaN
    // colour is never equal to itself, so such a face takes the general path as before.
    if (!needClip && flatFaces && !sh.blend &&
        (!hasColors || SameRgb(mesh.colors[i0], mesh.colors[i1], mesh.colors[i2]))) {
      const Color base = hasColors ? mc * mesh.colors[i0] : mc;
      const float r = std::min(base.r * faceLight.x, 1.0f) * 255.0f;
      const float g = std::min(base.g * faceLight.y, 1.0f) * 255.0f;
      const float bl = std::min(base.b * faceLight.z, 1.0f) * 255.0f;
      if (r == r && g == g && bl == bl) {
        RasterFlatOpaque(t, sh, sc.screen[idx[0]], sc.screen[idx[1]], sc.screen[idx[2]], box,
                         ToByte255(r) << 16 | ToByte255(g) << 8 | ToByte255(bl));
        continue;
      }
    }

    ClipVert cv[kMaxPolygon];
    for (int k = 0; k < 3; ++k) {
      const uint32_t i = idx[k];
      Color base = hasColors ? mc * mesh.colors[i] : mc;
      Vector3 f = !lit ? Vector3{1, 1, 1}
                       : (smooth ? (front ? sc.lightFront[i] : sc.lightBack[i]) : faceLight);
      const Clip4& p = sc.clip[i];
      Vector2 uv = hasUv ? mesh.uv[i] : Vector2{};
      cv[k] = {p.x,
               p.y,
               p.z,
               p.w,
               std::min(base.r * f.x, 1.0f) * 255.0f,
               std::min(base.g * f.y, 1.0f) * 255.0f,
               std::min(base.b * f.z, 1.0f) * 255.0f,
               uv.x,
               uv.y};
    }

    if (!needClip) {
      RasterTriangle(t, sh, cv[0], cv[1], cv[2], sc.screen[idx[0]], sc.screen[idx[1]],
                     sc.screen[idx[2]], box);
      continue;
    }
    const int n = ClipPolygon(cv, 3, needClip);
    ScreenVert sv[kMaxPolygon];
    for (int k = 0; k < n; ++k) sv[k] = ToScreen(t, cv[k].x, cv[k].y, cv[k].z, cv[k].w);
    for (int k = 1; k + 1 < n; ++k)
      if (CoverBox(t, sv[0], sv[k], sv[k + 1], box))
        RasterTriangle(t, sh, cv[0], cv[k], cv[k + 1], sv[0], sv[k], sv[k + 1], box);
  }
}

}  // namespace

void DrawMesh(FrameBuffer& fb, const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& view,
              const Matrix4x4& proj, const Material3D& mat, const Light3D& light) {
  RasterMesh(fb, mesh, mesh.vertices, mesh.normals, model, view, proj, mat, light);
}

void DrawMesh(FrameBuffer& fb, const Mesh& mesh, const std::vector<Vector3>& vertices,
              const std::vector<Vector3>* normals, const Matrix4x4& model, const Matrix4x4& view,
              const Matrix4x4& proj, const Material3D& mat, const Light3D& light) {
  if (vertices.size() != mesh.vertices.size()) return;
  static const std::vector<Vector3> kNone;
  const std::vector<Vector3>& n = normals && normals->size() == vertices.size() ? *normals : kNone;
  RasterMesh(fb, mesh, vertices, n, model, view, proj, mat, light);
}

void SetSpanFill(SpanFill fill) { gSpanFill = fill; }
void SetSpanVector(SpanVector vector) { gSpanVector = vector; }

bool UseEightLanes() {
#if defined(__SSE2__)
  return EightLanes();
#else
  return false;
#endif
}

Vector3 ProjectToScreen(Vector3 point, const Matrix4x4& view, const Matrix4x4& proj, int width,
                        int height) {
  const Vector3 v = view.MultiplyPoint(point);
  float w;
  const Vector3 c = proj.MultiplyPoint4(v, w);
  if (std::fabs(w) < 1e-12f) return {0, 0, v.z};
  return {(c.x / w + 1.0f) * 0.5f * width, (1.0f - c.y / w) * 0.5f * height, v.z};
}

}  // namespace eng
