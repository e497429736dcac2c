/*
 * Keeps one clock record that Advance moves once per frame and the getters read. Between two calls
 * of Advance the frame number and both deltas stand still, so code run within one frame sees the
 * same values. UTC is the start time given to Reset plus real time, not the system clock.
 */
#include "engine/core/Time.h"

#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

#include <cmath>
#include <ctime>

namespace eng {
namespace {

struct Clock {
  double real = 0;    // real seconds since start
  double scaled = 0;  // scaled seconds since start
  float delta = 0;    // scaled delta of this frame
  float unscaledDelta = 0;
  float scale = 1;
  int64_t frame = 0;
  double utcStart = 0;
};

Clock& C() {
  static Clock c;
  return c;
}

[[maybe_unused]] const bool kTimeReset = RunState::Register(
    "Time", [] { C() = Clock{}; }, RunState::Phase::Engine);

}  // namespace

float Time::deltaTime() { return C().delta; }
float Time::unscaledDeltaTime() { return C().unscaledDelta; }
float Time::time() { return static_cast<float>(C().scaled); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().real); }
float Time::timeScale() { return C().scale; }
int64_t Time::frameCount() { return C().frame; }
double Time::timeExact() { return C().scaled; }
double Time::realtimeExact() { return C().real; }

void Time::setTimeScale(float scale) {
  if (scale < 0) scale = 0;
  if (scale == C().scale) return;
  C().scale = scale;
  Trace::Emit("timescale", {{"scale", scale}});
}

double Time::utcNow() { return C().utcStart + C().real; }

std::string Time::utcNowIso8601() {
  double now = utcNow();
  std::time_t secs = static_cast<std::time_t>(std::floor(now));
  // Cut rather than rounded, so millis stays at 999 or less: 12.9996 gives second 12 and 999.
  int millis = static_cast<int>((now - std::floor(now)) * 1000.0);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

void Time::Advance(double realDelta) {
  auto& c = C();
  c.frame++;
  c.real += realDelta;
  c.unscaledDelta = static_cast<float>(realDelta);
  c.delta = static_cast<float>(realDelta * c.scale);
  // Adds the delta after its rounding to float, so time moves by exactly what deltaTime reports. A
  // step of 0.5 at scale 0.5 adds 0.5 to real and 0.25 to scaled.
  c.scaled += c.delta;
}

void Time::Jump(double realSeconds) { C().real += realSeconds; }

void Time::Reset(double utcStart) {
  C() = Clock{};
  C().utcStart = utcStart;
}

}  // namespace eng
