// Draws the hand game's three screens headless at their telling moments. With
// DUOPLAY_SHOTS=<dir> each one is also saved as a PNG for a person to look at.
#include "HandScenario.h"

#include "engine/render/Graphics.h"

#include <cstdlib>

namespace handtest {
namespace {

class HandScreens : public HandScenario {
 protected:
  void Shot(const std::string& name) {
    eng::Graphics::RenderFrame();
    if (const char* dir = std::getenv("DUOPLAY_SHOTS")) {
      EXPECT_TRUE(eng::Graphics::SavePNG(std::string(dir) + "/" + name + ".png"));
    }
  }
  // The colour of a frame pixel (logical coordinates).
  static eng::Color Pixel(int x, int y) {
    SDL_Surface* f = eng::Graphics::frame();
    SDL_LockSurface(f);
    uint32_t p = static_cast<uint32_t*>(f->pixels)[y * (f->pitch / 4) + x];
    SDL_UnlockSurface(f);
    uint8_t r, g, b, a;
    SDL_GetRGBA(p, f->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static int Errors() {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("log")) n += r["level"] == "error";
    return n;
  }
};

TEST_F(HandScreens, EveryScreenDrawsItsPictures) {
  ASSERT_TRUE(eng::Graphics::Init());
  Load(scenes::kHandGameModes);
  Seconds(2.5);
  Shot("handgame-mode");

  eng::World::Get().Clear();
  Load(scenes::kHandGameSolo);
  Frames(2);
  Shot("handgame-vs-computer-idle");
  eng::Random::Seed(3);
  Press("Rock", 3);
  Seconds(0.45);
  Shot("handgame-vs-computer-count");
  Seconds(1.35 + 1.6);
  Shot("handgame-vs-computer");
  Seconds(1);
  Shot("handgame-vs-computer-winner");

  eng::World::Get().Clear();
  Load(scenes::kHandGameDuo);
  Frames(2);
  Shot("handgame-two-players-start");
  for (auto [p1, p2] : {std::pair{1, 1}, std::pair{3, 1}}) {  // player 1, then player 2 wins
    Tap("PlayerFirst", p1);
    Tap("PlayerSecond", p2);
    Seconds(4.4);
  }
  Tap("PlayerFirst", 2);
  Shot("handgame-two-players-ready");
  Tap("PlayerSecond", 2);  // scissors beat paper
  Seconds(3.4);
  Shot("handgame-two-players");
  Seconds(1 + 6);
  Shot("handgame-two-players-final");
  EXPECT_EQ(Errors(), 0) << "a picture failed to load";
}

}  // namespace
}  // namespace handtest
