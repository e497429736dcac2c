// The synthesiser's building blocks: deterministic noise, a state-variable filter, oscillators,
// envelopes, mixing into a buffer, click-free edges, normalising, a bell voice and a small tune
// renderer (melody, bass, pads and an off-beat shaker over whole bars). Sound recipes are built
// from these and registered by name with eng::Synth.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng::synth {

inline constexpr float kRate = AudioClip::kFrequency;
inline constexpr float kTwoPi = 6.28318530718f;

using Samples = std::vector<float>;

inline size_t Count(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
inline float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// Deterministic white noise (xorshift), so every run makes the same clips.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t s_;
};

// Chamberlin state-variable filter; cutoff may change every sample (sweeps).
class Svf {
 public:
  float Band(float x, float cutoff, float damping) {
    float f = 2.0f * std::sin(kTwoPi * 0.5f * std::min(cutoff, kRate / 6) / kRate);
    low_ += f * band_;
    float high = x - low_ - damping * band_;
    band_ += f * high;
    return band_;
  }
  float High(float x, float cutoff, float damping) {
    Band(x, cutoff, damping);
    return x - low_ - damping * band_;
  }

 private:
  float low_ = 0, band_ = 0;
};

// Sine oscillator that follows a changing frequency without phase jumps.
class Osc {
 public:
  float Sine(float hz) {
    float v = std::sin(phase_);
    Step(hz);
    return v;
  }
  // Sine with a few soft harmonics (a warm, rounded tone).
  float Warm(float hz, float h2, float h3) {
    float v = std::sin(phase_) + h2 * std::sin(2 * phase_) + h3 * std::sin(3 * phase_);
    Step(hz);
    return v;
  }

 private:
  void Step(float hz) {
    phase_ += kTwoPi * hz / kRate;
    if (phase_ > kTwoPi) phase_ -= kTwoPi;
  }
  float phase_ = 0;
};

// Smooth rise over `attack` seconds, then exponential decay with time constant `decay`.
inline float Env(float t, float attack, float decay) {
  if (t < attack) {
    float s = std::sin(0.5f * kPi * t / attack);
    return s * s;
  }
  return std::exp(-(t - attack) / decay);
}

// Adds `seconds` of voice(t) starting at `start` seconds; with wrap the sound continues at
// the buffer's beginning (loops), otherwise it is cut at the end.
inline void Add(Samples& out, float start, float seconds, bool wrap,
                const std::function<float(float)>& voice) {
  size_t first = Count(start), n = Count(seconds);
  for (size_t i = 0; i < n; ++i) {
    size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    out[at] += voice(static_cast<float>(i) / kRate);
  }
}

// Short fades at both ends so a clip never starts or stops with a click.
inline void Edges(Samples& s, float fadeIn, float fadeOut) {
  size_t in = std::min(s.size(), Count(fadeIn)), out = std::min(s.size(), Count(fadeOut));
  for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

inline void Normalise(Samples& s, float peak) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  if (p <= 0) return;
  for (float& v : s) v *= peak / p;
}

// A bell-like note: partials that fade faster the higher they are.
inline std::function<float(float)> Bell(float hz, float decay, float gain) {
  return [hz, decay, gain](float t) {
    float e = Env(t, 0.003f, decay);
    float e2 = Env(t, 0.002f, decay * 0.45f);
    return gain * (e * std::sin(kTwoPi * hz * t) + 0.3f * e2 * std::sin(kTwoPi * 2.0f * hz * t) +
                   0.1f * e2 * std::sin(kTwoPi * 3.01f * hz * t));
  };
}

// ---- music -------------------------------------------------------------------------------

struct Note {
  float beat, beats, midi;
};

struct Song {
  int bpm;  // 44100 × 60 / bpm must be whole, so the loop is a whole number of samples
  int bars;
  std::vector<Note> melody, bass, pads;
};

// Bars of notes given bar-relative beats, flattened into song beats.
inline std::vector<Note> Bars(const std::vector<std::vector<Note>>& bars) {
  std::vector<Note> out;
  for (size_t b = 0; b < bars.size(); ++b)
    for (Note n : bars[b]) out.push_back({n.beat + 4.0f * b, n.beats, n.midi});
  return out;
}

// One triad per bar (two when a bar holds two chords).
inline std::vector<Note> Chords(const std::vector<std::vector<std::array<float, 3>>>& bars) {
  std::vector<Note> out;
  for (size_t b = 0; b < bars.size(); ++b) {
    float len = 4.0f / bars[b].size();
    for (size_t c = 0; c < bars[b].size(); ++c)
      for (float m : bars[b][c]) out.push_back({4.0f * b + len * c, len, m});
  }
  return out;
}

// Samples in one beat, and in the whole song (whole bars of four beats).
inline int SamplesPerBeat(const Song& song) { return AudioClip::kFrequency * 60 / song.bpm; }
inline size_t SongSamples(const Song& song) {
  return static_cast<size_t>(SamplesPerBeat(song)) * 4 * song.bars;
}

inline Samples Render(const Song& song) {
  const int spb = SamplesPerBeat(song);
  const float beat = static_cast<float>(spb) / kRate;
  Samples s(SongSamples(song));
  auto voice = [&](const Note& n, float gain, float attack, float decay, float h2, float h3,
                   float release) {
    float hold = n.beats * beat;
    auto osc = std::make_shared<Osc>();
    Add(s, n.beat * beat, hold + release, true, [=](float t) {
      float off = t < hold ? 1.0f : std::max(0.0f, 1.0f - (t - hold) / release);
      return gain * osc->Warm(NoteHz(n.midi), h2, h3) * Env(t, attack, decay) * off;
    });
  };
  for (const Note& n : song.melody) voice(n, 0.5f, 0.006f, 0.4f, 0.3f, 0.08f, 0.08f);
  for (const Note& n : song.bass) voice(n, 0.55f, 0.01f, 0.9f, 0.25f, 0.0f, 0.08f);
  for (const Note& n : song.pads) voice(n, 0.09f, 0.12f, 2.5f, 0.1f, 0.0f, 0.2f);
  // A soft shaker on every off-beat.
  Noise noise(5);
  for (int i = 0; i < 4 * song.bars; ++i) {
    auto filter = std::make_shared<Svf>();
    Add(s, (i + 0.5f) * beat, 0.08f, true, [&noise, filter](float t) {
      return 0.12f * filter->High(noise.Next(), 6000.0f, 1.0f) * Env(t, 0.003f, 0.018f);
    });
  }
  Normalise(s, 0.5f);
  return s;
}

}  // namespace eng::synth
