#include "games/handgame/HandPictures.h"

#include "engine/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr const char* kArrow = "ui/button_next.svg";
constexpr float kLoserShare = 0.72f;  // the beaten hand is drawn this much smaller
constexpr int kGap = 4;
// The sleeve: the left part of every hand picture, up to this share of its width.
constexpr float kSleeveShare = 0.29f;

SDL_Surface* NewCanvas(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

// A smooth copy of the picture at w x h, mirrored left to right when asked.
SDL_Surface* Resized(const eng::Texture& tex, int w, int h, bool mirror) {
  SDL_Surface* pixels = tex.surface();
  if (!pixels) return nullptr;
  SDL_Surface* out = NewCanvas(w, h);
  if (!out) return nullptr;
  SDL_SoftStretchLinear(pixels, nullptr, out, nullptr);
  if (mirror) {
    SDL_LockSurface(out);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
      std::reverse(row, row + w);
    }
    SDL_UnlockSurface(out);
  }
  return out;
}

// Lays part over the canvas at (x, y), blended (or copied when it is the first layer).
void Place(SDL_Surface* part, SDL_Surface* canvas, int x, int y, bool copy) {
  if (!part) return;
  SDL_SetSurfaceBlendMode(part, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_Rect at{x, y, part->w, part->h};
  SDL_BlitSurface(part, nullptr, canvas, &at);
  SDL_FreeSurface(part);
}

}  // namespace

// Both pictures are composed at their first read (their first draw), from the hand pictures'
// own pixels, which are decoded then too; building a scene only reads the pictures' sizes.
std::shared_ptr<eng::Sprite> HandPictures::Beats(const std::string& winner,
                                                 const std::string& loser, const std::string& name,
                                                 float pixelsPerUnit) {
  auto win = eng::Graphics::LoadTexture(winner);
  auto lose = eng::Graphics::LoadTexture(loser);
  auto arrow = eng::Graphics::LoadTexture(kArrow);
  const int hw = win->width, hh = win->height;
  const int lw = static_cast<int>(lose->width * kLoserShare);
  const int lh = static_cast<int>(lose->height * kLoserShare);
  const int aw = arrow->width * 3 / 4, ah = arrow->height * 3 / 4;
  const int w = hw + kGap + aw + kGap + lw;
  const int h = std::max({hh, lh, ah});
  auto compose = [=]() -> SDL_Surface* {
    SDL_Surface* canvas = NewCanvas(w, h);
    if (!canvas) return nullptr;
    Place(Resized(*win, hw, hh, false), canvas, 0, (h - hh) / 2, true);
    Place(Resized(*arrow, aw, ah, false), canvas, hw + kGap, (h - ah) / 2, false);
    Place(Resized(*lose, lw, lh, true), canvas, w - lw, (h - lh) / 2 + lh / 8, false);
    return canvas;
  };
  auto sprite = eng::Sprite::Create(eng::Graphics::CreateTexture(w, h, compose, name), std::nullopt,
                                    {0.5f, 0.5f}, pixelsPerUnit);
  sprite->name = name;
  return sprite;
}

std::shared_ptr<eng::Sprite> HandPictures::Sleeved(const std::string& hand, eng::Color colour,
                                                   float pixelsPerUnit) {
  auto tex = eng::Graphics::LoadTexture(hand);
  auto dyed = [tex, colour]() -> SDL_Surface* {
    SDL_Surface* out = Resized(*tex, tex->width, tex->height, false);
    if (!out) return nullptr;
    const int sleeveEnd = static_cast<int>(out->w * kSleeveShare);
    SDL_LockSurface(out);
    for (int y = 0; y < out->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
      for (int x = 0; x < sleeveEnd; ++x) {
        uint8_t r, g, b, a;
        SDL_GetRGBA(row[x], out->format, &r, &g, &b, &a);
        // Only the white and light grey cloth: the skin, the stripe and the outline keep theirs.
        int lo = std::min({r, g, b}), hi = std::max({r, g, b});
        if (a == 0 || lo < 190 || hi - lo > 36) continue;
        float shade = (r + g + b) / (3 * 255.0f);
        auto dye = [shade](float c) {
          return static_cast<uint8_t>(std::clamp(c * shade, 0.0f, 1.0f) * 255);
        };
        row[x] = SDL_MapRGBA(out->format, dye(colour.r), dye(colour.g), dye(colour.b), a);
      }
    }
    SDL_UnlockSurface(out);
    return out;
  };
  auto sprite = eng::Sprite::Create(
      eng::Graphics::CreateTexture(tex->width, tex->height, dyed, hand + "#sleeve"), std::nullopt,
      {0.5f, 0.5f}, pixelsPerUnit);
  sprite->name = hand;
  return sprite;
}
