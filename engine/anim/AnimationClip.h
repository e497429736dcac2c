// A procedural animation: keyframed local rotations (Euler degrees) and optionally local
// positions and scales of the joints under an animator's object, plus events at set times.
// Joints are named by their path below the animator's object ("Arm_R/Hand_R"; "" is the
// object itself). Clips are immutable once shared with a controller.
#pragma once

#include "engine/math/Math.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

enum class Interpolation {
  Linear,
  Smooth,  // eases out of and into every key (flat tangents, no overshoot)
};

struct Keyframe {
  float time = 0;
  Vector3 value;
};

// The keys of one three-component channel, kept sorted by time.
class Curve {
 public:
  // A key at an existing key's time replaces it.
  void AddKey(float time, Vector3 value);
  bool empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  // Holds the first and last values outside the keys.
  Vector3 Evaluate(float time, Interpolation mode) const;

 private:
  std::vector<Keyframe> keys_;
};

// The curves of one joint.
struct AnimationTrack {
  std::string path;
  Interpolation interpolation = Interpolation::Linear;
  Curve rotation;  // local Euler angles in degrees, interpolated per axis (spins past 180 work)
  Curve position;  // local position, when animated
  Curve scale;     // local scale, when animated
};

// An operation called by name on the components of the animator's object when the clip
// passes `time`. An int argument goes through GameObject::SendMessage; receivers read a float
// or text argument from Animator::firingEvent().
struct AnimationEvent {
  using Arg = std::variant<std::monostate, int, float, std::string>;
  float time = 0;
  std::string op;
  Arg arg;
};

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class AnimationClip {
 public:
  // A length of 0 runs to the last key or event.
  AnimationClip(std::string name, float length, bool loop = false);

  const std::string& name() const { return name_; }
  float length() const;
  bool loop() const { return loop_; }

  // Builders; each returns the clip so keys can be chained.
  AnimationClip& RotationKey(std::string_view path, float time, Vector3 euler);
  AnimationClip& PositionKey(std::string_view path, float time, Vector3 position);
  AnimationClip& ScaleKey(std::string_view path, float time, Vector3 scale);
  AnimationClip& SetInterpolation(std::string_view path, Interpolation mode);
  AnimationClip& AddEvent(float time, std::string op, AnimationEvent::Arg arg = {});

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  // Sorted by time.
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Clip time for a play time in clip seconds: wraps when looping, holds the end otherwise.
  float LocalTime(double playTime, bool looping) const;
  // Calls fn(event) for every event passed while the play time goes from `from` (included)
  // to `to` (excluded): once per pass, once per loop when looping, so a long step that jumps
  // over an event still fires it.
  template <class F>
  void ForEachEventBetween(double from, double to, bool looping, F&& fn) const;

 private:
  AnimationTrack& Track(std::string_view path);

  std::string name_;
  float length_;
  bool loop_;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

template <class F>
void AnimationClip::ForEachEventBetween(double from, double to, bool looping, F&& fn) const {
  if (!(to > from) || events_.empty()) return;
  double len = length();
  if (!looping || len <= 0) {
    for (const AnimationEvent& e : events_)
      if (e.time >= from && e.time < to) fn(e);
    return;
  }
  // Whole loops first, so events keep their order within each loop.
  constexpr int kMaxLoopsPerStep = 1000;
  long first = static_cast<long>(std::floor(from / len));
  long last = static_cast<long>(std::floor(to / len));
  if (last - first > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep;
  for (long k = first; k <= last; ++k)
    for (const AnimationEvent& e : events_) {
      double at = e.time + k * len;
      if (at >= from && at < to) fn(e);
    }
}

}  // namespace eng
