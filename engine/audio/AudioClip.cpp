/*
 * Makes clips from sample vectors, from 16-bit PCM, from a function run at the first read, or from
 * sound files. Load looks in the path cache first, then has Decode read the file with whatever
 * mixer is open or a temporary one, and stores the result. Readers get the data through samples(),
 * which is where a delayed clip is rendered.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace eng {
namespace {

// Decodes a sound file to mono float at 44.1 kHz. Mix_LoadWAV needs an open mixer; without
// one (headless) a decode-only mixer on SDL's dummy driver is opened for the call.
std::vector<float> Decode(const std::string& path, std::string& error) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  bool opened = false, initedAudio = false;
  if (!Mix_QuerySpec(&rate, &format, &channels)) {
    // Override priority makes the dummy driver win over one set in the environment. The hint is
    // reset on each way out, so that a later real device is not opened on the dummy.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      initedAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
      if (!initedAudio) {
        error = SDL_GetError();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        return {};
      }
    }
    opened = Mix_OpenAudio(AudioClip::kFrequency, AUDIO_F32SYS, 1, 256) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
      error = Mix_GetError();
      if (initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return {};
    }
    // Read again after opening, because the conversion below starts from the mixer's actual
    // format.
    Mix_QuerySpec(&rate, &format, &channels);
  }
  Mix_Init(MIX_INIT_OGG);
  std::vector<float> out;
  if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
    // Mix_LoadWAV has already converted the sound to the mixer's format, which may be stereo
    // 16-bit, so it is brought to mono float here.
    std::vector<uint8_t> bytes = Audio::Convert(chunk->abuf, chunk->alen, format, channels, rate,
                                                AUDIO_F32SYS, 1, AudioClip::kFrequency);
    out.resize(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    Mix_FreeChunk(chunk);
    if (out.empty()) error = "no samples";
  } else {
    error = Mix_GetError();
  }
  // Only what this call opened is closed, the mixer before the subsystem; a mixer that was already
  // running stays open.
  if (opened) Mix_CloseAudio();
  if (initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return out;
}

}  // namespace

// count_ is declared before samples_ and so is initialised first, while the argument still holds
// its samples.
AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), count_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, std::function<std::vector<float>()> make)
    : name_(std::move(name)), count_(sampleCount), make_(std::move(make)) {}

const std::vector<float>& AudioClip::samples() const {
  // Threads that arrive during the render wait for it to finish. If make_ throws, the next call
  // tries again.
  if (make_)
    std::call_once(made_, [this] {
      std::vector<float> s = make_();
      s.resize(count_);
      samples_ = std::move(s);
    });
  return samples_;
}

AudioClip::~AudioClip() { Audio::ForgetClip(this); }

AudioClipPtr AudioClip::FromPcm16(std::string name, const int16_t* samples, size_t count) {
  std::vector<float> f(count);
  // -32768 becomes -1 and 16384 becomes 0.5; the largest value, 32767, stays just below 1.
  for (size_t i = 0; i < count; ++i) f[i] = samples[i] / 32768.0f;
  return std::make_shared<AudioClip>(std::move(name), std::move(f));
}

namespace {
// Sound files already decoded, by normalised path.
std::unordered_map<std::string, AudioClipPtr>& Loaded() {
  static std::unordered_map<std::string, AudioClipPtr> cache;
  return cache;
}
// Clearing drops only the cache's references; a clip still held elsewhere lives on, and the next
// Load of its path makes a new one.
[[maybe_unused]] const bool kAudioClipReset = RunState::Register(
    "AudioClip", [] { Loaded().clear(); }, RunState::Phase::Engine);
}  // namespace

AudioClipPtr AudioClip::Load(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path full =
      fs::path(path).is_absolute() ? fs::path(path) : fs::path(Application::assetsPath()) / path;
  auto& cache = Loaded();
  // Normalising works on the text alone, so "a/../hit.wav" and "hit.wav" share one entry.
  std::string key = full.lexically_normal().string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string error = "no such file";
  std::vector<float> samples;
  if (fs::is_regular_file(full)) samples = Decode(key, error);
  // A failure is not cached: each further call tries the file again and warns again.
  if (samples.empty()) {
    Debug::LogWarning("Cannot load the sound " + path + ": " + error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(full.stem().string(), std::move(samples));
  cache.emplace(key, clip);
  return clip;
}

float AudioClip::Peak() const {
  float p = 0;
  for (float s : samples()) p = std::max(p, std::fabs(s));
  return p;
}

}  // namespace eng
