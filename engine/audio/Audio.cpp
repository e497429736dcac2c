/*
 * Plays clips on SDL_mixer channels and keeps track of who holds each channel. Start takes or
 * makes a copy of the clip in the device's format at the wanted pitch, finds a free channel and
 * returns a Voice; the later voice calls act only while that Voice's token is still the one stored
 * for its channel. A channel is not given back when its sound runs out, so the holder has to call
 * Stop. All of this works on one shared State, filled by Init and emptied by Shutdown.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace eng {
namespace {

constexpr int kFirstChannels = 32;
// Pitch copies are made in steps of 2 %, too small to hear, so random pitches share copies.
constexpr float kPitchSteps = 50.0f;

// The chunk points into bytes without copying them, so bytes must stay alive and unchanged until
// the chunk is freed.
struct DeviceCopy {
  std::vector<uint8_t> bytes;
  Mix_Chunk* chunk = nullptr;
};

struct State {
  bool device = false;
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  std::vector<uint64_t> owner;  // per mixer channel: token of the voice on it, 0 = free
  uint64_t nextToken = 1;
  std::unordered_map<const AudioClip*, std::unordered_map<int, DeviceCopy>> copies;
};

// Never destroyed: clips held in static caches may go after this file's statics.
State& S() {
  static State* s = new State;
  return *s;
}

// A stale voice fails here: once its channel has been stopped or given to a later sound, the
// stored token differs. An empty voice fails on its channel of -1.
bool Owns(Audio::Voice v) {
  auto& s = S();
  return s.device && v.channel >= 0 && static_cast<size_t>(v.channel) < s.owner.size() &&
         s.owner[static_cast<size_t>(v.channel)] == v.token;
}

// Maps 0..1 to the mixer's whole steps, 0 to 128: 0.5 gives 64.
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* CopyFor(const AudioClip& clip, float pitch) {
  auto& s = S();
  // The key is the pitch in fiftieths: 1.013 gives 50.65, rounded to 51, and so plays at 1.02;
  // 1.005 gives 50 and plays unchanged.
  int key = std::max(1, static_cast<int>(std::lround(pitch * kPitchSteps)));
  auto& perClip = s.copies[&clip];
  if (auto it = perClip.find(key); it != perClip.end()) return it->second.chunk;

  const std::vector<float>& in = clip.samples();
  std::vector<float> mono;
  if (key == static_cast<int>(kPitchSteps)) {
    mono = in;
  } else {
    // Linear resampling: pitch p plays the clip p times as fast.
    double step = key / kPitchSteps;
    // The last position read must not pass the last sample. With 5 samples at pitch 1.5, floor(4 /
    // 1.5) + 1 = 3 samples are made, read at 0, 1.5 and 3. An empty clip would make size() - 1
    // wrap round; Start turns those away.
    size_t n = static_cast<size_t>(std::floor((in.size() - 1) / step)) + 1;
    mono.resize(n);
    for (size_t i = 0; i < n; ++i) {
      double pos = i * step;
      size_t j = static_cast<size_t>(pos);
      float f = static_cast<float>(pos - j);
      // The last sample has no right neighbour and is used for both ends.
      float b = j + 1 < in.size() ? in[j + 1] : in[j];
      mono[i] = in[j] + (b - in[j]) * f;
    }
  }
  DeviceCopy copy;
  copy.bytes =
      Audio::Convert(reinterpret_cast<const uint8_t*>(mono.data()), mono.size() * sizeof(float),
                     AUDIO_F32SYS, 1, AudioClip::kFrequency, s.format, s.channels, s.rate);
  if (copy.bytes.empty()) return nullptr;
  copy.chunk = Mix_QuickLoad_RAW(copy.bytes.data(), static_cast<Uint32>(copy.bytes.size()));
  if (!copy.chunk) return nullptr;
  // Moving the copy into the map hands over the vector's buffer without moving the bytes, so the
  // pointer inside the chunk stays good.
  return perClip.emplace(key, std::move(copy)).first->second.chunk;
}

}  // namespace

bool Audio::Init(bool headless) {
  // Closes a device opened earlier, also when the new mode is headless.
  Shutdown();
  if (headless) return false;
  auto& s = S();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No sound device (") + SDL_GetError() +
                      "): sounds are traced only");
    return false;
  }
  if (Mix_OpenAudio(AudioClip::kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    Debug::LogWarning(std::string("The sound device cannot open (") + Mix_GetError() +
                      "): sounds are traced only");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Copies are converted to what the mixer reports here, not to the values asked for above.
  Mix_QuerySpec(&s.rate, &s.format, &s.channels);
  Mix_AllocateChannels(kFirstChannels);
  // The owner table has one entry per mixer channel; the two must grow together, as in Start.
  s.owner.assign(kFirstChannels, 0);
  s.device = true;
  // The device reads the clips' samples: the runner has the made sounds rendered off the
  // frames (Synth::Prepare) once the window shows its first frame; a clip asked for sooner is
  // made on the spot.
  return true;
}

bool Audio::Init() { return Init(Application::isHeadless()); }

void Audio::Shutdown() {
  auto& s = S();
  if (!s.device) return;
  // Playback stops before the chunks are freed, and the chunks are freed before clear() releases
  // the bytes they point to. nextToken is not reset, so a voice from before a restart cannot match
  // a new one.
  Mix_HaltChannel(-1);
  for (auto& [clip, perClip] : s.copies)
    for (auto& [key, copy] : perClip) Mix_FreeChunk(copy.chunk);
  s.copies.clear();
  s.owner.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.device = false;
}

bool Audio::hasDevice() { return S().device; }

Audio::Voice Audio::Start(const AudioClip& clip, float pitch, bool loop, float volume,
                          bool paused) {
  auto& s = S();
  // Below 0.01 the pitch would round to key 0, a step of zero; such a pitch, negative ones
  // included, gives an empty voice.
  if (!s.device || clip.sampleCount() == 0 || pitch < 0.5f / kPitchSteps) return {};
  Mix_Chunk* chunk = CopyFor(clip, pitch);
  if (!chunk) return {};
  auto freeIt = std::find(s.owner.begin(), s.owner.end(), 0);
  if (freeIt == s.owner.end()) {
    size_t n = s.owner.size() * 2;
    Mix_AllocateChannels(static_cast<int>(n));
    s.owner.resize(n, 0);
    // The resize may have moved the table, so the search is repeated; it finds the first new
    // channel, for example 32 when the table grew from 32 to 64.
    freeIt = std::find(s.owner.begin(), s.owner.end(), 0);
  }
  int ch = static_cast<int>(freeIt - s.owner.begin());
  // Silent until paused, so a paused start makes no blip.
  Mix_Volume(ch, paused ? 0 : MixVolume(volume));
  // On failure the channel has not been marked as owned yet and stays free.
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return {};
  if (paused) {
    Mix_Pause(ch);
    Mix_Volume(ch, MixVolume(volume));
  }
  Voice v{ch, s.nextToken++};
  *freeIt = v.token;
  return v;
}

void Audio::SetVolume(Voice v, float volume) {
  if (Owns(v)) Mix_Volume(v.channel, MixVolume(volume));
}

void Audio::SetPaused(Voice v, bool paused) {
  if (!Owns(v)) return;
  if (paused)
    Mix_Pause(v.channel);
  else
    Mix_Resume(v.channel);
}

void Audio::Stop(Voice v) {
  if (!Owns(v)) return;
  Mix_HaltChannel(v.channel);
  S().owner[static_cast<size_t>(v.channel)] = 0;
}

// Copies are keyed by the clip's address, so they must go with the clip: a later clip at the same
// address would otherwise get the old sound.
void Audio::ForgetClip(const AudioClip* clip) {
  auto& s = S();
  auto it = s.copies.find(clip);
  if (it == s.copies.end()) return;
  // Mix_FreeChunk halts the channels still playing it.
  for (auto& [key, copy] : it->second) Mix_FreeChunk(copy.chunk);
  s.copies.erase(it);
}

std::vector<uint8_t> Audio::Convert(const uint8_t* data, size_t bytes, uint16_t fromFormat,
                                    int fromChannels, int fromRate, uint16_t toFormat,
                                    int toChannels, int toRate) {
  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, fromFormat, static_cast<Uint8>(fromChannels), fromRate,
                                toFormat, static_cast<Uint8>(toChannels), toRate);
  if (built < 0 || bytes == 0) return {};
  // SDL converts in place and may need more room than the input on the way, so the buffer is
  // len_mult times as large; len_cvt gives the size of the result.
  std::vector<uint8_t> buf(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buf.data(), data, bytes);
  // Zero means the formats already match, so the input is returned as it is.
  if (built == 0) {
    buf.resize(bytes);
    return buf;
  }
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) return {};
  buf.resize(static_cast<size_t>(cvt.len_cvt));
  return buf;
}

}  // namespace eng
