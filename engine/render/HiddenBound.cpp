#include "engine/render/HiddenBound.h"

#include "engine/render/Graphics.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are packed floats");

namespace {

// What one pass over the rest points finds, each point taken through the product of the camera's
// and the placement's matrices (rows x, y and w of clip space): the least and greatest x / w and
// y / w, the least w, the largest coordinate's size, and whether any coordinate was NaN.
struct PointSpan {
  float uLo = INFINITY, uHi = -INFINITY, vLo = INFINITY, vHi = -INFINITY, wLo = INFINITY;
  float size = 0;
  bool unordered = false;
};

PointSpan SpanOf(const std::vector<Vector3>& points, const float B[3][4]) {
  PointSpan s;
  const size_t n = points.size();
  const float* f = &points[0].x;
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    __m128 uLo = _mm_set1_ps(INFINITY), uHi = _mm_set1_ps(-INFINITY);
    __m128 vLo = uLo, vHi = uHi, wLo = uLo, size = _mm_setzero_ps(), nan = _mm_setzero_ps();
    const __m128 sign = _mm_set1_ps(-0.0f);
    __m128 b[3][4];
    for (int r = 0; r < 3; ++r)
      for (int j = 0; j < 4; ++j) b[r][j] = _mm_set1_ps(B[r][j]);
    auto row = [&](int r, __m128 x, __m128 y, __m128 z) {
      return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(b[r][0], x), _mm_mul_ps(b[r][1], y)),
                                   _mm_mul_ps(b[r][2], z)),
                        b[r][3]);
    };
    for (; i + 4 <= n; i += 4) {
      // Four points are three registers, (x y z x) (y z x y) (z x y z), turned into x, y, z.
      const float* p = f + 3 * i;
      const __m128 a = _mm_loadu_ps(p), bb = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8);
      size =
          _mm_max_ps(size, _mm_max_ps(_mm_andnot_ps(sign, a),
                                      _mm_max_ps(_mm_andnot_ps(sign, bb), _mm_andnot_ps(sign, c))));
      const __m128 t = _mm_shuffle_ps(bb, c, _MM_SHUFFLE(2, 1, 3, 2));  // b2 b3 c1 c2
      const __m128 x = _mm_shuffle_ps(a, t, _MM_SHUFFLE(2, 0, 3, 0));   // a0 a3 b2 c1
      const __m128 y = _mm_shuffle_ps(_mm_shuffle_ps(a, bb, _MM_SHUFFLE(0, 0, 1, 1)), t,
                                      _MM_SHUFFLE(3, 1, 2, 0));  // a1 b0 b3 c2
      const __m128 z = _mm_shuffle_ps(_mm_shuffle_ps(a, bb, _MM_SHUFFLE(1, 1, 2, 2)),
                                      _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)),
                                      _MM_SHUFFLE(2, 0, 2, 0));  // a2 b1 c0 c3
      const __m128 cx = row(0, x, y, z), cy = row(1, x, y, z), cw = row(2, x, y, z);
      const __m128 u = _mm_div_ps(cx, cw), v = _mm_div_ps(cy, cw);
      uLo = _mm_min_ps(uLo, u), uHi = _mm_max_ps(uHi, u);
      vLo = _mm_min_ps(vLo, v), vHi = _mm_max_ps(vHi, v);
      wLo = _mm_min_ps(wLo, cw);
      // A NaN coordinate reaches u or v (no product by zero clears a NaN); min and max would
      // drop it.
      nan = _mm_or_ps(nan, _mm_or_ps(_mm_cmpunord_ps(u, v), _mm_cmpunord_ps(cw, cw)));
    }
    alignas(16) float l[5][4];
    _mm_store_ps(l[0], uLo), _mm_store_ps(l[1], uHi), _mm_store_ps(l[2], vLo);
    _mm_store_ps(l[3], vHi), _mm_store_ps(l[4], wLo);
    alignas(16) float m[4];
    _mm_store_ps(m, size);
    s.unordered = _mm_movemask_ps(nan) != 0;
    for (int k = 0; k < 4; ++k) {
      s.uLo = std::min(s.uLo, l[0][k]), s.uHi = std::max(s.uHi, l[1][k]);
      s.vLo = std::min(s.vLo, l[2][k]), s.vHi = std::max(s.vHi, l[3][k]);
      s.wLo = std::min(s.wLo, l[4][k]), s.size = std::max(s.size, m[k]);
    }
  }
#endif
  for (; i < n; ++i) {
    const float x = f[3 * i], y = f[3 * i + 1], z = f[3 * i + 2];
    auto row = [&](int r) { return B[r][0] * x + B[r][1] * y + B[r][2] * z + B[r][3]; };
    const float cx = row(0), cy = row(1), cw = row(2), u = cx / cw, v = cy / cw;
    s.unordered |= u != u || v != v || cw != cw;
    s.size = std::max({s.size, std::fabs(x), std::fabs(y), std::fabs(z)});
    s.uLo = std::min(s.uLo, u), s.uHi = std::max(s.uHi, u);
    s.vLo = std::min(s.vLo, v), s.vHi = std::max(s.vHi, v);
    s.wLo = std::min(s.wLo, cw);
  }
  return s;
}

}  // namespace

// Why a pixel outside the rectangle tested is never written (e = 2^-24, the float's unit
// roundoff; R = span.size bounds every rest coordinate; M is the placement, bottom row
// (0, 0, 0, c); A the camera's mvp):
//  1. Exactly, a rest point p is at P(p) = (M p) / c in the world and at A P(p) in clip space.
//     The rasteriser poses with MultiplyPoint (or its SSE2 twin, the same operations: a
//     four-term dot product and a division by c), off by at most 5.1e P per coordinate with
//     P = max_i (sum_j |M_ij| R + |M_i3|) / c, then projects with another four-term dot product:
//     its clip coordinate r is off by at most 9.1e Q_r, Q_r = sum_i |A_ri| P + |A_r3|.
//  2. This pass goes through the product of A and M / c made in double and rounded to float
//     (one rounding per entry), then a four-term dot product: off by at most 6e Q_r. Both are
//     within E_r = 32e Q_r of the exact.
//  3. Every exact w is then at least W = span.wLo - E_w, every w the rasteriser computes at
//     least W2 = W - E_w > 0, and |x / w| <= Q_x / W. The rasteriser's x~/w~ and our x^/w^ are
//     each within errU = (E_x + Q_x / W * E_w) / W2 of the exact x / w (ours with one more
//     rounding, e Q_x / W2). The rasteriser's screen step (1 / w, x * iw + 1, * 0.5 * vpW + vpX)
//     adds at most 8e (|vpX| + (Q_x / W2 + 1) * vpW / 2) and its snap to a sixteenth of a pixel
//     1/32. The slack below sums these: every snapped corner the rasteriser makes lies within
//     slack < 0.45 pixel of our [sLo, sHi] (0.05 more is left for our doubles). A corner it clips
//     (near plane, guard band) is a convex combination of computed clip positions with w > 0,
//     so its x / w lies between theirs and the same bound holds.
//  4. A triangle writes only pixel centres inside its snapped corners' box: columns from
//     ceil(minX - 0.5) > sLo - 1 to floor(maxX - 0.5) < sHi, so all within
//     [floor(sLo) - 1, floor(sHi) + 1). The same holds for rows.
bool PointsHidden(const FrameBuffer& fb, const std::vector<Vector3>& points,
                  const Matrix4x4& toWorld, const Matrix4x4& mvp) {
  const Matrix4x4& M = toWorld;
  const Matrix4x4& A = mvp;
  if (points.empty()) return false;
  // An affine placement, bottom row (0, 0, 0, c): MultiplyPoint divides by c unless it is 1.
  const float c = M.at(3, 3);
  if (!(M.at(3, 0) == 0 && M.at(3, 1) == 0 && M.at(3, 2) == 0 && c > 1e-12f && c <= FLT_MAX))
    return false;
  // The draw would make the depth buffer; a skip must leave nothing different outside.
  if (fb.depth.size() != static_cast<size_t>(fb.width) * fb.height) return false;
  const PixelRect vp = fb.EffectiveViewport();
  const int clipX0 = std::max(vp.x, 0), clipY0 = std::max(vp.y, 0);
  const int clipX1 = std::min(vp.x + vp.w, fb.width), clipY1 = std::min(vp.y + vp.h, fb.height);
  if (clipX0 >= clipX1 || clipY0 >= clipY1) return false;

  // Rows x, y and w of A times M / c.
  float B[3][4];
  const int rows[3] = {0, 1, 3};
  for (int k = 0; k < 3; ++k) {
    const int r = rows[k];
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int i = 0; i < 3; ++i) s += double(A.at(r, i)) * M.at(i, j);
      s /= c;
      if (j == 3) s += A.at(r, 3);
      if (!(std::fabs(s) <= FLT_MAX)) return false;
      B[k][j] = static_cast<float>(s);
    }
  }
  const PointSpan span = SpanOf(points, B);
  if (span.unordered || !(span.size <= FLT_MAX && span.wLo <= FLT_MAX)) return false;

  constexpr double e = 1.0 / (1 << 24);
  const double R = span.size;
  double P = 0;
  for (int i = 0; i < 3; ++i)
    P = std::max(P, (std::fabs(double(M.at(i, 0))) + std::fabs(double(M.at(i, 1))) +
                     std::fabs(double(M.at(i, 2)))) *
                            R +
                        std::fabs(double(M.at(i, 3))));
  P /= c;
  auto Q = [&](int r) {
    return (std::fabs(double(A.at(r, 0))) + std::fabs(double(A.at(r, 1))) +
            std::fabs(double(A.at(r, 2)))) *
               P * (1 + 8 * e) +
           std::fabs(double(A.at(r, 3)));
  };
  const double Qx = Q(0), Qy = Q(1), Qw = Q(3);
  const double Ex = 32 * e * Qx, Ey = 32 * e * Qy, Ew = 32 * e * Qw;
  const double W = span.wLo - Ew, W2 = W - Ew;
  if (!(W2 > 0)) return false;
  const double halfW = 0.5 * vp.w, halfH = 0.5 * vp.h;
  auto slack = [&](double E, double Qr, double half, int origin) {
    const double errU = (E + Qr / W * Ew) / W2;
    return half * (2 * errU + e * Qr / W2) +
           8 * e * (std::fabs(double(origin)) + (Qr / W2 + 1) * half) + 1.0 / 32;
  };
  if (!(slack(Ex, Qx, halfW, vp.x) < 0.45 && slack(Ey, Qy, halfH, vp.y) < 0.45)) return false;
  // Screen y goes down: the greatest y / w is the top row.
  const double sxLo = vp.x + (double(span.uLo) + 1) * halfW;
  const double sxHi = vp.x + (double(span.uHi) + 1) * halfW;
  const double syLo = vp.y + (1 - double(span.vHi)) * halfH;
  const double syHi = vp.y + (1 - double(span.vLo)) * halfH;
  if (!(sxLo > -1e9 && sxHi < 1e9 && syLo > -1e9 && syHi < 1e9)) return false;
  const int x0 = std::max(static_cast<int>(std::floor(sxLo)) - 1, clipX0);
  const int x1 = std::min(static_cast<int>(std::floor(sxHi)) + 1, clipX1);
  const int y0 = std::max(static_cast<int>(std::floor(syLo)) - 1, clipY0);
  const int y1 = std::min(static_cast<int>(std::floor(syHi)) + 1, clipY1);
  return Graphics::Hidden(x0, y0, x1, y1);
}

}  // namespace eng
