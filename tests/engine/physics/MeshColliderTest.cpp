// A mesh collider answers in the mesh's own space: rays, boxes and spheres carried there find the
// same triangles as testing every triangle in the world, whatever the transform does (move, turn,
// stretch, mirror, flatten), and the triangles' boxes are rebuilt only after the mesh changed.
#include "engine/core/Random.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestKit.h"

#include <algorithm>
#include <limits>
#include <ostream>

using namespace eng;
using namespace physics_test;

namespace {

struct Placement {
  std::string label;
  Vector3 position, euler, scale;
};
void PrintTo(const Placement& p, std::ostream* os) { *os << p.label; }

class MeshColliderPlacement : public PhysicsFixture,
                              public ::testing::WithParamInterface<Placement> {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Random::Seed(7);
    GameObject* o = Make("head", GetParam().position);
    o->transform()->setEulerAngles(GetParam().euler);
    o->transform()->setLocalScale(GetParam().scale);
    mesh = Ball(1, 12, 16);
    // A dent, so the ball is not convex and some rays meet it more than twice.
    for (Vector3& v : mesh.vertices)
      if (v.z > 0.6f) v.z -= 0.8f;
    collider = o->AddComponent<MeshCollider>();
    collider->setSharedMesh(mesh);
    toWorld = o->transform()->localToWorldMatrix();
  }
  void Corners(int tri, Vector3 out[3]) const {
    for (int k = 0; k < 3; ++k)
      out[k] = toWorld.MultiplyPoint(
          mesh.vertices[static_cast<size_t>(mesh.triangles[static_cast<size_t>(tri) * 3 + k])]);
  }
  Vector3 Around() const {
    Vector3 c = toWorld.MultiplyPoint({});
    return c + Vector3{Random::Range(-2.5f, 2.5f), Random::Range(-2.5f, 2.5f),
                       Random::Range(-2.5f, 2.5f)};
  }
  Mesh mesh;
  MeshCollider* collider = nullptr;
  Matrix4x4 toWorld;
};

TEST_P(MeshColliderPlacement, RaysHitWhatEveryTriangleInTheWorldGives) {
  const int tris = static_cast<int>(mesh.triangles.size() / 3);
  int hits = 0;
  for (int n = 0; n < 300; ++n) {
    const Vector3 from = Around(), to = toWorld.MultiplyPoint({}) * 0.5f + Around() * 0.5f;
    const Ray ray{from, (to - from).Normalized()};
    float best = std::numeric_limits<float>::infinity();
    int bestTri = -1;
    for (int i = 0; i < tris; ++i) {
      Vector3 t[3];
      Corners(i, t);
      float d;
      if (geom::RayTriangle(ray.origin, ray.direction, t[0], t[1], t[2], d) && d <= best) {
        best = d;
        bestTri = i;
      }
    }
    RaycastHit hit;
    const bool got = collider->Raycast(ray, hit, Physics::kInfinity);
    ASSERT_EQ(got, bestTri >= 0) << "ray " << n;
    if (!got) continue;
    ++hits;
    EXPECT_EQ(hit.distance, best) << "ray " << n;
    EXPECT_EQ(hit.triangleIndex, bestTri) << "ray " << n;
  }
  EXPECT_GT(hits, 50);  // the rays do reach the mesh
}

TEST_P(MeshColliderPlacement, BoxesListEveryTriangleWithAPointInside) {
  const int tris = static_cast<int>(mesh.triangles.size() / 3);
  int listed = 0;
  for (int n = 0; n < 200; ++n) {
    const Vector3 c = Around();
    const float r = Random::Range(0.05f, 0.8f);
    const Bounds box{c - Vector3{r, r, r}, c + Vector3{r, r, r}};
    const std::vector<int> near = collider->TrianglesNear(box);
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
    listed += static_cast<int>(near.size());
    for (int i = 0; i < tris; ++i) {
      Vector3 t[3];
      Corners(i, t);
      // A point of the triangle inside the box: the one nearest the box's centre is, when any is
      // closer than the box's inner sphere.
      if ((geom::ClosestPointOnTriangle(c, t[0], t[1], t[2]) - c).Length() > r) continue;
      EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i)) << "box " << n << " tri " << i;
    }
  }
  EXPECT_GT(listed, 0);
}

// A sphere touching the surface gets the contact the world's triangles give.
TEST_P(MeshColliderPlacement, SpheresTouchWhereTheWorldTrianglesAre) {
  GameObject* ball = Make("ball");
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->radius = 0.3f;
  const int tris = static_cast<int>(mesh.triangles.size() / 3);
  int touching = 0;
  for (int n = 0; n < 200; ++n) {
    ball->transform()->setPosition(Around());
    const Vector3 c = sphere->worldCenter();
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < tris; ++i) {
      Vector3 t[3];
      Corners(i, t);
      nearest = std::min(nearest, (geom::ClosestPointOnTriangle(c, t[0], t[1], t[2]) - c).Length());
    }
    std::vector<ContactPoint> points;
    const bool touch = contacts::Find(*sphere, *collider, 0, &points);
    ASSERT_EQ(touch, nearest <= sphere->worldRadius()) << "sphere " << n;
    if (!touch) continue;
    ++touching;
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.front().separation, nearest - sphere->worldRadius(), 1e-5f);
  }
  EXPECT_GT(touching, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, MeshColliderPlacement,
    ::testing::Values(Placement{"AtTheOrigin", {}, {}, {1, 1, 1}},
                      Placement{"MovedAndTurned", {3, -2, 7}, {30, 60, -20}, {1, 1, 1}},
                      Placement{"StretchedUnevenly", {-1, 4, 2}, {10, -35, 80}, {2, 0.5f, 1.3f}},
                      Placement{"Mirrored", {0, 1, -3}, {0, 90, 0}, {-1, 1, 1}},
                      Placement{"FlattenedToAPlane", {2, 0, 0}, {0, 0, 25}, {1, 0, 1}}),
    [](const auto& info) { return info.param.label; });

class MeshColliderBuilds : public PhysicsFixture {};

// Moving the collider never touches its triangles; a changed mesh is refitted once, at the first
// query after it was set; setting an equal mesh again changes nothing.
TEST_F(MeshColliderBuilds, OnlyAChangedMeshRebuildsTheTriangleBoxes) {
  GameObject* o = Make("head");
  auto* collider = o->AddComponent<MeshCollider>();
  Mesh mesh = Ball(1, 8, 12);
  collider->setSharedMesh(mesh);
  const Ray down{{0, 5, 0}, {0, -1, 0}};
  RaycastHit hit;
  ASSERT_TRUE(collider->Raycast(down, hit, 100));
  const uint64_t built = collider->boundsBuilds();
  for (int i = 0; i < 50; ++i) {
    o->transform()->setPosition({0.01f * i, 0, 0});
    o->transform()->setEulerAngles({0, 3.0f * i, 0});
    ASSERT_TRUE(collider->Raycast(down, hit, 100));
    EXPECT_NEAR(hit.distance, 4, 0.2f);
  }
  collider->setSharedMesh(mesh);
  collider->Raycast(down, hit, 100);
  EXPECT_EQ(collider->boundsBuilds(), built);  // set again unchanged

  o->transform()->setPosition({});
  o->transform()->setEulerAngles({});
  for (Vector3& v : mesh.vertices) v.y *= 2;
  collider->setSharedMesh(mesh);
  EXPECT_EQ(collider->boundsBuilds(), built);  // not before it is needed
  ASSERT_TRUE(collider->Raycast(down, hit, 100));
  EXPECT_NEAR(hit.distance, 3, 0.2f);
  EXPECT_EQ(collider->boundsBuilds(), built + 1);
  collider->Raycast(down, hit, 100);
  EXPECT_EQ(collider->boundsBuilds(), built + 1);
}

}  // namespace
