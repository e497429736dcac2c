#include "engine/core/Random.h"

#include "engine/core/RunState.h"

#include <algorithm>
#include <random>

namespace eng {
namespace {

// mt19937_64's output sequence is fixed by the C++ standard, so a seed means the same
// draws on every compiler and library.
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0x5EEDD00Dull);
  return engine;
}

[[maybe_unused]] const bool kRandomReset = RunState::Register(
    "Random", [] { Engine().seed(0x5EEDD00Dull); }, RunState::Phase::Engine);

}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

uint64_t Random::Next() { return Engine()(); }

// 24 random bits: exactly the precision of a float in [0, 1].
float Random::ToUnitInclusive(uint64_t bits) {
  return static_cast<float>(bits >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::ToUnitExclusive(uint64_t bits) {
  return static_cast<float>(bits >> 40) * (1.0f / static_cast<float>(1u << 24));
}

float Random::value() { return ToUnitInclusive(Next()); }
float Random::Value01Exclusive() { return ToUnitExclusive(Next()); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Reject the top sliver of 2^64 that is not a whole multiple of span, so every result
  // is equally likely.
  const uint64_t limit = -span % span;  // 2^64 mod span
  uint64_t r;
  do r = Next();
  while (r < limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
  const float t = value();
  // Weighted form: exact at both ends and no overflow for huge spans.
  const float v = min * (1.0f - t) + max * t;
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

Vector2 Random::insideUnitCircle() {
  // Rejection keeps it uniform and free of sin/cos, whose last bits differ between libraries.
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

}  // namespace eng
