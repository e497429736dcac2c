// Shared set-up for the toolkit tests: an empty world, a stopped tween layer, a fresh clock at
// time scale 1, a seeded random source and a captured trace; frames of 1/60 s.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/tween/NamedTween.h"
#include "engine/tween/Tween.h"
#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace toolkit_test {

using play::kFrame;

class ToolkitFixture : public play::FreshRun {
 protected:
  void SetUp() override { play::FreshEngine(); }
  void TearDown() override { play::FreshRun::TearDown(); }

  static void Frames(int n) { play::Frames(n); }
  static double SecondsUntil(const std::function<bool()>& done, double maxSeconds) {
    return play::SecondsUntil(done, maxSeconds);
  }
  static std::vector<std::string> Lines(const std::string& level) { return play::LogLines(level); }
};

}  // namespace toolkit_test
