// The loose piece that falls and fades: its timing, the restart on every enabling, and the two
// reported mistakes.
#include <memory>
#include <string>

#include "duel/FadeOutMaterial.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/duel/FighterTestKit.h"

using namespace eng;
using namespace fighter_test;

namespace {

class FadePieceTest : public FighterFixture {
 protected:
  // A hat with a renderer, a collider and a body, enabled (so falling and fading) at once.
  FadeOutMaterial* MakeHat(float delay, float duration, bool withRenderer = true) {
    World::Get().BeginBuild();
    hat = GameObject::Create("Hat");
    hat->transform()->setPosition({0, 2, 0});
    if (withRenderer) {
      hat->AddComponent<MeshFilter>()->sharedMesh =
          std::make_shared<Mesh>(Mesh::Sphere(0.3f, 4, 6));
      renderer = hat->AddComponent<MeshRenderer>();
      renderer->setSharedMaterial(shared);
    }
    collider = hat->AddComponent<SphereCollider>();
    collider->setEnabled(false);
    body = hat->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->velocity = {3, 0, 0};
    auto* fade = hat->AddComponent<FadeOutMaterial>();
    fade->fadeDelay = delay;
    fade->fadeDuration = duration;
    World::Get().EndBuild();
    return fade;
  }
  float Alpha() const { return renderer->sharedMaterial()->color.a; }

  std::shared_ptr<Material> shared = Material::Create(Color::Hex(0xE53935), "Hat");
  GameObject* hat = nullptr;
  MeshRenderer* renderer = nullptr;
  SphereCollider* collider = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(FadePieceTest, FadesAfterItsDelayOverItsDurationThenSwitchesOff) {
  struct Case {
    float delay, duration;
    int frames;
    float alpha;  // -1: the object has switched itself off
  } cases[] = {
      {0, 2, 60, 0.5f},    {0, 2, 119, 1 / 120.0f}, {0, 2, 120, -1}, {0.5f, 1, 24, 1},
      {0.5f, 1, 60, 0.5f}, {0.5f, 1, 90, -1},       {0, 0, 1, -1},  // no duration: off at its first
                                                                    // frame instead of dividing by
                                                                    // zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.delay) + "/" + std::to_string(c.duration) + " after " +
                 std::to_string(c.frames) + " frames");
    World::Get().Clear();
    FadeOutMaterial* fade = MakeHat(c.delay, c.duration);
    Frames(c.frames);
    if (c.alpha < 0) {
      EXPECT_FALSE(hat->activeSelf());
      EXPECT_FALSE(fade->isFading);
      EXPECT_FLOAT_EQ(Alpha(), 0);
    } else {
      EXPECT_TRUE(hat->activeSelf());
      EXPECT_NEAR(Alpha(), c.alpha, 1e-3f);
    }
  }
}

// Enabling starts the fall from rest with gravity and the collider on, at full alpha, on the
// renderer's own material (the shared one stays as it was); enabling again starts over.
TEST_F(FadePieceTest, EveryEnablingStartsTheFallAndTheFadeAgain) {
  FadeOutMaterial* fade = MakeHat(0, 2);
  EXPECT_TRUE(fade->isFading);
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(body->velocity, Vector3{});
  EXPECT_NE(renderer->sharedMaterial(), shared);
  EXPECT_EQ(fade->material, renderer->sharedMaterial());
  Frames(150);
  EXPECT_FALSE(hat->activeSelf());
  EXPECT_FLOAT_EQ(shared->color.a, 1);

  hat->transform()->setPosition({0, 2, 0});
  body->velocity = {0, 5, 0};
  collider->setEnabled(false);
  hat->SetActive(true);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FLOAT_EQ(fade->fadeTimer, 0);
  EXPECT_EQ(body->velocity, Vector3{});
  EXPECT_TRUE(collider->enabled());
  Frames(30);
  EXPECT_NEAR(Alpha(), 0.75f, 1e-3f);
  EXPECT_LT(hat->transform()->position().y, 2);  // falling
}

TEST_F(FadePieceTest, AMissingRendererOrMaterialIsReported) {
  FadeOutMaterial* fade = MakeHat(0, 2, /*withRenderer=*/false);
  EXPECT_EQ(Lines("error").size(), 1u);
  EXPECT_FALSE(fade->isFading);
  Frames(200);
  EXPECT_TRUE(hat->activeSelf());
  fade->StartFadeOut();
  EXPECT_EQ(Lines("error").size(), 2u);
  EXPECT_FALSE(fade->isFading);
}

}  // namespace
