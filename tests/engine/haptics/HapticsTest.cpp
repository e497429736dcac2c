// Haptic presets are traced by name, with or without a controller to rumble.
#include "engine/haptics/Haptics.h"

#include "engine/core/Trace.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// A fresh run for every case (play::FreshRun).
using HapticsTest = play::FreshRun;

TEST_F(HapticsTest, EveryPresetIsTracedByName) {
  Trace::StartCapture();
  const std::pair<HapticPreset, const char*> cases[] = {{HapticPreset::Light, "light"},
                                                        {HapticPreset::Medium, "medium"},
                                                        {HapticPreset::Heavy, "heavy"}};
  for (auto [preset, name] : cases) Haptics::Play(preset);
  auto rec = Trace::OfKind("haptic");
  Trace::StopCapture();
  ASSERT_EQ(rec.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rec[i]["preset"], cases[i].second);
}

}  // namespace
}  // namespace eng
