// 2D point queries, ray casts and trigger contacts.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace eng;
using namespace physics_test;

namespace {

class Physics2DTest : public PhysicsFixture {};

BoxCollider2D* Box2(const std::string& name, Vector2 pos, Vector2 size, int layer = 0) {
  GameObject* o = Make(name, Vector3{pos});
  o->layer = layer;
  auto* c = o->AddComponent<BoxCollider2D>();
  c->size = size;
  return c;
}

std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->gameObject()->name);
  return out;
}

// Three overlapping pieces on two layers; the query lists the newest object first.
TEST_F(Physics2DTest, OverlapPointOrderAndLayerMasks) {
  Layers::Define(8, "Pick");
  Box2("old", {0, 0}, {4, 4}, 0);
  Box2("mid", {1, 0}, {4, 4}, 8);
  auto* circ = Make("new", {0, 1})->AddComponent<CircleCollider2D>();
  circ->radius = 1.5f;
  Box2("far", {20, 0}, {1, 1}, 8);

  struct Case {
    Vector2 p;
    int mask;
    std::vector<std::string> want;
  } cases[] = {
      {{0.5f, 0.5f}, LayerMask::kEverything, {"new", "mid", "old"}},
      {{0.5f, 0.5f}, LayerMask::GetMask({"Pick"}), {"mid"}},
      {{0.5f, 0.5f}, LayerMask::GetMask({"Default"}), {"new", "old"}},
      {{-1.9f, -1.9f}, LayerMask::kEverything, {"old"}},  // inside old only
      {{3, 2}, LayerMask::kEverything, {"mid"}},          // exactly on mid's corner
      {{0.5f, 0.5f}, 0, {}},
      {{9, 9}, LayerMask::kEverything, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(c.p, c.mask)), c.want)
        << c.p.x << "," << c.p.y << " mask " << c.mask;
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->gameObject()->name, "new");
}

// Disabled colliders, inactive objects and the "Ignore Raycast" layer (by default) are skipped.
TEST_F(Physics2DTest, SkipsDisabledInactiveAndIgnoreRaycast) {
  auto* a = Box2("a", {0, 0}, {2, 2});
  auto* b = Box2("b", {0, 0}, {2, 2});
  auto* c = Box2("c", {0, 0}, {2, 2}, 2);
  a->setEnabled(false);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::kEverything), c);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), b);
}

// The shape follows position, z turn, lossy scale (also from a parent) and offset.
TEST_F(Physics2DTest, ShapeFollowsTransform) {
  GameObject* parent = Make("parent", {10, 0});
  parent->transform()->setLocalScale({2, 2, 1});
  GameObject* o = GameObject::Create("child", parent);
  o->transform()->setLocalEulerAngles({0, 0, 90});
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = {2, 0.5f};  // world: 4 long along y after the turn, 1 wide
  box->offset = {1, 0};   // local +x: after the turn and scale, 2 units up
  struct Case {
    Vector2 p;
    bool inside;
  } cases[] = {{{10, 2}, true},     {{10, 3.9f}, true},  {{10, 0.1f}, true}, {{10, -0.1f}, false},
               {{10.45f, 2}, true}, {{10.6f, 2}, false}, {{12, 0}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Physics2D::OverlapPoint(c.p) == box, c.inside) << c.p.x << "," << c.p.y;

  auto* circ = Make("circle", {0, 0})->AddComponent<CircleCollider2D>();
  circ->transform()->setLocalScale({0.5f, 3, 1});  // the larger axis scales the radius
  EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), circ);
  EXPECT_EQ(Physics2D::OverlapPoint({1.6f, 0}), nullptr);
}

// A cast with no direction or no length is a point query; its hit reads true.
TEST_F(Physics2DTest, ZeroLengthCastReturnsColliderAtOrigin) {
  Layers::Define(9, "Items");
  Box2("back", {0, 0}, {2, 2}, 9);
  Box2("front", {0, 0}, {2, 2}, 9);
  Box2("other", {0, 0}, {2, 2}, 0);
  int items = LayerMask::GetMask({"Items"});
  RaycastHit2D h = Physics2D::Raycast({0.5f, 0.5f}, {0, 0}, Physics2D::kInfinity, items);
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->gameObject()->name, "front");
  EXPECT_FLOAT_EQ(h.distance, 0);
  EXPECT_EQ(h.point, (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(Physics2D::Raycast({0.5f, 0.5f}, {1, 0}, 0, items).collider->gameObject()->name,
            "front");
  EXPECT_FALSE(Physics2D::Raycast({5, 5}, {0, 0}, 5, items));
  EXPECT_EQ(Physics2D::LinecastAll({0.5f, 0.5f}, {0.5f, 0.5f}, items).size(), 2u);
}

TEST_F(Physics2DTest, RayHitsNearestWithinDistance) {
  Box2("near", {3, 0}, {1, 1});
  Make("round", {6, 0})->AddComponent<CircleCollider2D>()->radius = 1;
  struct Case {
    Vector2 dir;
    float dist;
    const char* want;
    float at;
  } cases[] = {
      {{1, 0}, Physics2D::kInfinity, "near", 2.5f},
      {{2, 0}, 2.4f, nullptr, 0},  // stops short of the box
      {{-1, 0}, Physics2D::kInfinity, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit2D h = Physics2D::Raycast({0, 0}, c.dir, c.dist);
    if (!c.want) {
      EXPECT_FALSE(h);
      continue;
    }
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->gameObject()->name, c.want);
    EXPECT_NEAR(h.distance, c.at, 1e-4f);
    EXPECT_NEAR(h.normal.x, -1, 1e-4f);
  }
  auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider->gameObject()->name, "round");
  EXPECT_NEAR(all[1].distance, 5, 1e-4f);
  EXPECT_NEAR(all[1].point.x, 5, 1e-4f);
}

// A piece dragged by its transform across a trigger: one enter and one exit per pair, to
// both objects, and nothing between two plain colliders.
TEST_F(Physics2DTest, TriggerEnterExitOncePerPair) {
  auto* gate = Box2("gate", {0, 0}, {1, 4});
  gate->isTrigger = true;
  auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
  auto* wall = Box2("wall", {0, 0}, {1, 4});  // plain collider in the same place
  auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
  GameObject* piece = Make("piece", {-3, 0});
  piece->AddComponent<CircleCollider2D>()->radius = 0.5f;
  auto* pieceLog = piece->AddComponent<ContactLog>();

  Frames(1);
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"Enter2D:wall"}));
  for (int i = 0; i < 60; ++i) {  // -3 .. +3 in 0.1 steps
    piece->transform()->Translate({0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(pieceLog->events, (std::vector<std::string>{"Enter2D:gate", "Exit2D:gate"}));
  EXPECT_EQ(gateLog->events,
            (std::vector<std::string>{"Enter2D:wall", "Enter2D:piece", "Exit2D:piece"}));
  EXPECT_EQ(wallLog->events, (std::vector<std::string>{"Enter2D:gate"}));
}

// Disabling ends a contact (exit to both); time scale 0 stops contacts altogether.
TEST_F(Physics2DTest, TriggerEndsOnDisableAndWaitsWhilePaused) {
  auto* gate = Box2("gate", {0, 0}, {2, 2});
  gate->isTrigger = true;
  auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
  auto* piece = Box2("piece", {5, 0}, {1, 1});
  Frames(1);
  Time::setTimeScale(0);
  piece->transform()->setPosition({0, 0, 0});
  Frames(3);
  EXPECT_TRUE(gateLog->events.empty());
  Time::setTimeScale(1);
  Frames(1);
  piece->setEnabled(false);
  Frames(2);
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"Enter2D:piece", "Exit2D:piece"}));
}

// A destroyed piece ends its pairs without a call.
TEST_F(Physics2DTest, DestroyedColliderEndsPairSilently) {
  auto* gate = Box2("gate", {0, 0}, {2, 2});
  gate->isTrigger = true;
  auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
  auto* piece = Box2("piece", {0, 0}, {1, 1});
  Frames(1);
  GameObject::Destroy(piece->gameObject());
  Frames(2);
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"Enter2D:piece"}));
}

}  // namespace
