// Pointer picking through colliders: 3D first, then 2D, with the camera's conversions given.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsPicking.h"
#include "tests/engine/physics/PhysicsTestKit.h"

#include <optional>

using namespace eng;
using namespace physics_test;

namespace {

class PhysicsPickingTest : public PhysicsFixture {
 protected:
  void TearDown() override {
    World::Get().SetWorldPicker(nullptr);
    PhysicsFixture::TearDown();
  }
};

// Screen pixels map to world units 1:100; the ray looks down +z from z = -10.
std::optional<Ray> ScreenRay(Vector2 s) { return Ray{{s.x / 100, s.y / 100, -10}, {0, 0, 1}}; }
std::optional<Vector2> ScreenTo2D(Vector2 s) { return Vector2{s.x / 100, s.y / 100}; }

TEST_F(PhysicsPickingTest, NearestThreeDThenTwoD) {
  Make("back3d", {0, 0, 5})->AddComponent<BoxCollider>();
  Make("front3d", {0, 0, 2})->AddComponent<BoxCollider>();
  Make("sprite", {0, 0, 0})->AddComponent<BoxCollider2D>()->size = {6, 6};
  GameObject* ignored = Make("ignored", {0, 0, 0});
  ignored->layer = 2;
  ignored->AddComponent<BoxCollider2D>()->size = {20, 20};
  PhysicsPicking::Install(ScreenRay, ScreenTo2D);

  struct Case {
    Vector2 screen;
    const char* want;
  } cases[] = {{{0, 0}, "front3d"}, {{200, 200}, "sprite"}, {{400, 0}, nullptr}};
  for (const Case& c : cases) {
    GameObject* got = World::Get().PickWorld(c.screen);
    EXPECT_EQ(got ? got->name : "", c.want ? c.want : "") << c.screen.x;
  }
  // No camera: nothing to pick with.
  EXPECT_EQ(PhysicsPicking::Pick({0, 0}, nullptr, nullptr), nullptr);
  EXPECT_EQ(PhysicsPicking::Pick({200, 200}, nullptr, ScreenTo2D)->name, "sprite");
}

}  // namespace
