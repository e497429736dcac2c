#include "engine/audio/Synth.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace eng {
namespace {

constexpr float kRate = AudioClip::kFrequency;
constexpr float kTwoPi = 6.28318530718f;

using Samples = std::vector<float>;

size_t Count(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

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
float Env(float t, float attack, float decay) {
  if (t < attack) {
    float s = std::sin(0.5f * kPi * t / attack);
    return s * s;
  }
  return std::exp(-(t - attack) / decay);
}

// Adds `seconds` of voice(t) starting at `start` seconds; with wrap the sound continues at
// the buffer's beginning (loops), otherwise it is cut at the end.
void Add(Samples& out, float start, float seconds, bool wrap,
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
void Edges(Samples& s, float fadeIn, float fadeOut) {
  size_t in = std::min(s.size(), Count(fadeIn)), out = std::min(s.size(), Count(fadeOut));
  for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

void Normalise(Samples& s, float peak) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  if (p <= 0) return;
  for (float& v : s) v *= peak / p;
}

constexpr float kPeak = 0.6f;

// A bell-like note: partials that fade faster the higher they are.
std::function<float(float)> Bell(float hz, float decay, float gain) {
  return [hz, decay, gain](float t) {
    float e = Env(t, 0.003f, decay);
    float e2 = Env(t, 0.002f, decay * 0.45f);
    return gain * (e * std::sin(kTwoPi * hz * t) + 0.3f * e2 * std::sin(kTwoPi * 2.0f * hz * t) +
                   0.1f * e2 * std::sin(kTwoPi * 3.01f * hz * t));
  };
}

Samples Click(float hz, float body, uint32_t seed) {
  Samples s(Count(0.06f));
  Noise noise(seed);
  Svf filter;
  Add(s, 0, 0.06f, false, [&](float t) {
    float tone = std::sin(kTwoPi * hz * t) * Env(t, 0.0008f, body);
    float tick = filter.Band(noise.Next(), hz * 1.5f, 0.8f) * Env(t, 0.0004f, 0.002f);
    return tone + 0.6f * tick;
  });
  Edges(s, 0.0005f, 0.01f);
  Normalise(s, 0.5f);
  return s;
}

// A bubble pop: a quick upward glide with a fast decay.
Samples Pop(float fromHz, float toHz, float decay, float seconds) {
  Samples s(Count(seconds));
  Osc osc;
  Add(s, 0, seconds, false, [&](float t) {
    float hz = toHz + (fromHz - toHz) * std::exp(-t / 0.018f);
    return osc.Warm(hz, 0.15f, 0.0f) * Env(t, 0.002f, decay);
  });
  Edges(s, 0.001f, 0.02f);
  Normalise(s, kPeak);
  return s;
}

Samples Chime() {
  Samples s(Count(1.2f));
  const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) Add(s, 0.08f * i, 1.2f, false, Bell(NoteHz(notes[i]), 0.28f, 1.0f));
  Edges(s, 0.001f, 0.1f);
  Normalise(s, 0.65f);
  return s;
}

Samples Cheer() {
  const float len = 1.7f;
  Samples s(Count(len));
  const float arp[] = {72, 76, 79, 84, 88, 91, 96};
  for (int i = 0; i < 7; ++i) Add(s, 0.05f * i, 0.6f, false, Bell(NoteHz(arp[i]), 0.22f, 0.6f));
  // The held chord at the top, with a little vibrato for brightness.
  for (float n : {84.0f, 88.0f, 91.0f}) {
    auto osc = std::make_shared<Osc>();
    Add(s, 0.38f, len - 0.38f, false, [osc, n](float t) {
      float hz = NoteHz(n) * (1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t));
      return 0.3f * osc->Warm(hz, 0.2f, 0.05f) * Env(t, 0.01f, 0.45f);
    });
  }
  // The crowd: band-passed noise that swells and fades.
  Noise noise(7);
  Svf filter;
  Add(s, 0, len, false, [&](float t) {
    float swell = t < 0.45f ? std::pow(t / 0.45f, 2.0f) : std::exp(-(t - 0.45f) / 0.35f);
    float flutter = 1.0f + 0.3f * std::sin(kTwoPi * 9.0f * t) * std::sin(kTwoPi * 3.1f * t);
    return 1.6f * swell * flutter * filter.Band(noise.Next(), 1900.0f, 0.9f);
  });
  Edges(s, 0.002f, 0.15f);
  Normalise(s, 0.7f);
  return s;
}

Samples Boing() {
  const float len = 0.6f;
  Samples s(Count(len));
  Osc osc;
  Add(s, 0, len, false, [&](float t) {
    float wobble = 0.28f * std::sin(kTwoPi * 11.0f * t) * std::exp(-t / 0.22f);
    float hz = 230.0f * (1.0f + wobble) * (1.0f - 0.35f * t);
    return osc.Warm(hz, 0.25f, 0.05f) * Env(t, 0.006f, 0.2f);
  });
  Edges(s, 0.001f, 0.05f);
  Normalise(s, 0.4f);  // a miss is gentle
  return s;
}

Samples Fail() {
  const float len = 0.85f;
  Samples s(Count(len));
  struct Part {
    float start, seconds, note, glide;
  };
  for (Part p : {Part{0, 0.3f, 67, 0}, Part{0.26f, 0.59f, 64, -1.5f}}) {
    auto osc = std::make_shared<Osc>();
    Add(s, p.start, p.seconds, false, [osc, p](float t) {
      float semis =
          p.note + p.glide * std::max(0.0f, t - 0.15f) + 0.25f * std::sin(kTwoPi * 5.0f * t);
      float release = std::clamp((p.seconds - t) / 0.06f, 0.0f, 1.0f);
      return osc->Warm(NoteHz(semis), 0.2f, 0.08f) * Env(t, 0.02f, 0.35f) * release;
    });
  }
  Edges(s, 0.001f, 0.05f);
  Normalise(s, 0.35f);  // a loss is gentle
  return s;
}

Samples Whoosh(float fromHz, float toHz, float len, uint32_t seed) {
  Samples s(Count(len));
  Noise noise(seed);
  Svf filter;
  Add(s, 0, len, false, [&](float t) {
    float u = t / len;
    float hz = fromHz * std::pow(toHz / fromHz, u);
    float bell = std::sin(kPi * u);
    return bell * bell * filter.Band(noise.Next(), hz, 0.7f);
  });
  Edges(s, 0.001f, 0.02f);
  Normalise(s, 0.5f);
  return s;
}

Samples Slap() {
  const float len = 0.3f;
  Samples s(Count(len));
  Noise noise(11);
  Svf crack, air;
  Osc thump;
  Add(s, 0, len, false, [&](float t) {
    float n = noise.Next();
    float burst = crack.Band(n, 2400.0f, 0.9f) * Env(t, 0.0005f, 0.025f) +
                  0.5f * air.High(n, 1200.0f, 1.0f) * Env(t, 0.0003f, 0.01f);
    float low = thump.Sine(55.0f + 70.0f * std::exp(-t / 0.03f)) * Env(t, 0.002f, 0.11f);
    return burst + 0.9f * low;
  });
  // Soft saturation: a fuller smack for the same peak.
  Normalise(s, 1.0f);
  for (float& v : s) v = std::tanh(1.4f * v);
  Edges(s, 0.0003f, 0.03f);
  Normalise(s, 0.85f);
  return s;
}

Samples Tick(std::initializer_list<float> notes, float decay, float len) {
  Samples s(Count(len));
  for (float n : notes)
    Add(s, 0, len, false, [hz = NoteHz(n), decay](float t) {
      return (std::sin(kTwoPi * hz * t) + 0.15f * std::sin(kTwoPi * 2 * hz * t)) *
             Env(t, 0.002f, decay);
    });
  Edges(s, 0.001f, 0.02f);
  Normalise(s, 0.5f);
  return s;
}

Samples Sparkle() {
  Samples s(Count(0.75f));
  const float notes[] = {96, 100, 103, 98, 105, 108};  // C major pentatonic, high
  const float at[] = {0, 0.06f, 0.13f, 0.19f, 0.27f, 0.36f};
  for (int i = 0; i < 6; ++i)
    Add(s, at[i], 0.75f - at[i], false, Bell(NoteHz(notes[i]), 0.12f, i == 5 ? 1.0f : 0.7f));
  Edges(s, 0.001f, 0.05f);
  Normalise(s, 0.45f);
  return s;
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
std::vector<Note> Bars(const std::vector<std::vector<Note>>& bars) {
  std::vector<Note> out;
  for (size_t b = 0; b < bars.size(); ++b)
    for (Note n : bars[b]) out.push_back({n.beat + 4.0f * b, n.beats, n.midi});
  return out;
}

// One triad per bar (two when a bar holds two chords).
std::vector<Note> Chords(const std::vector<std::vector<std::array<float, 3>>>& bars) {
  std::vector<Note> out;
  for (size_t b = 0; b < bars.size(); ++b) {
    float len = 4.0f / bars[b].size();
    for (size_t c = 0; c < bars[b].size(); ++c)
      for (float m : bars[b][c]) out.push_back({4.0f * b + len * c, len, m});
  }
  return out;
}

Samples Render(const Song& song) {
  const int spb = AudioClip::kFrequency * 60 / song.bpm;
  const float beat = static_cast<float>(spb) / kRate;
  Samples s(static_cast<size_t>(spb) * 4 * song.bars);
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

Samples MusicC() {
  Song song;
  song.bpm = 126;
  song.bars = 8;
  song.melody = Bars({
      {{0, 1, 76}, {1, 1, 79}, {2, 1, 84}, {3, 1, 79}},
      {{0, 1, 81}, {1, 0.5f, 79}, {1.5f, 0.5f, 76}, {2, 2, 72}},
      {{0, 1, 77}, {1, 1, 81}, {2, 1, 84}, {3, 1, 81}},
      {{0, 1.5f, 79}, {1.5f, 0.5f, 77}, {2, 2, 74}},
      {{0, 0.5f, 76}, {0.5f, 0.5f, 76}, {1, 1, 79}, {2, 1, 84}, {3, 0.5f, 83}, {3.5f, 0.5f, 81}},
      {{0, 1, 79}, {1, 1, 76}, {2, 2, 81}},
      {{0, 1, 77}, {1, 1, 81}, {2, 1, 79}, {3, 1, 74}},
      {{0, 3, 72}, {3, 0.5f, 72}, {3.5f, 0.5f, 74}},
  });
  song.bass = Bars({
      {{0, 1.5f, 48}, {2, 1.5f, 55}},
      {{0, 1.5f, 45}, {2, 1.5f, 52}},
      {{0, 1.5f, 41}, {2, 1.5f, 48}},
      {{0, 1.5f, 43}, {2, 1.5f, 50}},
      {{0, 1.5f, 48}, {2, 1.5f, 55}},
      {{0, 1.5f, 45}, {2, 1.5f, 52}},
      {{0, 1.5f, 41}, {2, 1.5f, 43}},
      {{0, 1.5f, 48}, {2, 1.5f, 43}},
  });
  song.pads = Chords({{{60, 64, 67}},
                      {{57, 60, 64}},
                      {{57, 60, 65}},
                      {{55, 59, 62}},
                      {{60, 64, 67}},
                      {{57, 60, 64}},
                      {{57, 60, 65}, {55, 59, 62}},
                      {{60, 64, 67}}});
  return Render(song);
}

Samples MusicG() {
  Song song;
  song.bpm = 140;
  song.bars = 8;
  song.melody = Bars({
      {{0, 0.5f, 74}, {0.5f, 0.5f, 71}, {1, 0.5f, 74}, {1.5f, 0.5f, 79}, {2, 1, 78}, {3, 1, 76}},
      {{0, 1, 76}, {1, 0.5f, 74}, {1.5f, 0.5f, 71}, {2, 2, 67}},
      {{0, 0.5f, 72}, {0.5f, 0.5f, 76}, {1, 1, 79}, {2, 1, 76}, {3, 1, 72}},
      {{0, 1, 74}, {1, 1, 78}, {2, 2, 81}},
      {{0, 0.5f, 79}, {0.5f, 0.5f, 78}, {1, 0.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 71}, {3, 1, 74}},
      {{0, 1, 71}, {1, 1, 67}, {2, 2, 76}},
      {{0, 1, 72}, {1, 1, 76}, {2, 1, 74}, {3, 1, 78}},
      {{0, 3, 79}, {3, 1, 74}},
  });
  song.bass = Bars({
      {{0, 1.5f, 43}, {2, 1.5f, 50}},
      {{0, 1.5f, 40}, {2, 1.5f, 47}},
      {{0, 1.5f, 48}, {2, 1.5f, 43}},
      {{0, 1.5f, 50}, {2, 1.5f, 45}},
      {{0, 1.5f, 43}, {2, 1.5f, 50}},
      {{0, 1.5f, 40}, {2, 1.5f, 47}},
      {{0, 1.5f, 48}, {2, 1.5f, 50}},
      {{0, 1.5f, 43}, {2, 1.5f, 50}},
  });
  song.pads = Chords({{{55, 59, 62}},
                      {{55, 59, 64}},
                      {{55, 60, 64}},
                      {{54, 57, 62}},
                      {{55, 59, 62}},
                      {{55, 59, 64}},
                      {{55, 60, 64}, {54, 57, 62}},
                      {{55, 59, 62}}});
  return Render(song);
}

struct Recipe {
  const char* name;
  Samples (*make)();
};

const Recipe kRecipes[] = {
    {"click1", [] { return Click(2400.0f, 0.006f, 1); }},
    {"click2", [] { return Click(1500.0f, 0.01f, 2); }},
    {"pop1", [] { return Pop(380.0f, 950.0f, 0.03f, 0.12f); }},
    {"pop2", [] { return Pop(600.0f, 1500.0f, 0.025f, 0.1f); }},
    {"pop3", [] { return Pop(240.0f, 620.0f, 0.04f, 0.14f); }},
    {"chime", Chime},
    {"cheer", Cheer},
    {"boing", Boing},
    {"fail", Fail},
    {"whoosh1", [] { return Whoosh(500.0f, 2500.0f, 0.4f, 3); }},
    {"whoosh2", [] { return Whoosh(1800.0f, 400.0f, 0.55f, 4); }},
    {"slap", Slap},
    {"tick", [] { return Tick({81}, 0.035f, 0.12f); }},
    {"tick_go",
     [] {
       return Tick({84, 91}, 0.12f, 0.35f);
     }},
    {"sparkle", Sparkle},
    {"music_loop", MusicC},
    {"music_loop2", MusicG},
};

}  // namespace

AudioClipPtr Synth::Get(std::string_view name) {
  static std::map<std::string, AudioClipPtr, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  for (const Recipe& r : kRecipes) {
    if (name != r.name) continue;
    auto clip = std::make_shared<AudioClip>(r.name, r.make());
    made.emplace(r.name, clip);
    return clip;
  }
  return nullptr;
}

const std::vector<std::string>& Synth::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return names;
}

}  // namespace eng
