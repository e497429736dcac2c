// The synthesiser's book of recipes: clips made by name on first use and kept, the engine
// holding none of the game's sounds.
#include "engine/audio/Synth.h"

#include "engine/core/RunState.h"
#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

namespace eng {
namespace {

using SynthTest = play::FreshRun;

TEST_F(SynthTest, ARegisteredRecipeIsMadeOnceByNameAndKeptUntilAReset) {
  int made = 0;
  Synth::Register("test_beep", [&made] {
    ++made;
    return std::vector<float>(100, 0.25f);
  });
  AudioClipPtr first = Synth::Get("test_beep");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "test_beep");
  EXPECT_EQ(first->samples().size(), 100u);
  EXPECT_EQ(Synth::Get("test_beep"), first);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Synth::Get("test_no_such_sound"), nullptr);
  const auto& names = Synth::Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "test_beep"), 1);

  // A reset forgets the made clip, not the recipe.
  RunState::ResetAll();
  AudioClipPtr again = Synth::Get("test_beep");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_EQ(made, 2);

  // A second recipe of the same name replaces the first.
  Synth::Register("test_beep", [] { return std::vector<float>(10, 0.1f); });
  EXPECT_EQ(Synth::Get("test_beep")->samples().size(), 10u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "test_beep"), 1);
}

// A recipe registered with its length gives its clip at once; the samples are rendered at the
// first read, once, and a recipe that renders another length is cut or padded to the one given.
TEST_F(SynthTest, AClipOfAKnownLengthIsRenderedWhenFirstRead) {
  int made = 0;
  Synth::Register("test_lazy", 100, [&made] {
    ++made;
    return std::vector<float>(100, 0.5f);
  });
  Synth::Register("test_short", 50, [] { return std::vector<float>(20, 0.5f); });
  AudioClipPtr clip = Synth::Get("test_lazy");
  ASSERT_TRUE(clip);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(clip->sampleCount(), 100u);
  EXPECT_FLOAT_EQ(clip->length(), 100.0f / AudioClip::kFrequency);
  EXPECT_EQ(clip->samples(), std::vector<float>(100, 0.5f));
  EXPECT_FLOAT_EQ(clip->Peak(), 0.5f);
  clip->samples();
  EXPECT_EQ(made, 1);
  const std::vector<float>& padded = Synth::Get("test_short")->samples();
  ASSERT_EQ(padded.size(), 50u);
  EXPECT_EQ(padded[19], 0.5f);
  EXPECT_EQ(padded[20], 0.0f);
}

// Prepare renders every clip on a worker; a clip read meanwhile is still rendered only once.
TEST_F(SynthTest, PrepareRendersEveryClipOnceOffTheCallingThread) {
  std::atomic<int> made{0};
  for (int i = 0; i < 4; ++i)
    Synth::Register("test_worker" + std::to_string(i), 20000, [&made, i] {
      ++made;
      std::vector<float> s(20000);
      for (size_t k = 0; k < s.size(); ++k)
        s[k] = std::sin(0.01f * static_cast<float>(k * (i + 1)));
      return s;
    });
  Synth::Prepare();
  const std::vector<float> first = Synth::Get("test_worker0")->samples();
  Synth::Finish();
  EXPECT_EQ(made.load(), 4);
  EXPECT_EQ(first, *Synth::Render("test_worker0"));
  for (int i = 0; i < 4; ++i) Synth::Get("test_worker" + std::to_string(i))->samples();
  EXPECT_EQ(made.load(), 4 + 1);  // the Render above
}

}  // namespace
}  // namespace eng
