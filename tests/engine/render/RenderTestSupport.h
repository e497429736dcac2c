// Shared set-up for the drawing tests: a clean world, the frame, and a few builders.
#pragma once

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <memory>

namespace eng::test {

class RenderTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    Trace::StartCapture();
    ASSERT_TRUE(Graphics::Init());
  }
  void TearDown() override { play::FreshRun::TearDown(); }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
};

// A picture of one colour (white by default, so sprites take their tint).
inline std::shared_ptr<Texture> SolidTexture(int w, int h, uint32_t argb = 0xFFFFFFFFu) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  return Graphics::CreateTexture(s, "solid");
}

// The camera the 2D screens use: at z = -10 looking along +z, showing y from -5 to 5.
inline Camera* OrthoCamera(const char* name = "Main Camera") {
  auto* o = GameObject::Create(name);
  o->tag = "MainCamera";
  o->transform()->setPosition({0, 0, -10});
  auto* cam = o->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  return cam;
}

inline Color PixelAt(int x, int y) { return FrameBuffer::Unpack(Graphics::frameBuffer().At(x, y)); }

inline bool Near(Color a, Color b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

}  // namespace eng::test
