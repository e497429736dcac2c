// Bodies under gravity, forces and time scale; bounces and rest on boxes and meshes; trigger
// contacts of a thrown ball; when a body counts as resting.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace eng;
using namespace physics_test;

namespace {

class RigidbodyTest : public PhysicsFixture {};

Rigidbody* Ball(const std::string& name, Vector3 pos, float radius = 0.25f) {
  GameObject* o = Make(name, pos);
  o->AddComponent<SphereCollider>()->radius = radius;
  return o->AddComponent<Rigidbody>();
}

BoxCollider* Floor(Vector3 top = {0, 0, 0}) {
  auto* b = Make("floor", top - Vector3{0, 0.5f, 0})->AddComponent<BoxCollider>();
  b->size = {10, 1, 10};
  return b;
}

// Dropped from 2 units: falls like g t^2 / 2, bounces at least once, never sinks into the
// floor, and comes to rest on it.
TEST_F(RigidbodyTest, FallsBouncesAndSettlesOnBox) {
  Floor();
  Rigidbody* rb = Ball("ball", {0, 2.25f, 0});
  Frames(20);  // 1/3 s: still in the air
  EXPECT_NEAR(rb->position().y, 2.25f - 0.5f * 9.81f * (1 / 3.0f) * (1 / 3.0f), 0.05f);
  EXPECT_NEAR(rb->velocity.y, -9.81f / 3, 0.05f);
  int upward = 0;
  float lowest = 10;
  float prevVy = rb->velocity.y;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    lowest = std::min(lowest, rb->position().y);
    if (rb->velocity.y > 0.5f && prevVy <= 0) ++upward;
    prevVy = rb->velocity.y;
  }
  EXPECT_GE(upward, 1);
  EXPECT_GT(lowest, 0.25f - 0.01f);
  EXPECT_NEAR(rb->position().y, 0.25f, 1e-3f);
  EXPECT_NEAR(rb->velocity.Length(), 0, 1e-3f);
  EXPECT_NEAR(rb->position().x, 0, 1e-4f);
}

TEST_F(RigidbodyTest, ForcesGravityAndTimeScale) {
  struct Case {
    const char* what;
    bool gravity;
    float mass;
    Vector3 push;
    ForceMode mode;
    Vector3 velocityAtOnce;  // right after the push, before any step
  } cases[] = {
      {"impulse", false, 2, {4, 0, 0}, ForceMode::Impulse, {2, 0, 0}},
      {"velocity change", false, 2, {4, 0, 0}, ForceMode::VelocityChange, {4, 0, 0}},
      {"force (spread over a step)", false, 2, {120, 0, 0}, ForceMode::Force, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    World::Get().Clear();
    Rigidbody* rb = Ball("b", {0, 10, 0});
    rb->useGravity = c.gravity;
    rb->mass = c.mass;
    rb->AddForce(c.push, c.mode);
    EXPECT_EQ(rb->velocity, c.velocityAtOnce) << c.what;
    Frames(1);
    Vector3 v = rb->velocity;
    if (c.mode == ForceMode::Force) {
      EXPECT_NEAR(v.x, 120 / 2.0f / 60, 1e-4f) << c.what;
    }
    Frames(59);
    // Gravity off: the velocity holds, and so does the height.
    EXPECT_NEAR(rb->velocity.x, v.x, 1e-4f) << c.what;
    EXPECT_NEAR(rb->position().y, 10, 1e-4f) << c.what;
    EXPECT_NEAR(rb->position().x, v.x, 1e-3f) << c.what;  // one second at v
  }
  // A kinematic body ignores forces.
  Rigidbody* k = Ball("k", {5, 0, 0});
  k->isKinematic = true;
  k->AddForce({1, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(k->velocity, Vector3{});
}

TEST_F(RigidbodyTest, TimeScaleZeroFreezesBodies) {
  Rigidbody* rb = Ball("ball", {0, 5, 0});
  rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  Frames(10);
  Vector3 pos = rb->position(), vel = rb->velocity;
  Time::setTimeScale(0);
  Frames(30);
  EXPECT_EQ(rb->position(), pos);
  EXPECT_EQ(rb->velocity, vel);
  Time::setTimeScale(0.5f);
  Frames(2);  // half-speed frames move half as far
  EXPECT_NEAR(rb->position().x - pos.x, 1.0f / 60, 1e-4f);
}

// A ball thrown into a bin made of a mesh (floor and four walls) stays in it; on the way in it
// passes the scoring trigger, which gets one enter with the ball's tag.
TEST_F(RigidbodyTest, ThrownBallLandsInMeshBin) {
  Floor();
  GameObject* bin = Make("bin", {3, 0, 0});
  const float w = 0.6f, h = 0.8f;
  bin->AddComponent<MeshCollider>()->setSharedMesh(Quads({
      {{{-w, 0, -w}, {-w, 0, w}, {w, 0, w}, {w, 0, -w}}},  // floor
      {{{-w, 0, -w}, {-w, h, -w}, {-w, h, w}, {-w, 0, w}}},
      {{{w, 0, -w}, {w, 0, w}, {w, h, w}, {w, h, -w}}},
      {{{-w, 0, -w}, {w, 0, -w}, {w, h, -w}, {-w, h, -w}}},
      {{{-w, 0, w}, {-w, h, w}, {w, h, w}, {w, 0, w}}},
  }));
  GameObject* score = Make("score", {3, 0.3f, 0});
  auto* trig = score->AddComponent<BoxCollider>();
  trig->isTrigger = true;
  trig->size = {1, 0.4f, 1};
  struct Scorer : ContactLog {
    std::vector<std::string> tags;
    void OnTriggerEnter(Collider* o) override { tags.push_back(o->gameObject()->tag); }
  };
  auto* scorer = score->AddComponent<Scorer>();

  Rigidbody* rb = Ball("paper", {0, 1, 0}, 0.12f);
  rb->gameObject()->tag = "paper";
  // A lob that clears the near rim and comes down over the bin's middle at height 0.4.
  const float t = 0.9f;
  rb->AddForce({3 / t, (0.4f - 1 + 0.5f * 9.81f * t * t) / t, 0}, ForceMode::Impulse);
  Frames(300);
  Vector3 p = rb->position();
  EXPECT_NEAR(p.y, 0.12f, 0.01f);
  EXPECT_LT(std::fabs(p.x - 3), w);
  EXPECT_LT(std::fabs(p.z), w);
  EXPECT_EQ(scorer->tags, (std::vector<std::string>{"paper"}));
  EXPECT_LT(rb->velocity.Length(), 0.01f);
}

// A lying ball slides to a stop under friction; a low wall stops a rolling ball, which bounces
// back off it.
TEST_F(RigidbodyTest, FrictionAndWalls) {
  Floor();
  Rigidbody* rb = Ball("slider", {0, 0.25f, 0});
  rb->velocity = {2, 0, 0};
  Frames(120);
  EXPECT_NEAR(rb->velocity.x, 0, 1e-4f);
  // v^2 / (2 mu g) with mu the average of the two sides' 0.4.
  EXPECT_NEAR(rb->position().x, 4 / (2 * 0.4f * 9.81f), 0.05f);

  auto* wall = Make("wall", {2, 0.5f, 0})->AddComponent<BoxCollider>();
  wall->size = {0.2f, 1, 10};
  Rigidbody* fast = Ball("fast", {0, 0.25f, 2});
  fast->velocity = {20, 0, 0};  // 1/3 unit per frame against a wall 0.2 thick
  Frames(30);
  EXPECT_LT(fast->position().x, 2 - 0.1f - 0.25f + 1e-3f);
  EXPECT_LT(fast->velocity.x, 0);
}

// A dropped ball is awake while it falls and bounces, and counts as resting only once it has
// lain still on the floor for the sleep delay; a push wakes it at once, and a body hanging in
// the air with gravity off and no speed rests too (a body does not have to touch anything).
TEST_F(RigidbodyTest, RestsOnlyAfterLyingStill) {
  Floor();
  Rigidbody* rb = Ball("ball", {0, 1.25f, 0});
  EXPECT_FALSE(rb->IsSleeping());
  double stillSince = -1, restingAt = -1;
  for (int i = 1; i <= 300 && restingAt < 0; ++i) {
    Frames(1);
    bool still = rb->velocity.Length() < rb->sleepThreshold;
    if (!still) stillSince = -1;
    if (still && stillSince < 0) stillSince = i / 60.0;
    if (rb->IsSleeping()) restingAt = i / 60.0;
  }
  ASSERT_GT(restingAt, 0) << "never came to rest";
  EXPECT_NEAR(restingAt - stillSince, Rigidbody::kSleepDelay, 1.5 / 60);
  EXPECT_NEAR(rb->position().y, 0.25f, 1e-3f);

  rb->AddForce({0, 3, 0}, ForceMode::Impulse);
  EXPECT_FALSE(rb->IsSleeping());
  Frames(5);
  EXPECT_FALSE(rb->IsSleeping()) << "in the air again";

  Rigidbody* hanging = Ball("hanging", {4, 3, 0});
  hanging->useGravity = false;
  Frames(14);
  EXPECT_FALSE(hanging->IsSleeping());
  Frames(2);
  EXPECT_TRUE(hanging->IsSleeping());
  hanging->MovePosition({4, 2, 0});
  EXPECT_FALSE(hanging->IsSleeping());
}

// A disc built as a ring of quads has triangles whose two corners meet in its middle. A ball
// rolling across it near those corners keeps a real position and rolls on over the disc.
TEST_F(RigidbodyTest, RollsOverMeshWithSquashedTriangles) {
  Mesh disc;
  const int sides = 8;
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    disc.vertices.insert(
        disc.vertices.end(),
        {{0, 0, 0}, {std::cos(a0), 0, std::sin(a0)}, {std::cos(a1), 0, std::sin(a1)}, {0, 0, 0}});
    int b = i * 4;
    disc.triangles.insert(disc.triangles.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
  }
  Make("disc")->AddComponent<MeshCollider>()->setSharedMesh(disc);
  Rigidbody* rb = Ball("ball", {-0.8f, 0.1f, 0.001f}, 0.1f);
  rb->velocity = {3, 0, 0};
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    Vector3 p = rb->position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << i;
  }
  EXPECT_NEAR(rb->position().y, 0.1f, 0.01f);
  EXPECT_GT(rb->position().x, 0.0f) << "it rolled past the middle";
}

}  // namespace
