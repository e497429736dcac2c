// The pictures made from the hand art: dyed sleeves and the "beats" pictures.
#include "games/handgame/HandPictures.h"

#include "engine/render/Graphics.h"

#include <gtest/gtest.h>

namespace {

eng::Color At(const eng::Texture& t, int x, int y) {
  SDL_LockSurface(t.surface());
  uint32_t p = static_cast<uint32_t*>(t.surface()->pixels)[y * (t.surface()->pitch / 4) + x];
  SDL_UnlockSurface(t.surface());
  uint8_t r, g, b, a;
  SDL_GetRGBA(p, t.surface()->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

TEST(HandPictures, SleevedDyesTheCuffAndKeepsTheSkinAndTheStripe) {
  const eng::Color blue = eng::Color::Hex(0x1E88E5);
  for (const char* hand :
       {"handgame/left-rock.svg", "handgame/left-papper.svg", "handgame/left-secor.svg"}) {
    auto plain = eng::Graphics::LoadTexture(hand);
    auto dyed = HandPictures::Sleeved(hand, blue, 100);
    ASSERT_EQ(dyed->texture->width, plain->width) << hand;
    EXPECT_EQ(dyed->name, hand);
    // The cloth of the sleeve (x 10..102, y 108..212 of the 360x300 art), left of the stripe.
    eng::Color cloth = At(*dyed->texture, 40, 140);
    EXPECT_NEAR(cloth.r, blue.r, 0.05f) << hand;
    EXPECT_NEAR(cloth.b, blue.b, 0.05f) << hand;
    // The yellow stripe and the hand itself are untouched.
    EXPECT_EQ(At(*dyed->texture, 64, 150), At(*plain, 64, 150)) << hand;
    for (int x : {150, 200, 240})
      EXPECT_EQ(At(*dyed->texture, x, 150), At(*plain, x, 150)) << hand << " x " << x;
  }
}

TEST(HandPictures, BeatsPutsTheWinnerLeftOfTheArrowAndTheLoserMirroredRight) {
  auto pic =
      HandPictures::Beats("handgame/left-papper.svg", "handgame/left-rock.svg", "PaperVSRock", 100);
  EXPECT_EQ(pic->name, "PaperVSRock");
  const eng::Texture& t = *pic->texture;
  auto hand = eng::Graphics::LoadTexture("handgame/left-papper.svg");
  EXPECT_GT(t.width, 2 * hand->width) << "two hands and an arrow side by side";
  EXPECT_EQ(t.height, hand->height);
  // The winner is copied unchanged at the left; the loser's sleeve ends at the right edge.
  EXPECT_EQ(At(t, 40, 140), At(*hand, 40, 140));
  EXPECT_GT(At(t, t.width - 30, 150).a, 0.9f);
  EXPECT_EQ(At(t, 2, 2).a, 0) << "the corners stay clear";
}

}  // namespace
