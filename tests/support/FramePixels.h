// The frame's pixels as one row after another, for tests that compare two drawings.
#pragma once

#include "engine/render/Graphics.h"

#include <cstdint>
#include <vector>

namespace shots {

inline std::vector<uint32_t> FramePixels() {
  SDL_Surface* f = eng::Graphics::frame();
  std::vector<uint32_t> px;
  px.reserve(static_cast<size_t>(f->w) * f->h);
  for (int y = 0; y < f->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(f->pixels) + y * f->pitch);
    px.insert(px.end(), row, row + f->w);
  }
  return px;
}

}  // namespace shots
