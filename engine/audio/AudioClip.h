// A sound: mono PCM at 44.1 kHz, either loaded from assets/ or made in code (see Synth).
// Clips are shared, immutable assets; sources refer to them through AudioClipPtr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  static AudioClipPtr FromPcm16(std::string name, const int16_t* samples, size_t count);
  // Loads a WAV or OGG file through SDL_mixer (downmixed to mono, resampled to 44.1 kHz).
  // A relative path is taken from the game's assets folder (Application::assetsPath()). Loaded
  // clips are cached by path; a file that cannot be read logs a warning and gives nullptr.
  static AudioClipPtr Load(const std::string& path);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  size_t sampleCount() const { return samples_.size(); }
  int frequency() const { return kFrequency; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(samples_.size()) / kFrequency; }
  // Largest absolute sample.
  float Peak() const;

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace eng
