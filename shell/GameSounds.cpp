/*
 * Builds short sound clips and two looping tunes from arithmetic alone. A maker function sizes a
 * buffer from a length in seconds, mixes voices into it with Add, shapes the ends with Edges and
 * calls Normalise last, so the final level is set on the finished shape. Two tables pair the clip
 * names with their makers or songs. Install walks both tables and gives eng::Synth a name, a
 * sample count and a callback that makes the samples. A constant at the end of the file runs
 * Install during static initialisation, and a guard turns later calls into no-ops.
 */
#include "shell/GameSounds.h"

#include "engine/audio/Synth.h"
#include "engine/audio/SynthKit.h"

namespace {

using namespace eng::synth;
using eng::AudioClip;
using eng::kPi;

// Peak level for Pop; the other makers pass their own level to Normalise.
constexpr float kPeak = 0.6f;

// Mixes a decaying sine at hz with a much shorter burst of filtered noise, which gives the hard
// front of the click. The noise band sits at 1.5 times the tone, so a 2400 Hz click has its burst
// around 3600 Hz.
Samples Click(float seconds, float hz, float body, uint32_t seed) {
  Samples s(Count(seconds));
  Noise noise(seed);
  Svf filter;
  // The noise and the filter carry state from sample to sample, so they live outside the lambda
  // and are captured by reference.
  Add(s, 0, seconds, false, [&](float t) {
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
    // Starts at fromHz and closes about 63% of the gap every 0.018 s. For 380 to 950 Hz the pitch
    // is near 740 Hz after 18 ms.
    float hz = toHz + (fromHz - toHz) * std::exp(-t / 0.018f);
    // The oscillator is given a frequency but no time, so it keeps its own phase and the pitch can
    // glide without jumps.
    return osc.Warm(hz, 0.15f, 0.0f) * Env(t, 0.002f, decay);
  });
  Edges(s, 0.001f, 0.02f);
  Normalise(s, kPeak);
  return s;
}

// Starts four bells 0.08 s apart, the last at 0.24 s, so they ring over one another.
Samples Chime(float seconds) {
  Samples s(Count(seconds));
  const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i)
    Add(s, 0.08f * i, seconds, false, Bell(NoteHz(notes[i]), 0.28f, 1.0f));
  Edges(s, 0.001f, 0.1f);
  Normalise(s, 0.65f);
  return s;
}

// Layers three parts: seven quick bells, a held chord and crowd noise. The last bell starts at
// 0.30 s and the chord at 0.38 s, so len has to be longer than 0.38 s.
Samples Cheer(float len) {
  Samples s(Count(len));
  const float arp[] = {72, 76, 79, 84, 88, 91, 96};
  for (int i = 0; i < 7; ++i) Add(s, 0.05f * i, 0.6f, false, Bell(NoteHz(arp[i]), 0.22f, 0.6f));
  // The held chord at the top, with a little vibrato for brightness.
  for (float n : {84.0f, 88.0f, 91.0f}) {
    // Each chord note has its own oscillator, because sharing one would mix the phases of three
    // pitches. The pointer lets the value-capturing lambda change that state.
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
    // Both branches give 1 at 0.45 s, so the rise meets the fall without a step. At the end of a
    // 1.7 s clip the swell is down to about 0.03.
    float swell = t < 0.45f ? std::pow(t / 0.45f, 2.0f) : std::exp(-(t - 0.45f) / 0.35f);
    // The product of two sines at unrelated rates stays between -1 and 1, so the level moves
    // between 0.7 and 1.3 in an uneven way.
    float flutter = 1.0f + 0.3f * std::sin(kTwoPi * 9.0f * t) * std::sin(kTwoPi * 3.1f * t);
    return 1.6f * swell * flutter * filter.Band(noise.Next(), 1900.0f, 0.9f);
  });
  Edges(s, 0.002f, 0.15f);
  Normalise(s, 0.7f);
  return s;
}

Samples Boing(float len) {
  Samples s(Count(len));
  Osc osc;
  Add(s, 0, len, false, [&](float t) {
    // The pitch swings by up to 28% eleven times a second, and the swing dies away with a time
    // constant of 0.22 s.
    float wobble = 0.28f * std::sin(kTwoPi * 11.0f * t) * std::exp(-t / 0.22f);
    // The centre pitch also sinks in a straight line, from 230 Hz to about 182 Hz at 0.6 s. The
    // factor would reach zero near 2.9 s, so len must stay well below that.
    float hz = 230.0f * (1.0f + wobble) * (1.0f - 0.35f * t);
    return osc.Warm(hz, 0.25f, 0.05f) * Env(t, 0.006f, 0.2f);
  });
  Edges(s, 0.001f, 0.05f);
  Normalise(s, 0.4f);  // a miss is gentle
  return s;
}

// Plays two falling notes whose times are fixed and do not scale with len. The second starts at
// 0.26 s, just before the first ends at 0.3 s, and ends at 0.85 s, the length given in kRecipes.
Samples Fail(float len) {
  Samples s(Count(len));
  struct Part {
    float start, seconds, note, glide;
  };
  for (Part p : {Part{0, 0.3f, 67, 0}, Part{0.26f, 0.59f, 64, -1.5f}}) {
    auto osc = std::make_shared<Osc>();
    Add(s, p.start, p.seconds, false, [osc, p](float t) {
      // The pitch is summed in semitones before NoteHz turns it into a frequency. The second note
      // holds for 0.15 s, then sinks 1.5 semitones per second, about 0.66 by its end, with a
      // vibrato of a quarter semitone on top.
      float semis =
          p.note + p.glide * std::max(0.0f, t - 0.15f) + 0.25f * std::sin(kTwoPi * 5.0f * t);
      // Takes the note down to zero over its last 0.06 s, so the first note does not stop abruptly
      // in the middle of the clip.
      float release = std::clamp((p.seconds - t) / 0.06f, 0.0f, 1.0f);
      return osc->Warm(NoteHz(semis), 0.2f, 0.08f) * Env(t, 0.02f, 0.35f) * release;
    });
  }
  Edges(s, 0.001f, 0.05f);
  Normalise(s, 0.35f);  // a loss is gentle
  return s;
}

Samples Whoosh(float len, float fromHz, float toHz, uint32_t seed) {
  Samples s(Count(len));
  Noise noise(seed);
  Svf filter;
  Add(s, 0, len, false, [&](float t) {
    float u = t / len;
    // Sweeps by equal ratios rather than equal steps, which the ear hears as even. From 500 to
    // 2500 Hz the midpoint is about 1118 Hz. Both frequencies must be above zero.
    float hz = fromHz * std::pow(toHz / fromHz, u);
    // Zero at both ends and 1 in the middle; squaring it softens the start and the finish.
    float bell = std::sin(kPi * u);
    return bell * bell * filter.Band(noise.Next(), hz, 0.7f);
  });
  Edges(s, 0.001f, 0.02f);
  Normalise(s, 0.5f);
  return s;
}

Samples Slap(float len) {
  Samples s(Count(len));
  Noise noise(11);
  Svf crack, air;
  Osc thump;
  Add(s, 0, len, false, [&](float t) {
    // One noise value feeds both filters, so the crack and the air belong to the same burst. Each
    // filter keeps its own state.
    float n = noise.Next();
    float burst = crack.Band(n, 2400.0f, 0.9f) * Env(t, 0.0005f, 0.025f) +
                  0.5f * air.High(n, 1200.0f, 1.0f) * Env(t, 0.0003f, 0.01f);
    // The thump drops quickly from 125 Hz towards 55 Hz.
    float low = thump.Sine(55.0f + 70.0f * std::exp(-t / 0.03f)) * Env(t, 0.002f, 0.11f);
    return burst + 0.9f * low;
  });
  // Soft saturation: a fuller smack for the same peak.
  Normalise(s, 1.0f);
  // The Normalise to 1 above fixes how hard the curve is driven. A sample at 1 becomes about 0.89
  // and one at 0.1 about 0.14, so quiet parts gain on the peak. That moves the peak, hence the
  // second Normalise below.
  for (float& v : s) v = std::tanh(1.4f * v);
  Edges(s, 0.0003f, 0.03f);
  Normalise(s, 0.85f);
  return s;
}

// Sounds all the notes at once, each a sine with a faint octave above it. The pitch is constant,
// so the phase comes straight from t and no oscillator is needed.
Samples Tick(float len, std::initializer_list<float> notes, float decay) {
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

Samples Sparkle(float len) {
  Samples s(Count(len));
  const float notes[] = {96, 100, 103, 98, 105, 108};  // C major pentatonic, high
  // Start times in seconds, matched by index to notes. Each bell gets the time left after its
  // start, so len must exceed 0.36 s.
  const float at[] = {0, 0.06f, 0.13f, 0.19f, 0.27f, 0.36f};
  for (int i = 0; i < 6; ++i)
    Add(s, at[i], len - at[i], false, Bell(NoteHz(notes[i]), 0.12f, i == 5 ? 1.0f : 0.7f));
  Edges(s, 0.001f, 0.05f);
  Normalise(s, 0.45f);
  return s;
}

// Each inner row is one bar, and each note is its start beat, its length in beats and its pitch.
// The melody rows fill four beats, and the eight rows of every part match song.bars. At 126 beats
// a minute, 32 beats last about 15.2 s.
Song TuneC() {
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
  // One row per bar; a row with two chords, as in bar seven, goes with the bass change on beat 2.
  song.pads = Chords({{{60, 64, 67}},
                      {{57, 60, 64}},
                      {{57, 60, 65}},
                      {{55, 59, 62}},
                      {{60, 64, 67}},
                      {{57, 60, 64}},
                      {{57, 60, 65}, {55, 59, 62}},
                      {{60, 64, 67}}});
  return song;
}

// Uses the same layout as TuneC; 32 beats at 140 a minute last about 13.7 s.
Song TuneG() {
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
  return song;
}

// A sound's length and how it is made from it.
struct Recipe {
  const char* name;
  // Used for both the registered sample count and the call to make, so the two agree.
  float seconds;
  // A plain function pointer, so the lambdas in kRecipes cannot capture and write their settings
  // as constants.
  Samples (*make)(float seconds);
};

const Recipe kRecipes[] = {
    {"click1", 0.06f, [](float t) { return Click(t, 2400.0f, 0.006f, 1); }},
    {"click2", 0.06f, [](float t) { return Click(t, 1500.0f, 0.01f, 2); }},
    {"pop1", 0.12f, [](float t) { return Pop(380.0f, 950.0f, 0.03f, t); }},
    {"pop2", 0.1f, [](float t) { return Pop(600.0f, 1500.0f, 0.025f, t); }},
    {"pop3", 0.14f, [](float t) { return Pop(240.0f, 620.0f, 0.04f, t); }},
    {"chime", 1.2f, Chime},
    {"cheer", 1.7f, Cheer},
    {"boing", 0.6f, Boing},
    {"fail", 0.85f, Fail},
    {"whoosh1", 0.4f, [](float t) { return Whoosh(t, 500.0f, 2500.0f, 3); }},
    {"whoosh2", 0.55f, [](float t) { return Whoosh(t, 1800.0f, 400.0f, 4); }},
    {"slap", 0.3f, Slap},
    {"tick", 0.12f, [](float t) { return Tick(t, {81}, 0.035f); }},
    {"tick_go", 0.35f,
     [](float t) {
       return Tick(t, {84, 91}, 0.12f);
     }},
    {"sparkle", 0.75f, Sparkle},
};

// The tunes' lengths follow from their tempo and bars.
struct Tune {
  const char* name;
  // Builds a new Song on each call: Install calls it once for the length, and the callback calls
  // it again to render.
  Song (*song)();
};

const Tune kTunes[] = {
    {"music_loop", TuneC},
    {"music_loop2", TuneG},
};

}  // namespace

void GameSounds::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The callback holds its own copy of the recipe, and the samples are made when it is called, not
  // here.
  for (const Recipe& r : kRecipes)
    eng::Synth::Register(r.name, Count(r.seconds), [r] { return r.make(r.seconds); });
  for (const Tune& t : kTunes)
    eng::Synth::Register(t.name, SongSamples(t.song()), [t] { return Render(t.song()); });
}

// Built on the first call from the same tables Install reads, so a new table row appears here
// without further work.
const std::vector<std::string>& GameSounds::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    for (const Tune& t : kTunes) v.emplace_back(t.name);
    return v;
  }();
  return names;
}

namespace {
// Before main() runs, so a scene built first finds every sound.
[[maybe_unused]] const bool kGameSoundsInstalled = (GameSounds::Install(), true);
}  // namespace
