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

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace toolkit_test {

inline constexpr double kFrame = 1.0 / 60;

class ToolkitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World::Get().Clear();
    eng::Tween::KillAll();
    eng::NamedTween::StopAll();
    eng::Time::Reset(0);
    eng::Time::setTimeScale(1);
    eng::Input::Reset();
    eng::Random::Seed(20260101);
    eng::Debug::SetQuiet(true);
    eng::Trace::StartCapture();
  }
  void TearDown() override {
    eng::Tween::KillAll();
    eng::NamedTween::StopAll();
    eng::World::Get().Clear();
    eng::Time::setTimeScale(1);
    eng::Trace::StopCapture();
    eng::Debug::SetQuiet(false);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Get().Frame(kFrame);
  }
  // Runs frames until `done` holds (checked after each frame) and returns how many seconds of
  // frames that took; -1 when it did not happen within maxSeconds.
  static double SecondsUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int i = 1; i <= static_cast<int>(maxSeconds / kFrame + 0.5); ++i) {
      eng::World::Get().Frame(kFrame);
      if (done()) return i * kFrame;
    }
    return -1;
  }
  // Texts of the captured console lines of one level ("info", "warning", "error").
  static std::vector<std::string> Lines(const std::string& level) {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("log"))
      if (r["level"] == level) out.push_back(r["text"].get<std::string>());
    return out;
  }
};

}  // namespace toolkit_test
