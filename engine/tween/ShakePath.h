// Waypoints of a shake or a punch for the object-bound tween layer.
// A path is a list of offsets from the start value, each reached at the end of a segment;
// the tween samples it every frame and adds the result to the value it read at its start.
// The last offset is always zero, so a shake or punch ends exactly where it began.
#pragma once

#include "engine/math/Math.h"

#include <functional>
#include <vector>

namespace eng {

struct ShakeKeys {
  std::vector<Vector3> offsets;  // target offset of each segment; the last is zero
  std::vector<float> times;      // cumulative end time of each segment; the last == duration
};

// Segments of a path: max(2, floor(vibrato * duration)). A hair of slack keeps a product
// such as 10 * 0.7 from losing a segment to float rounding.
int ShakeSegmentCount(float duration, int vibrato);

// Random shake. Each direction is the opposite of the previous one turned by a random angle
// of up to `randomness` degrees (the first is fully random); an offset is that unit
// direction scaled per axis by `strength`, so no axis ever exceeds its strength and a zero
// axis stays still. With `fadeOut`, segment i is scaled by (1 - i/N) and lasts in
// proportion to i + 1; without it all segments are full size and equally long.
// `xyOnly` picks directions in the xy plane only (2D shakes: keeps a flat strength at full
// size instead of losing part of it to z). `random01` returns values in [0, 1).
ShakeKeys MakeShake(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                    const std::function<float()>& random01, bool xyOnly = false);
// Same strength on every axis: each offset then has length exactly strength (x fade).
ShakeKeys MakeShake(float duration, float strength, int vibrato, float randomness, bool fadeOut,
                    const std::function<float()>& random01, bool xyOnly = false);

// Punch (scale or position): offsets +punch, -punch * elasticity, +..., each one shorter by
// punch / N than the one before, then zero. Timed like a faded shake (segment i lasts in
// proportion to i + 1), so the settle slows down as it shrinks.
ShakeKeys MakePunch(float duration, Vector3 punch, int vibrato, float elasticity);

// Offset at `elapsed` seconds: zero before the start, the last offset (zero) from the end
// on. Within a segment the motion is linear (shakes) or out-quadratic (punches).
// `snapping` rounds each axis of the offset to a whole unit; the value is whole when the
// start value is whole, which is how snapping tweens start.
Vector3 SampleShake(const ShakeKeys& keys, float elapsed, bool outQuadWithinSegment,
                    bool snapping = false);

}  // namespace eng
