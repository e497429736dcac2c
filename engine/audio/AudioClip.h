// A sound: mono PCM at 44.1 kHz, either loaded from assets/ or made in code (see Synth).
// Clips are shared, immutable assets; sources refer to them through AudioClipPtr. A clip made
// in code may know its length before its samples exist: they are made at the first call that
// reads them (only a sound device does; a headless run keeps time by the length alone), once,
// and safely from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kFrequency = 44100;

  // Float samples in -1..1.
  AudioClip(std::string name, std::vector<float> samples);
  // A clip of sampleCount samples that make() renders when they are first read (a result of
  // another length is cut or padded with silence to the one announced).
  AudioClip(std::string name, size_t sampleCount, std::function<std::vector<float>()> make);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  static AudioClipPtr FromPcm16(std::string name, const int16_t* samples, size_t count);
  // Loads a WAV or OGG file through SDL_mixer (downmixed to mono, resampled to 44.1 kHz).
  // A relative path is taken from the game's assets folder (Application::assetsPath()). Loaded
  // clips are cached by path; a file that cannot be read logs a warning and gives nullptr.
  static AudioClipPtr Load(const std::string& path);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const;
  size_t sampleCount() const { return count_; }
  int frequency() const { return kFrequency; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(count_) / kFrequency; }
  // Largest absolute sample.
  float Peak() const;

 private:
  std::string name_;
  size_t count_ = 0;
  std::function<std::vector<float>()> make_;  // set for a clip made at its first read
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
};

}  // namespace eng
