/*
 * Builds triangle meshes from parameters and merges placed ones into a single mesh. The round
 * shapes describe their outline as rows of a profile and share one sweep that turns rows into
 * rings, normals, uvs and triangles, while the box and the plane write their vertices directly.
 * Every builder appends clockwise triangles whose indices count from the vertices already present,
 * then ends by computing the bounds. Merging bakes each placement into positions and normals, and
 * recomputes normals only for a source that lacks a full set.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// One row of a surface of revolution around y: a ring of vertices at height y and distance r
// from the axis (a single vertex when r is 0), with the normal given in (radial, y) terms.
struct LatheRow {
  float y, r, normalRadial, normalY, v;
};

// Sweeps rows (ordered top to bottom along the outside of the surface) around the y axis and
// appends the vertices and triangles to the mesh. Angle 0 is at -z so the seam is at the back
// and u = 0.5 faces +z. With planarUv the uv is a top-down projection (for caps).
void AppendLathe(Mesh& m, const std::vector<LatheRow>& rows, int segments, bool planarUv = false,
                 float uvRadius = 1.0f) {
  segments = std::max(segments, 3);
  std::vector<int> rowStart(rows.size());
  std::vector<bool> rowIsPole(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const LatheRow& row = rows[i];
    // The mesh may already hold vertices, since Cylinder sweeps three times into the same one, so
    // each row remembers where its own vertices begin.
    rowStart[i] = static_cast<int>(m.vertices.size());
    rowIsPole[i] = row.r <= 0.0f;
    auto uvAt = [&](Vector3 p, float u) {
      if (!planarUv) return Vector2{u, row.v};
      // The planar mapping places the axis at 0.5 and the rim at 0 and 1: with uvRadius 2, x = -2
      // gives u = 0 and x = 2 gives u = 1.
      return Vector2{0.5f + p.x / (2 * uvRadius), 0.5f + p.z / (2 * uvRadius)};
    };
    if (rowIsPole[i]) {
      Vector3 p{0, row.y, 0};
      m.vertices.push_back(p);
      // A pole has no radial direction, so its normal is straight up or straight down, chosen by
      // the sign of normalY.
      m.normals.push_back(Vector3{0, row.normalY >= 0 ? 1.0f : -1.0f, 0});
      m.uv.push_back(uvAt(p, 0.5f));
      continue;
    }
    // The loop runs to segments inclusive, so a ring has one vertex more than its segments: the
    // last repeats the first position but carries u = 1 instead of 0, which stops the texture
    // running backwards across the closing quad.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float a = 2 * kPi * u;
      // Sine and cosine of a rounded 2 pi are not exact, so the closing vertex uses the values for
      // angle 0 and meets the first one without a gap.
      float sa = s == segments ? 0.0f : std::sin(a), ca = s == segments ? 1.0f : std::cos(a);
      Vector3 p{row.r * sa, row.y, -row.r * ca};
      m.vertices.push_back(p);
      m.normals.push_back(
          Vector3{row.normalRadial * sa, row.normalY, -row.normalRadial * ca}.Normalized());
      m.uv.push_back(uvAt(p, u));
    }
  }
  auto& t = m.triangles;
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    int up = rowStart[i], lo = rowStart[i + 1];
    // Two neighbouring single-vertex rows enclose no area, so they produce no triangles.
    if (rowIsPole[i] && rowIsPole[i + 1]) continue;
    for (int s = 0; s < segments; ++s) {
      if (rowIsPole[i]) {
        t.insert(t.end(), {up, lo + s + 1, lo + s});
      } else if (rowIsPole[i + 1]) {
        t.insert(t.end(), {up + s, up + s + 1, lo});
      } else {
        // Top left, top right, bottom right, then top left, bottom right, bottom left. With 3
        // segments, up = 0 and lo = 4, the first quad is 0, 1, 5 and 0, 5, 4. At a pole one edge
        // collapses, so the branches above emit one triangle instead of two.
        t.insert(t.end(), {up + s, up + s + 1, lo + s + 1, up + s, lo + s + 1, lo + s});
      }
    }
  }
}

// Reads the inverse with row and column exchanged instead of building a transpose. Doubling x
// turns the direction (1, 1, 0) into (0.5, 1, 0) before normalising. Only the 3x3 part is used, so
// translation has no effect.
Vector3 TransformNormal(const Matrix4x4& inverse, Vector3 n) {
  // Multiplies by the inverse transpose, which keeps normals perpendicular under any scale.
  return Vector3{inverse.at(0, 0) * n.x + inverse.at(1, 0) * n.y + inverse.at(2, 0) * n.z,
                 inverse.at(0, 1) * n.x + inverse.at(1, 1) * n.y + inverse.at(2, 1) * n.z,
                 inverse.at(0, 2) * n.x + inverse.at(1, 2) * n.y + inverse.at(2, 2) * n.z}
      .Normalized();
}

// Determinant of the upper-left 3x3 part. Its sign tells whether a transform mirrors: scaling by
// (-1, 1, 1) gives -1, while (-1, -1, 1) gives +1 because two flips amount to a rotation.
float Determinant3(const Matrix4x4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

}  // namespace

void Mesh::RecalculateNormals() {
  const int n = VertexCount();
  normals.assign(vertices.size(), Vector3{});
  // Writing the test as i + 2 < size ignores an incomplete last triple and avoids subtracting from
  // an unsigned size that may be 0.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // A triangle with an index outside the vertices is skipped whole, before it can be used to
    // read or write the arrays.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    // The cross product's length is twice the area, which gives the area weighting for free.
    Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& nrm : normals) {
    nrm = nrm.Normalized();
    // A normal that ends with zero length, as when no triangle uses the vertex, becomes up so that
    // shading still has a direction.
    if (nrm.SqrLength() == 0) nrm = Vector3::up();
  }
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex rather than the origin matters for a mesh that lies away from it,
  // whose bounds would otherwise stretch to include the origin.
  bounds.min = bounds.max = vertices[0];
  for (const Vector3& v : vertices) {
    bounds.min = {std::min(bounds.min.x, v.x), std::min(bounds.min.y, v.y),
                  std::min(bounds.min.z, v.z)};
    bounds.max = {std::max(bounds.max.x, v.x), std::max(bounds.max.y, v.y),
                  std::max(bounds.max.z, v.z)};
  }
}

Mesh Mesh::Box(Vector3 size) {
  Mesh m;
  m.name = "Box";
  Vector3 half = size * 0.5f;
  struct Face {
    Vector3 normal, up;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
  for (const Face& f : faces) {
    // Right as seen by someone outside looking at the face.
    Vector3 right = Vector3::Cross(f.up, -f.normal);
    int base = m.VertexCount();
    // Corners start at top left and go clockwise, built in a cube reaching from -1 to 1 and then
    // scaled by half the size. For size (2, 4, 6) the first corner of the +x face is (1, 1, -1),
    // scaled to (1, 2, -3).
    const Vector3 corners[] = {f.normal - right + f.up, f.normal + right + f.up,
                               f.normal + right - f.up, f.normal - right - f.up};
    const Vector2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
      m.vertices.push_back(Vector3::Scale(corners[i], half));
      m.normals.push_back(f.normal);
      m.uv.push_back(uvs[i]);
    }
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::Sphere(float radius, int rings, int segments) {
  Mesh m;
  m.name = "Sphere";
  rings = std::max(rings, 2);
  std::vector<LatheRow> rows;
  for (int k = 0; k <= rings; ++k) {
    float th = kPi * k / rings;
    // The sine is forced to zero at both ends so the sweep sees a pole there whatever the
    // rounding. With 2 rings and 4 segments this gives 1 + 5 + 1 = 7 vertices and 8 triangles.
    float s = (k == 0 || k == rings) ? 0.0f : std::sin(th), c = std::cos(th);
    rows.push_back({radius * c, radius * s, s, c, 1.0f - static_cast<float>(k) / rings});
  }
  AppendLathe(m, rows, segments);
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  Mesh m;
  m.name = "Cylinder";
  float h = height * 0.5f;
  // The wall and the two caps are separate sweeps, so rim positions are repeated with different
  // normals and the edge stays sharp. With 8 segments that makes 18 + 10 + 10 = 38 vertices.
  AppendLathe(m, {{h, radius, 1, 0, 1}, {-h, radius, 1, 0, 0}}, segments);
  AppendLathe(m, {{h, 0, 0, 1, 0}, {h, radius, 0, 1, 0}}, segments, true, radius);
  // The bottom cap lists its rim before its centre, the reverse of the top cap; this order is what
  // turns its triangles to face down.
  AppendLathe(m, {{-h, radius, 0, -1, 0}, {-h, 0, 0, -1, 0}}, segments, true, radius);
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
  Mesh m;
  m.name = "Capsule";
  rings = std::max(rings, 1);
  // Half the length of the straight part. Height 2 with radius 0.5 gives mid = 0.5 and total = 2;
  // a height below twice the radius gives mid = 0, so the result is a sphere taller than the
  // height asked for.
  float mid = std::max(0.0f, height * 0.5f - radius);
  float total = 2 * (mid + radius);
  std::vector<LatheRow> rows;
  for (int half = 0; half < 2; ++half) {
    float centre = half == 0 ? mid : -mid;
    for (int k = 0; k <= rings; ++k) {
      // Without a straight middle the equator would be doubled into zero-height quads.
      if (half == 1 && k == 0 && mid <= 0) continue;
      float th = kPi * 0.5f * (half + static_cast<float>(k) / rings);
      bool pole = (half == 0 && k == 0) || (half == 1 && k == rings);
      float s = pole ? 0.0f : std::sin(th), c = std::cos(th);
      float y = centre + radius * c;
      // v follows the height, not the arc length: with mid = 0.5 and total = 2, the upper equator
      // at y = 0.5 gets v = 0.75. The quads between the two equator rows form the straight wall.
      rows.push_back({y, radius * s, s, c, total > 0 ? (y + total * 0.5f) / total : 0.5f});
    }
  }
  AppendLathe(m, rows, segments);
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::Plane(float width, float depth, int divisionsX, int divisionsZ) {
  Mesh m;
  m.name = "Plane";
  int nx = std::max(divisionsX, 1), nz = std::max(divisionsZ, 1);
  for (int j = 0; j <= nz; ++j) {
    for (int i = 0; i <= nx; ++i) {
      float u = static_cast<float>(i) / nx, t = static_cast<float>(j) / nz;
      m.vertices.push_back({-width * 0.5f + width * u, 0, depth * 0.5f - depth * t});
      m.normals.push_back(Vector3::up());
      m.uv.push_back({u, 1 - t});
    }
  }
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      // Rows run from +z to -z with nx + 1 vertices each. With 2 divisions along x, the second
      // cell of the first row has tl = 1, tr = 2, bl = 4, br = 5.
      int tl = j * (nx + 1) + i, tr = tl + 1, bl = tl + nx + 1, br = bl + 1;
      m.triangles.insert(m.triangles.end(), {tl, tr, br, tl, br, bl});
    }
  }
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::CombineTransformed(const std::vector<MeshPart>& parts) {
  Mesh out;
  // Colours and uvs must cover all the vertices or none, so a first pass finds whether any piece
  // needs them before the second pass writes vertices.
  bool anyColors = false, anyUv = false;
  for (const MeshPart& p : parts) {
    if (!p.mesh) continue;
    anyColors |= !p.mesh->colors.empty() || !(p.color == Color::white());
    anyUv |= !p.mesh->uv.empty();
  }
  for (const MeshPart& p : parts) {
    if (!p.mesh) continue;
    const Mesh& src = *p.mesh;
    const int base = out.VertexCount(), n = src.VertexCount();
    const Matrix4x4 inverse = p.transform.Inverse();
    const bool mirrored = Determinant3(p.transform) < 0;
    Mesh withNormals;
    const std::vector<Vector3>* normals = &src.normals;
    if (src.normals.size() != src.vertices.size()) {
      // The missing normals are computed on a copy because the source mesh belongs to the caller
      // and may be used by several pieces.
      withNormals = src;
      withNormals.RecalculateNormals();
      normals = &withNormals.normals;
    }
    for (int i = 0; i < n; ++i) {
      out.vertices.push_back(p.transform.MultiplyPoint(src.vertices[i]));
      out.normals.push_back(TransformNormal(inverse, (*normals)[i]));
      if (anyUv) out.uv.push_back(src.uv.size() == src.vertices.size() ? src.uv[i] : Vector2{});
      if (anyColors) {
        // A piece without a full set of vertex colours counts as white, so the product below is
        // simply its tint.
        Color c = src.colors.size() == src.vertices.size() ? src.colors[i] : Color::white();
        out.colors.push_back(c * p.color);
      }
    }
    for (size_t i = 0; i + 2 < src.triangles.size(); i += 3) {
      int a = src.triangles[i], b = src.triangles[i + 1], c = src.triangles[i + 2];
      // Bad indices must go before base is added: with n = 4 and base = 10, index 5 would become
      // 15 and point into the next piece's vertices.
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      // A mirror turns clockwise into anticlockwise; swapping two corners restores the front.
      if (mirrored) std::swap(b, c);
      out.triangles.insert(out.triangles.end(), {base + a, base + b, base + c});
    }
  }
  out.RecalculateBounds();
  return out;
}

}  // namespace eng
