// The one random source behind every draw in the engine and the game, so a seed
// reproduces a whole run. Our own mapping from raw bits keeps results identical
// on every standard library (std distributions are not).
#pragma once

#include "engine/math/Math.h"

#include <cstdint>

namespace eng {

class Random {
 public:
  // Restarts the sequence; the engine seeds once at start (a fixed seed until then).
  static void Seed(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when max <= min.
  static int Range(int minInclusive, int maxExclusive);
  // Float between min and max, both ends included (either order).
  static float Range(float min, float max);
  static float value();               // [0, 1], both ends included
  static float Value01Exclusive();    // [0, 1)
  static Vector2 insideUnitCircle();  // uniform over the disc of radius 1
  static uint64_t Next();             // raw 64 bits

  // The bit-to-float mappings used above, public so their ends can be checked.
  static float ToUnitInclusive(uint64_t bits);
  static float ToUnitExclusive(uint64_t bits);
};

}  // namespace eng
