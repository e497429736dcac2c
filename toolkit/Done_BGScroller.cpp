#include "toolkit/Done_BGScroller.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

void Done_BGScroller::Start() { startPosition = transform()->position(); }

void Done_BGScroller::Update() {
  // A tile of no length has nowhere to slide: the background stays put instead of vanishing
  // into a division by zero.
  float t = 0;
  if (tileSizeZ > 0) {
    const float travelled = eng::Time::time() * scrollSpeed;
    t = std::clamp(travelled - std::floor(travelled / tileSizeZ) * tileSizeZ, 0.f, tileSizeZ);
  }
  transform()->setPosition(startPosition + eng::Vector3{-1, 0, 0} * t);
}
