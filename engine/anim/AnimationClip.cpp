/*
 * Stores keyframed joint curves and timed events, and evaluates them for a given clip time. The
 * builder methods reach a joint's track through Track and insert keys in time order, which the
 * binary searches in Curve rely on. LocalTime uses length to turn a running play time into a time
 * inside the clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Curve::AddKey(float time, Vector3 value) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == time)
    it->value = value;
  else
    keys_.insert(it, Keyframe{time, value});
}

Vector3 Curve::Evaluate(float time, Interpolation mode) const {
  if (keys_.empty()) return {};
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // For a finite time, the returns above leave a value strictly between the first and last key, so
  // both neighbours exist; AddKey keeps key times distinct, so the divisor is above 0.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float u = (time - a.time) / (b.time - a.time);
  // Flattens both ends of the segment: u = 0.25 becomes 0.15625, while 0.5 stays 0.5.
  if (mode == Interpolation::Smooth) u = u * u * (3 - 2 * u);
  return Vector3::Lerp(a.value, b.value, u);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

float AnimationClip::length() const {
  if (length_ > 0) return length_;
  float end = 0;
  for (const AnimationTrack& t : tracks_)
    for (const Curve* c : {&t.rotation, &t.position, &t.scale})
      if (!c->empty()) end = std::max(end, c->keys().back().time);
  for (const AnimationEvent& e : events_) end = std::max(end, e.time);
  return end;
}

AnimationTrack& AnimationClip::Track(std::string_view path) {
  for (AnimationTrack& t : tracks_)
    if (t.path == path) return t;
  // The reference lasts only until another track is added, as the vector may reallocate; the
  // builders use it at once.
  AnimationTrack& t = tracks_.emplace_back();
  t.path = std::string(path);
  return t;
}

AnimationClip& AnimationClip::RotationKey(std::string_view path, float time, Vector3 euler) {
  Track(path).rotation.AddKey(time, euler);
  return *this;
}

AnimationClip& AnimationClip::PositionKey(std::string_view path, float time, Vector3 position) {
  Track(path).position.AddKey(time, position);
  return *this;
}

AnimationClip& AnimationClip::ScaleKey(std::string_view path, float time, Vector3 scale) {
  Track(path).scale.AddKey(time, scale);
  return *this;
}

AnimationClip& AnimationClip::SetInterpolation(std::string_view path, Interpolation mode) {
  Track(path).interpolation = mode;
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string op, AnimationEvent::Arg arg) {
  // Inserting after events of equal time makes them fire in the order they were added.
  auto it = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, AnimationEvent{time, std::move(op), std::move(arg)});
  return *this;
}

float AnimationClip::LocalTime(double playTime, bool looping) const {
  double len = length();
  if (len <= 0 || playTime <= 0) return 0;
  if (!looping) return static_cast<float>(std::min(playTime, len));
  // For a 2 s clip, play time 5 gives 1 and play time 4 gives 0; without looping both give 2.
  return static_cast<float>(std::fmod(playTime, len));
}

}  // namespace eng
