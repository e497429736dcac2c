// The synthesiser's book of recipes: clips made by name on first use and kept, the engine
// holding none of the game's sounds.
#include "engine/audio/Synth.h"

#include "engine/core/RunState.h"
#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace eng
