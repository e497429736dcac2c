// Shared set-up for the fighter and deformer tests: an empty world, a fresh clock at time
// scale 1, a seeded random source, a captured trace and batched vertex writes; frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "duel/VertexBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/NamedTween.h"
#include "engine/tween/Tween.h"
#include "tests/support/Play.h"

namespace fighter_test {

using play::kFrame;

class FighterFixture : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshEngine();
    eng::Physics::Install();
    VertexBatch::writeThrough = false;
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    VertexBatch::writeThrough = false;
  }

  static void Frames(int n) { play::Frames(n); }
  static double SecondsUntil(const std::function<bool()>& done, double maxSeconds) {
    return play::SecondsUntil(done, maxSeconds);
  }
  static std::vector<std::string> Lines(const std::string& level) { return play::LogLines(level); }
  static int Count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l == text;
    return n;
  }
};

}  // namespace fighter_test
