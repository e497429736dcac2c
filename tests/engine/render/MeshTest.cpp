#include "engine/render/Mesh.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// Signed volume by the divergence theorem: positive and right only when the surface is closed
// and every triangle faces outwards.
float SignedVolume(const Mesh& m) {
  float v = 0;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
            c = m.vertices[m.triangles[i + 2]];
    v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0f;
  }
  return v;
}

struct ClosedShapeCase {
  std::string name;
  Mesh mesh;
  Vector3 size;
  float volume;
  float volumeTolerance;  // relative; the polygon approximation of round shapes is smaller
};

std::vector<ClosedShapeCase> ClosedShapes() {
  const float r = 0.5f;
  return {
      {"Box", Mesh::Box({1, 2, 3}), {1, 2, 3}, 6.0f, 1e-4f},
      {"CoarseSphere", Mesh::Sphere(1, 8, 12), {2, 2, 2}, 4.0f / 3.0f * kPi, 0.12f},
      {"HeadSphere", Mesh::Sphere(1.5f, 40, 64), {3, 3, 3}, 4.0f / 3.0f * kPi * 3.375f, 0.01f},
      {"Cylinder", Mesh::Cylinder(r, 2, 32), {1, 2, 1}, kPi * r * r * 2, 0.01f},
      {"Capsule",
       Mesh::Capsule(r, 3, 32, 8),
       {1, 3, 1},
       kPi * r * r * 2 + 4.0f / 3.0f * kPi * r * r * r,
       0.02f},
      {"CapsuleWithoutMiddle",
       Mesh::Capsule(r, 1, 32, 8),
       {1, 1, 1},
       4.0f / 3.0f * kPi * r * r * r,
       0.02f},
  };
}

// A fresh run for every case (play::FreshRun).
using MeshBuilders = play::FreshRun;

TEST_F(MeshBuilders, ClosedShapesAreWatertightFaceOutwardsAndFitTheirSize) {
  for (const ClosedShapeCase& c : ClosedShapes()) {
    SCOPED_TRACE(c.name);
    const Mesh& m = c.mesh;
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (int i : m.triangles) ASSERT_TRUE(i >= 0 && i < m.VertexCount());

    EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * c.volumeTolerance);
    EXPECT_NEAR(m.bounds.Size().x, c.size.x, 1e-4f);
    EXPECT_NEAR(m.bounds.Size().y, c.size.y, 1e-4f);
    EXPECT_NEAR(m.bounds.Size().z, c.size.z, 1e-4f);

    const Vector3 centre = m.bounds.Center();
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      EXPECT_NEAR(m.normals[i].Length(), 1.0f, 1e-4f);
      EXPECT_GT(Vector3::Dot(m.normals[i], m.vertices[i] - centre), 0) << "vertex " << i;
    }
    // Winding and stored normals must agree, or lighting and culling disagree.
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
      int a = m.triangles[i], b = m.triangles[i + 1], cc = m.triangles[i + 2];
      Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[cc] - m.vertices[a]);
      ASSERT_GT(face.Length(), 0) << "degenerate triangle " << i / 3;
      for (int k : {a, b, cc})
        EXPECT_GT(Vector3::Dot(face, m.normals[k]), 0) << "triangle " << i / 3;
    }
  }
}

TEST_F(MeshBuilders, PlaneFacesUpAndSpansItsSize) {
  Mesh p = Mesh::Plane(4, 2, 3, 2);
  EXPECT_EQ(p.TriangleCount(), 12);
  EXPECT_NEAR(p.bounds.Size().x, 4, 1e-5f);
  EXPECT_NEAR(p.bounds.Size().z, 2, 1e-5f);
  float area = 0;
  for (size_t i = 0; i < p.triangles.size(); i += 3) {
    Vector3 a = p.vertices[p.triangles[i]];
    Vector3 face =
        Vector3::Cross(p.vertices[p.triangles[i + 1]] - a, p.vertices[p.triangles[i + 2]] - a);
    EXPECT_GT(face.y, 0);
    area += face.Length() / 2;
  }
  EXPECT_NEAR(area, 8, 1e-4f);
}

TEST_F(MeshBuilders, SphereSharesVerticesBetweenNeighboursSoDentsStaySmooth) {
  const int rings = 40, segments = 64;
  Mesh s = Mesh::Sphere(1, rings, segments);
  // One vertex per pole, one row per inner ring with a single split at the seam.
  EXPECT_EQ(s.VertexCount(), 2 + (rings - 1) * (segments + 1));
  std::vector<int> uses(s.vertices.size());
  for (int i : s.triangles) ++uses[i];
  int innerRingVertex = 1 + 10 * (segments + 1) + segments / 2;  // away from seam and poles
  EXPECT_EQ(uses[innerRingVertex], 6);
  EXPECT_EQ(uses[0], segments);  // the top pole closes a fan

  // Pushing that vertex in tilts its recalculated normal but keeps the neighbours' normals
  // continuous (they share the vertex, so they see the dent too).
  Mesh dented = s.Clone();
  dented.vertices[innerRingVertex] *= 0.8f;
  dented.RecalculateNormals();
  int neighbour = innerRingVertex + 1;
  EXPECT_LT(Vector3::Dot(dented.normals[neighbour], s.vertices[neighbour].Normalized()), 0.999f);
  EXPECT_NEAR(s.vertices[innerRingVertex].Length(), 1.0f, 1e-5f);  // the clone was a copy
}

using MeshNormals = play::FreshRun;

TEST_F(MeshNormals, RecalculatedNormalsAreUnitAndPointOutwards) {
  struct Case {
    std::string name;
    Mesh mesh;
    float minAlignment;  // with the direction from the centre (box: with its face axis)
  };
  std::vector<Case> cases = {{"Box", Mesh::Box({2, 1, 1}), 0.9999f},
                             {"Sphere", Mesh::Sphere(2, 24, 32), 0.99f}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector3> built = c.mesh.normals;
    c.mesh.normals.clear();
    c.mesh.RecalculateNormals();
    ASSERT_EQ(c.mesh.normals.size(), c.mesh.vertices.size());
    for (size_t i = 0; i < c.mesh.vertices.size(); ++i) {
      EXPECT_NEAR(c.mesh.normals[i].Length(), 1.0f, 1e-4f);
      EXPECT_GT(Vector3::Dot(c.mesh.normals[i], built[i]), c.minAlignment) << "vertex " << i;
    }
  }
}

TEST_F(MeshNormals, SharedVertexIsWeightedByTriangleArea) {
  // A big triangle facing -z and a small one facing +x share vertex 0.
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  m.triangles = {0, 1, 2, 0, 3, 4};
  m.RecalculateNormals();
  Vector3 big = Vector3::Cross(m.vertices[1], m.vertices[2]);    // area 8, along -z
  Vector3 small = Vector3::Cross(m.vertices[3], m.vertices[4]);  // area 0.5, along -x
  Vector3 expected = (big + small).Normalized();
  EXPECT_NEAR(m.normals[0].x, expected.x, 1e-5f);
  EXPECT_NEAR(m.normals[0].z, expected.z, 1e-5f);
  EXPECT_NEAR(m.normals[1].z, -1.0f, 1e-5f);  // only the big face uses vertex 1
}

using MeshCombine = play::FreshRun;

TEST_F(MeshCombine, PlacedPiecesKeepOutwardFacesNormalsAndTints) {
  Mesh box = Mesh::Box({1, 1, 1});
  const Color blue = Color::Hex(0x1E88E5), red = Color::Hex(0xE53935);
  Mesh combined = Mesh::CombineTransformed({
      // Scaling after a turn shears the faces, where only the inverse transpose keeps normals.
      {&box,
       Matrix4x4::TRS({5, 0, 0}, Quaternion::identity(), {2, 1, 0.5f}) *
           Matrix4x4::TRS({}, Quaternion::Euler(0, 30, 0), Vector3::one()),
       blue},
      {&box, Matrix4x4::TRS({-5, 0, 0}, Quaternion::identity(), {-1, 1, 1}), red},
  });
  ASSERT_EQ(combined.VertexCount(), 2 * box.VertexCount());
  ASSERT_EQ(combined.colors.size(), combined.vertices.size());
  // The mirrored piece would subtract its volume if its winding were kept as is.
  EXPECT_NEAR(SignedVolume(combined), 1.0f + 1.0f, 1e-3f);
  for (int i = 0; i < combined.VertexCount(); ++i) {
    bool first = i < box.VertexCount();
    Vector3 centre = first ? Vector3{5, 0, 0} : Vector3{-5, 0, 0};
    EXPECT_NEAR(combined.normals[i].Length(), 1.0f, 1e-4f);
    EXPECT_GT(Vector3::Dot(combined.normals[i], combined.vertices[i] - centre), 0) << i;
    EXPECT_EQ(combined.colors[i], first ? blue : red);
  }
  // The normals of the sheared box's first face stay perpendicular to it.
  const Vector3* v = combined.vertices.data();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Vector3::Dot(combined.normals[i], v[1] - v[0]), 0, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(combined.normals[i], v[2] - v[1]), 0, 1e-4f);
  }
}

}  // namespace
}  // namespace eng
