// 3D ray casts against boxes, spheres and meshes; layer names and masks.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace eng;
using namespace physics_test;

namespace {

class RaycastTest : public PhysicsFixture {};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// One of each shape along +z, each reached from its own start; the hit point, normal and
// distance come out of the shape's world placement (turn and scale included).
TEST_F(RaycastTest, HitsEachShapeWhereItIs) {
  auto* box = Make("box", {0, 0, 5})->AddComponent<BoxCollider>();
  box->transform()->setEulerAngles({0, 45, 0});
  box->size = {2, 2, 2};  // a corner points at -z, sqrt(2) from the centre
  auto* sphere = Make("sphere", {10, 0, 5})->AddComponent<SphereCollider>();
  sphere->center = {0, 0, 1};
  sphere->transform()->setLocalScale({1, 3, 1});  // radius 0.5 * 3
  // A single quad facing -z at z = 5, turned so its triangles are hit from the back too.
  auto* mesh = Make("mesh", {20, 0, 5})->AddComponent<MeshCollider>();
  mesh->setSharedMesh(Quads({{{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}}}));

  struct Case {
    Vector3 origin, dir;
    const char* want;
    Vector3 point, normal;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, "box", {0, 0, 5 - std::sqrt(2.0f)}, {0, 0, 0}},
      {{10, 0, 0}, {0, 0, 1}, "sphere", {10, 0, 4.5f}, {0, 0, -1}},
      {{20, 0, 0}, {0, 0, 1}, "mesh", {20, 0, 5}, {0, 0, -1}},
      {{20.5f, 0.5f, 9}, {0, 0, -1}, "mesh", {20.5f, 0.5f, 5}, {0, 0, 1}},  // from behind
      {{21.5f, 0, 0}, {0, 0, 1}, nullptr, {}, {}},                          // beside the quad
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast(Ray{c.origin, c.dir}, hit);
    if (!c.want) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got) << c.want;
    EXPECT_EQ(hit.collider->gameObject()->name, c.want);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    ExpectNear(hit.point, c.point);
    EXPECT_NEAR(hit.distance, (c.point - c.origin).Length(), 1e-4f);
    if (c.normal.SqrLength() > 0) ExpectNear(hit.normal, c.normal);
  }
}

// Nearest first whatever the creation order; max distance, layer masks, disabled colliders,
// inactive objects and triggers are honoured.
TEST_F(RaycastTest, NearestAndFilters) {
  Layers::Define(8, "Card");
  auto* farBox = Make("far", {0, 0, 10})->AddComponent<BoxCollider>();
  auto* nearBox = Make("near", {0, 0, 4})->AddComponent<BoxCollider>();
  nearBox->gameObject()->layer = LayerMask::NameToLayer("Card");
  auto* trig = Make("trigger", {0, 0, 2})->AddComponent<SphereCollider>();
  trig->isTrigger = true;
  Ray ray{{0, 0, 0}, {0, 0, 1}};

  auto first = [&](float maxD, int mask) -> std::string {
    RaycastHit h;
    return Physics::Raycast(ray, h, maxD, mask) ? h.collider->gameObject()->name : "";
  };
  const int all = LayerMask::kEverything, card = LayerMask::GetMask({"Card"});
  const int plain = LayerMask::GetMask({"Default"});
  EXPECT_EQ(first(Physics::kInfinity, all), "trigger");
  EXPECT_EQ(first(1.4f, all), "");  // trigger surface at 1.5
  EXPECT_EQ(first(Physics::kInfinity, card), "near");
  EXPECT_EQ(first(3.4f, card), "");      // near surface at 3.5
  EXPECT_EQ(first(3.5f, card), "near");  // exactly at the limit still counts
  Physics::setQueriesHitTriggers(false);
  EXPECT_EQ(first(Physics::kInfinity, all), "near");
  Physics::setQueriesHitTriggers(true);
  nearBox->setEnabled(false);
  trig->gameObject()->SetActive(false);
  EXPECT_EQ(first(Physics::kInfinity, all), "far");
  EXPECT_EQ(first(Physics::kInfinity, card), "");
  farBox->gameObject()->layer = 2;  // Ignore Raycast: left out unless asked for
  EXPECT_EQ(first(Physics::kInfinity, LayerMask::kDefaultRaycastLayers), "");
  EXPECT_EQ(first(Physics::kInfinity, all), "far");
  EXPECT_EQ(first(Physics::kInfinity, plain), "");

  nearBox->setEnabled(true);
  trig->gameObject()->SetActive(true);
  auto hits = Physics::RaycastAll(ray, Physics::kInfinity, all);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, trig);
  EXPECT_EQ(hits[1].collider, nearBox);
  EXPECT_EQ(hits[2].collider, farBox);
  EXPECT_EQ(Physics::RaycastAll(ray, 5, all).size(), 2u);
}

// A ray starting inside a box or sphere does not hit it; a mesh's inner face does.
TEST_F(RaycastTest, StartingInside) {
  Make("box", {})->AddComponent<BoxCollider>()->size = {4, 4, 4};
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
  Make("ball", {0, 0, 0})->AddComponent<SphereCollider>()->radius = 3;
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {1, 0, 0}}));
  auto* shell = Make("shell", {0, 0, 0})->AddComponent<MeshCollider>();
  shell->setSharedMesh(Ball(5, 8, 12));
  RaycastHit hit;
  Vector3 dir = Vector3{0.3f, 0.2f, 0.93f}.Normalized();
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, dir}, hit));
  EXPECT_EQ(hit.collider, shell);
  EXPECT_GT(hit.distance, 4.5f);  // the faceted shell lies just inside radius 5
  EXPECT_LE(hit.distance, 5.0f);
  EXPECT_GT(Vector3::Dot(hit.normal, -dir), 0.9f);  // the inner face turns towards the origin
}

// The mesh is copied when set: later edits of the source do nothing until it is set again,
// and clearing it empties the collider.
TEST_F(RaycastTest, MeshIsReadWhenSet) {
  Mesh m = Quads({{{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}}});
  auto* mc = Make("face", {0, 0, 5})->AddComponent<MeshCollider>();
  mc->setSharedMesh(m);
  for (auto& v : m.vertices) v.z = 2;  // moves the source quad to z = 7
  RaycastHit hit;
  Ray ray{{0, 0, 0}, {0, 0, 1}};
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_NEAR(hit.distance, 5, 1e-4f);
  mc->setSharedMesh(nullptr);
  EXPECT_EQ(mc->sharedMesh(), nullptr);
  EXPECT_FALSE(Physics::Raycast(ray));
  mc->setSharedMesh(&m);
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_NEAR(hit.distance, 7, 1e-4f);
  // Moving the object moves the triangles.
  mc->transform()->setPosition({0, 0, 10});
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_NEAR(hit.distance, 12, 1e-4f);
  EXPECT_EQ(hit.triangleIndex >= 0 && hit.triangleIndex < 2, true);
}

TEST_F(RaycastTest, LayerNamesAndMasks) {
  EXPECT_TRUE(Layers::Define(8, "Card"));
  EXPECT_TRUE(Layers::Define(31, "Top"));
  EXPECT_FALSE(Layers::Define(32, "Nope"));
  EXPECT_FALSE(Layers::Define(9, ""));
  struct Case {
    std::vector<std::string> names;
    int mask;
  } cases[] = {
      {{"Default"}, 1},
      {{"Default", "Card"}, 1 | 1 << 8},
      {{"UI", "Ignore Raycast", "TransparentFX"}, 1 << 5 | 1 << 2 | 1 << 1},
      {{"Top"}, static_cast<int>(1u << 31)},
      {{"Missing"}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LayerMask::GetMask(c.names), c.mask);
  EXPECT_EQ(LayerMask::GetMask({"Card", "UI"}), 1 << 8 | 1 << 5);
  EXPECT_EQ(LayerMask::NameToLayer("Card"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
  EXPECT_EQ(LayerMask::LayerToName(5), "UI");
  EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Top"})).Contains(31));
  Layers::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Card"), -1);
}

}  // namespace
