/*
 * Builds rotations and 4x4 transforms, and inverts the latter. LookRotation goes from directions
 * to an orthogonal basis to a quaternion, while TRS goes the other way and writes a quaternion's
 * turned axes into matrix columns. The matrices multiply column vectors, so translation sits in
 * the last column. A fresh Matrix4x4 is the identity: Ortho and Inverse rely on that, whereas
 * Perspective has to clear it first.
 */
#include "engine/math/Math.h"

namespace eng {

// Turns +z onto forward and +y as close to up as a right angle to forward allows. Neither argument
// needs unit length.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  // Normalized gives the zero vector for a vanishing input, so a zero forward ends here as the
  // identity rotation.
  if (f.SqrLength() < 1e-12f) return {};
  // Up cross forward gives +x in this left-handed space: (0,1,0) x (0,0,1) = (1,0,0). Swapping the
  // operands would mirror the basis.
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // The cross product vanishes when up and forward are parallel. With the default up, looking
  // straight up gives r = (1,0,0) and u = (0,0,-1).
  if (r.SqrLength() < 1e-12f) r = {1, 0, 0};
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace equals 4w² - 1, so a positive value means w is large enough to divide by. Otherwise
  // the largest diagonal entry picks x, y or z as the divisor, which keeps s away from zero.
  float tr = m00 + m11 + m22;
  Quaternion q;
  if (tr > 0) {
    // Here s is 4w; in the branches below it is 4x, 4y and 4z in turn.
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    // Example: forward (0,0,-1) gives the diagonal (-1, 1, -1) and trace -1, so this branch runs
    // with s = 4 and yields (0,1,0,0), a half turn about y.
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

// Combines the three so that a point is scaled first, then rotated, then moved. Each of the first
// three columns is the image of one local axis, its length being that axis's scale.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r;
  Vector3 cx = q * Vector3{1, 0, 0} * s.x;
  Vector3 cy = q * Vector3{0, 1, 0} * s.y;
  Vector3 cz = q * Vector3{0, 0, 1} * s.z;
  r.m[0] = cx.x;
  r.m[1] = cx.y;
  r.m[2] = cx.z;
  r.m[3] = 0;
  r.m[4] = cy.x;
  r.m[5] = cy.y;
  r.m[6] = cy.z;
  r.m[7] = 0;
  r.m[8] = cz.x;
  r.m[9] = cz.y;
  r.m[10] = cz.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

// Left-handed view space (camera looks along +z); clip z in [-1, 1].
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Matrix4x4 r;
  float c = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // Clears the identity's 1 at (3,3), which would otherwise make the clip w equal z + 1.
  for (float& v : r.m) v = 0;
  r.at(0, 0) = c / aspect;
  r.at(1, 1) = c;
  // This entry and the next map z = n to -1 and z = f to 1 after the divide by w. With n = 1 and f
  // = 3 they are 2 and -3: z = 1 gives -1/1, z = 3 gives 3/3.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2.0f * f * n / (f - n);
  // Copies view z into the clip w, so dividing by w shrinks distant things.
  r.at(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rr, float b, float t, float n, float f) {
  Matrix4x4 r;
  r.at(0, 0) = 2.0f / (rr - l);
  r.at(1, 1) = 2.0f / (t - b);
  r.at(2, 2) = 2.0f / (f - n);
  r.at(0, 3) = -(rr + l) / (rr - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

// Computes the adjugate, the transposed matrix of cofactors, and divides it by the determinant. It
// handles a general matrix, projections included, not just rigid transforms.
Matrix4x4 Matrix4x4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The first column of the source times the first row of the adjugate gives the determinant
  // without computing further cofactors.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A matrix that is singular or nearly so yields the identity, with no error signalled. The limit
  // is absolute: a uniform scale of 1e-7 has determinant 1e-21 and already falls under it.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace eng
