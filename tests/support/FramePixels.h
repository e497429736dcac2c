// The frame's pixels as one row after another, for tests that compare two drawings.
#pragma once

#include "engine/render/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// Two whole-frame drawings (pixels or depths, row after row) are the same: a failure tells how
// many values differ and where the first one is.
template <class T>
void ExpectSameFrame(const std::vector<T>& want, const std::vector<T>& got,
                     const std::string& what = "pixels") {
  ASSERT_EQ(want.size(), got.size()) << what;
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != got[i] && differ++ == 0) first = i;
  EXPECT_EQ(differ, 0u) << what << " differ, the first at x " << first % eng::Graphics::kWidth
                        << ", y " << first / eng::Graphics::kWidth;
}

}  // namespace shots
