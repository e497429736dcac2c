// Loading sound files: format conversion to mono 44.1 kHz, and missing files.
#include "engine/audio/AudioClip.h"

#include "engine/audio/Audio.h"
#include "engine/core/Trace.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A 16-bit PCM WAV file: `seconds` of a 441 Hz sine, left channel only when stereo.
void WriteWav(const fs::path& path, int rate, int channels, float seconds) {
  auto frames = static_cast<uint32_t>(rate * seconds);
  // Two bytes for each 16-bit sample of each channel.
  uint32_t dataBytes = frames * channels * 2;
  std::ofstream f(path, std::ios::binary);
  // Writes the value's bytes as they lie in memory. WAV is little-endian, so this helper needs a
  // little-endian machine.
  auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own eight leading bytes: the 44-byte header less 8 is 36, plus
  // the samples.
  u32(36 + dataBytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  f.write("data", 4);
  u32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      u16(static_cast<uint16_t>(
          static_cast<int16_t>(c == 0 ? 16000 * std::sin(2 * 3.14159265 * 441 * i / rate) : 0)));
}

class AudioClipTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    Audio::Init(true);
    Trace::StartCapture();
    // The process id keeps test processes that run side by side out of each other's directory,
    // which TearDown deletes.
    dir_ = fs::path(::testing::TempDir()) / ("clips-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(AudioClipTest, LoadsWavFilesAsMono44k) {
  struct Case {
    int rate, channels;
    // The sine's amplitude is 16000 of 32768, about 0.488. Averaged with a silent channel it
    // becomes about 0.244.
    float peak;  // stereo with a silent right channel halves in the downmix
  } cases[] = {{44100, 1, 0.49f}, {22050, 2, 0.245f}, {48000, 2, 0.245f}};
  for (Case c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz x" + std::to_string(c.channels));
    // Each case gets its own file name, because clips are cached by path and a shared name would
    // return the previous case's clip.
    fs::path file =
        dir_ / ("tone" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + ".wav");
    WriteWav(file, c.rate, c.channels, 0.5f);
    AudioClipPtr clip = AudioClip::Load(file.string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), file.stem().string());
    // Length is in seconds and must survive resampling; a clip left at 22050 Hz but read as 44.1
    // kHz would come out at half.
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    EXPECT_NEAR(clip->Peak(), c.peak, 0.03f);
    // Compares pointers, so this asks for the same clip object, not an equal one.
    EXPECT_EQ(AudioClip::Load(file.string()), clip);  // cached by path
  }
}

TEST_F(AudioClipTest, MissingFileWarnsAndGivesNothing) {
  EXPECT_EQ(AudioClip::Load("sounds/no_such_file.wav"), nullptr);
  EXPECT_EQ(AudioClip::Load((dir_ / "nothing.ogg").string()), nullptr);
  // One warning for each failed load, whichever directory or file extension was asked for.
  EXPECT_EQ(Trace::OfKind("log").size(), 2u);
}

TEST_F(AudioClipTest, Pcm16IsScaledToPlusMinusOne) {
  // Samples are divided by 32768, so -32768 gives exactly -1 while 32767 stays just under 1. The
  // peak of 1 below therefore comes from the negative sample, as Peak takes magnitudes.
  const int16_t pcm[] = {0, 16384, -32768, 32767};
  AudioClipPtr clip = AudioClip::FromPcm16("raw", pcm, 4);
  ASSERT_EQ(clip->sampleCount(), 4u);
  EXPECT_FLOAT_EQ(clip->samples()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->samples()[2], -1.0f);
  EXPECT_FLOAT_EQ(clip->Peak(), 1.0f);
}

}  // namespace
}  // namespace eng
