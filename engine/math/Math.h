// Small vector, quaternion, colour and matrix types shared by the whole engine.
// World space is left-handed with y up and z forward; Euler angles are degrees
// applied z first, then x, then y (yaw last), as scene data expects.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// Supplies small value types whose arithmetic returns new values, leaving the operands alone.
// Quaternions turn vectors, TRS packs a position, a quaternion and a scale into a matrix, and
// matrices carry points and directions; in quaternion and matrix products the right-hand operand
// acts first. Normalising something too short gives the zero vector, or the identity for a
// quaternion, instead of dividing by almost nothing. The interpolating functions don't clamp t, so
// values outside [0, 1] extrapolate.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  Vector2 Normalized() const {
    float l = Length();
    // Vectors no longer than 1e-9 come back as zero, so callers can test the result to detect a
    // missing direction.
    return l > 1e-9f ? *this / l : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 can be passed wherever a Vector3 is expected, landing on the z = 0
  // plane. The way back is explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  // Any index other than 0 or 1 selects z; there is no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Avoids the square root, so compare it with a squared limit: 1e-12 here stands for a length of
  // 1e-6.
  float SqrLength() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float l = Length();
    return l > 1e-9f ? *this / l : Vector3{};
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of operands matters, since swapping them negates the result: x cross y is z, y cross
  // x is -z.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Steps from a towards b by at most maxDelta and lands exactly on b instead of overshooting.
  // From 0 to 10 along x with maxDelta 3, repeated calls give 3, 6, 9, 10.
  static Vector3 MoveTowards(Vector3 a, Vector3 b, float maxDelta) {
    Vector3 d = b - a;
    float l = d.Length();
    // The length test also prevents a division by zero when a and b coincide.
    return (l <= maxDelta || l < 1e-9f) ? b : a + d / l * maxDelta;
  }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

// A rotation with vector part x, y, z and scalar part w; the default is no turn. Rotating vectors
// and Inverse assume unit length, which the constructor does not enforce.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {}; }
  // The product turns by b first and by this one second, so a parent's rotation belongs on the
  // left of its child's.
  Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Gives the same result as q * v * Inverse(q) for a unit q, using two cross products instead of
  // two full quaternion products.
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // Flipping the vector part is the true inverse only at unit length, as there is no division by
  // the squared length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-9f ? Quaternion{x / l, y / l, z / l, w / l} : Quaternion{};
  }
  // The axis may have any non-zero length. Turning (0,0,1) by 90 degrees about y gives (1,0,0), so
  // positive yaw swings forward towards right.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.Normalized();
    // A quaternion stores half the angle because it acts on both sides of the vector it turns.
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Degrees, applied z, then x, then y.
  static Quaternion Euler(float ex, float ey, float ez) {
    // Read right to left: z acts first because it is the rightmost factor. EulerAngles is derived
    // for this order, so the two must change together.
    return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in degrees, each in [0, 360).
  Vector3 EulerAngles() const {
    Quaternion q = Normalized();
    // The sine of the x angle, taken from the rotation matrix that the quaternion stands for.
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x within about a quarter degree of ±90, y and z turn about nearly the same axis and
    // can't be told apart. The whole turn is then given to y and z is set to 0.
    if (std::fabs(sinx) > 0.99999f) {
      ex = std::asin(sinx);
      ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
      ez = 0;
    } else {
      // asin covers only -90 to 90, so other x angles read back in a different but equal form:
      // Euler(100, 0, 0) returns about (80, 180, 180).
      ex = std::asin(sinx);
      ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
      ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float d) {
      d = std::fmod(d * kRad2Deg, 360.0f);
      // fmod keeps the sign of its input, so -90 stays negative and becomes 270 here.
      if (d < 0) d += 360.0f;
      // Rounding noise just below zero would show up as almost 360; -0.0001 becomes 359.9999 and
      // then 0.
      if (d >= 359.9995f) d = 0;
      return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Turns from a to b at constant angular speed; both must have unit length.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0) {
      // A quaternion and its negative are the same rotation. Flipping b when the dot product is
      // negative takes the shorter way round.
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    // For nearly equal rotations sin(th) approaches zero and the weights below would divide by it.
    // A straight blend is close enough there, but leaves unit length slightly and so is
    // normalised.
    if (d > 0.9995f) {
      return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                        a.w + (b.w - a.w) * t}
          .Normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    // The weights are sines of the remaining and the covered angle. With th = 90 degrees and t =
    // 0.5 both are 0.7071, which keeps the result at unit length.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
  static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
};

// Channels are floats with 1 as full intensity and are not clamped, so sums and products may leave
// [0, 1]. The default is opaque white, the neutral value for operator*.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // From 0xRRGGBB.
  static constexpr Color Hex(uint32_t rgb, float a = 1) {
    // Example: 0xFF8000 gives r = 1, g = 128/255 (about 0.502) and b = 0. Bits above the lowest 24
    // are ignored.
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Column-major 4x4 matrix: m[col*4+row].
struct Matrix4x4 {
  // Starts as the identity, so builders need to write only the entries that differ.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Takes the row first although storage runs down the columns: at(0, 3), the x translation, is
  // m[12].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  static Matrix4x4 Identity() { return {}; }
  // The product applies b first. It is gathered in a separate matrix because the operands are
  // still being read.
  Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(i, k) * b.at(k, j);
        r.at(i, j) = s;
      }
    return r;
  }
  // Treats p as having w = 1, so translation applies, and divides by the resulting w. With w near
  // zero there is no finite point, and the undivided coordinates are returned.
  Vector3 MultiplyPoint(Vector3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return std::fabs(w) > 1e-12f && w != 1.0f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
  }
  // Returns (x, y, z) and writes w, for clipping.
  Vector3 MultiplyPoint4(Vector3 p, float& w) const {
    w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  // Leaves out the translation column, as a direction has no position. Scale still applies, so the
  // result may not be unit length.
  Vector3 MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
  }
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  Matrix4x4 Inverse() const;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  // The parameter d equals the distance from the origin only because direction has unit length.
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Moves a by d towards b without passing it: from 0 to -5 with d = 2 gives -2, while d = 6 gives
// -5. The step d should not be negative.
inline float MoveTowards(float a, float b, float d) {
  return std::fabs(b - a) <= d ? b : a + (b > a ? d : -d);
}
inline bool Approximately(float a, float b) {
  // The tolerance is 1e-6 for values up to 1 in size and grows in proportion beyond that: around
  // 1000 it is 0.001.
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace eng
