// Game time from the engine's one clock. Scaled values follow the time scale; real values
// do not. Headless runs advance the real clock by one fixed step per frame.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

class Time {
 public:
  static float deltaTime();             // scaled delta of this frame
  static float unscaledDeltaTime();     // real delta of this frame
  static float time();                  // scaled seconds since start
  static float realtimeSinceStartup();  // real seconds since start
  static float timeScale();
  static void setTimeScale(float scale);  // traced as kind "timescale"
  static int64_t frameCount();
  // Double-precision clocks for the engine's own schedulers (routines, delayed calls).
  static double timeExact();
  static double realtimeExact();
  // Current UTC time in seconds since the epoch; moves with the engine clock.
  static double utcNow();
  static std::string utcNowIso8601();

  // Engine side: advance by one frame of `realDelta` seconds.
  static void Advance(double realDelta);
  // Engine side: jump the real clock (a background period); scaled time does not move.
  static void Jump(double realSeconds);
  static void Reset(double utcStart);
};

}  // namespace eng
