// The sound device. Init opens SDL_mixer when there is a window; headless, or when no device
// can be opened (CI has no sound card), no device is used and sources still keep time and
// trace every play. Voices are the device side of one playing sound; without a device they
// are empty and every voice call does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class AudioClip;

class Audio {
 public:
  // Opens the device unless headless; returns whether a device is in use. Calling it again
  // re-opens in the new mode.
  static bool Init(bool headless);
  // Init in the application's mode (Application::isHeadless()).
  static bool Init();
  static void Shutdown();
  static bool hasDevice();

  // One sound on one mixer channel; the token tells a channel's later owners apart.
  struct Voice {
    int channel = -1;
    uint64_t token = 0;
    explicit operator bool() const { return channel >= 0; }
  };
  // Starts clip on a free channel (more channels are allocated when all are busy). The clip
  // is resampled for pitch; volume is 0..1.
  static Voice Start(const AudioClip& clip, float pitch, bool loop, float volume, bool paused);
  static void SetVolume(Voice v, float volume);
  static void SetPaused(Voice v, bool paused);
  // Halts the voice and frees its channel.
  static void Stop(Voice v);
  // Frees the device copies of a clip (called when the clip goes).
  static void ForgetClip(const AudioClip* clip);

  // Converts interleaved PCM between SDL audio formats (format codes as SDL's AUDIO_*);
  // empty on failure.
  static std::vector<uint8_t> Convert(const uint8_t* data, size_t bytes, uint16_t fromFormat,
                                      int fromChannels, int fromRate, uint16_t toFormat,
                                      int toChannels, int toRate);
};

}  // namespace eng
