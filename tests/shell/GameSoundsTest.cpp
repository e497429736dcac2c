// The game's sounds made in code: audible, short, soft, click-free, and a music loop without a
// seam; every one is found by name through eng::Synth.
#include "shell/GameSounds.h"

#include "engine/audio/Synth.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace eng {
namespace {

float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

bool IsMusic(const std::string& name) { return name.rfind("music", 0) == 0; }

// A fresh run with the game's sounds registered.
class GameSoundsTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    GameSounds::Install();
  }
};

TEST_F(GameSoundsTest, EveryClipIsAudibleShortSoftAndStartsAndEndsSilent) {
  ASSERT_FALSE(GameSounds::Names().empty());
  for (const std::string& name : GameSounds::Names()) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = Synth::Get(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(Rms(clip->samples()), 0.02f);
    EXPECT_GT(clip->Peak(), 0.3f);
    EXPECT_LT(clip->Peak(), 0.9f);
    if (IsMusic(name)) {
      EXPECT_GE(clip->length(), 8.0f);
      EXPECT_LE(clip->length(), 16.0f);
      continue;
    }
    EXPECT_LT(clip->length(), 2.0f);
    // No click at either end.
    EXPECT_LT(std::fabs(clip->samples().front()), 0.01f);
    EXPECT_LT(std::fabs(clip->samples().back()), 0.01f);
  }
}

// Loudness as heard: the strongest 50 ms stretch of the clip.
float ShortTermLoudness(const std::vector<float>& s) {
  const size_t window = AudioClip::kFrequency / 20;
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += double(s[i]) * s[i];
    if (i >= window) sum -= double(s[i - window]) * s[i - window];
    best = std::max(best, sum);
  }
  return static_cast<float>(std::sqrt(best / window));
}

TEST_F(GameSoundsTest, SlapIsTheLoudestSound) {
  AudioClipPtr slap = Synth::Get("slap");
  for (const std::string& name : GameSounds::Names()) {
    if (name == "slap") continue;
    AudioClipPtr clip = Synth::Get(name);
    EXPECT_LT(clip->Peak(), slap->Peak()) << name;
    EXPECT_LT(ShortTermLoudness(clip->samples()), ShortTermLoudness(slap->samples())) << name;
  }
}

TEST_F(GameSoundsTest, MusicLoopsWithoutASeam) {
  for (const char* name : {"music_loop", "music_loop2"}) {
    SCOPED_TRACE(name);
    const std::vector<float>& s = Synth::Get(name)->samples();
    // Wrapping from the last sample to the first steps no further than the tune does from
    // one sample to the next around the seam; a cut-off note would jump.
    float localStep = 0;
    for (size_t i = 1; i < 50; ++i)
      localStep = std::max({localStep, std::fabs(s[i] - s[i - 1]),
                            std::fabs(s[s.size() - i] - s[s.size() - i - 1])});
    EXPECT_LE(std::fabs(s.front() - s.back()), 2 * localStep);
    std::vector<float> tail(s.end() - 2205, s.end()), head(s.begin(), s.begin() + 2205);
    EXPECT_GT(Rms(tail), 0.01f);
    EXPECT_GT(Rms(head), 0.01f);
  }
}

TEST_F(GameSoundsTest, ClipsAreMadeOnceAndUnknownNamesGiveNothing) {
  EXPECT_EQ(Synth::Get("chime"), Synth::Get("chime"));
  EXPECT_EQ(Synth::Get("no_such_sound"), nullptr);
}

// Every clip announces its length without being rendered, and the samples it renders later are
// bit for bit the recipe's own (rendered again here, the way every clip was made before).
TEST_F(GameSoundsTest, EveryClipIsMadeLaterBitForBitAsItsRecipeRendersIt) {
  for (const std::string& name : GameSounds::Names()) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = Synth::Get(name);
    const std::optional<std::vector<float>> direct = Synth::Render(name);
    ASSERT_TRUE(clip && direct);
    ASSERT_EQ(clip->sampleCount(), direct->size());
    const std::vector<float>& made = clip->samples();
    ASSERT_EQ(made.size(), direct->size());
    EXPECT_EQ(std::memcmp(made.data(), direct->data(), made.size() * sizeof(float)), 0);
  }
}

}  // namespace
}  // namespace eng
