// Driving the engine from a test as a player would: a fresh run for every test (the base
// fixture FreshRun), frames at 60 per second, taps on controls, and the console lines the run
// wrote. The test fixtures share these.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Controls.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "tests/support/DataHome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace play {

inline constexpr double kFrame = 1.0 / 60;

inline constexpr uint64_t kSeed = 20260101;

// A clean start: every piece of run state back to where a new process starts
// (eng::RunState::ResetAll: an empty world, no tweens, a fresh clock at time scale 1, no pending
// input, no scenes, empty preferences, empty caches, the random source's first seed, the game's
// class-wide fields at their first values), an empty private data directory, headless, a quiet
// console and a captured trace.
inline void FreshStart() {
  eng::RunState::ResetAll();
  testdata::Clear();
  eng::Application::SetHeadless(true);
  eng::Debug::SetQuiet(true);
  eng::Trace::StartCapture();
}

// A clean start with the random source seeded.
inline void FreshEngine(uint64_t seed = kSeed) {
  FreshStart();
  eng::Random::Seed(seed);
}

// Leaves nothing behind for the next test.
inline void CleanUp() {
  eng::RunState::ResetAll();
  eng::Application::SetHeadless(true);
  eng::Debug::SetQuiet(false);
}

// Stores every registered scene's how-to-play key ("Tut" + the scene's name) as closed before,
// so a test of a game's own play starts without the popup. Call it after registering the scenes.
inline void TutorialsSeen() {
  const std::string prefix = "scenes/", suffix = ".scene";
  for (int i = 0; i < eng::SceneManager::sceneCountInBuildSettings(); ++i) {
    std::string path = eng::SceneManager::GetScenePathByBuildIndex(i);
    if (path.size() <= prefix.size() + suffix.size()) continue;
    eng::PlayerPrefs::SetInt(
        "Tut" + path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()), 0);
  }
}

// The base of every test fixture: each test starts from a fresh run and leaves one behind, so
// tests pass in any order and any number of times in one process.
class FreshRun : public ::testing::Test {
 protected:
  void SetUp() override { FreshStart(); }
  void TearDown() override { CleanUp(); }
};

inline void Frames(int n) {
  for (int i = 0; i < n; ++i) eng::World::Get().Frame(kFrame);
}
inline void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

// Runs frames until `done` holds (checked after each frame); the seconds that took, or -1 when
// it did not happen within maxSeconds.
inline double SecondsUntil(const std::function<bool()>& done, double maxSeconds) {
  for (int i = 1; i <= static_cast<int>(maxSeconds / kFrame + 0.5); ++i) {
    eng::World::Get().Frame(kFrame);
    if (done()) return i * kFrame;
  }
  return -1;
}

// Texts of the captured console lines of one level ("info", "warning", "error").
inline std::vector<std::string> LogLines(const std::string& level) {
  std::vector<std::string> out;
  for (auto& r : eng::Trace::OfKind("log"))
    if (r["level"] == level) out.push_back(r["text"].get<std::string>());
  return out;
}

// The first active control of type T bound to op (and arg, when given).
template <class T = eng::Control>
T* ControlFor(const std::string& op, std::optional<int> arg = std::nullopt) {
  for (T* c : eng::World::Get().FindObjectsOfType<T>())
    if (c->BoundTo(op, arg)) return c;
  return nullptr;
}

// A real tap at a screen point: press, one frame, release, one frame.
inline void TapAt(eng::Vector2 at) {
  eng::Input::QueuePointerMove(at);
  eng::Input::QueuePointerDown(at);
  Frames(1);
  eng::Input::QueuePointerUp();
  Frames(1);
}

// A real tap at the centre of the control bound to op. UI buttons fire on the release, sprite
// buttons on the press.
template <class T = eng::Control>
void Tap(const std::string& op, std::optional<int> arg = std::nullopt) {
  T* c = ControlFor<T>(op, arg);
  ASSERT_NE(c, nullptr) << "no active control bound to " << op;
  auto at = c->ScreenCenter();
  ASSERT_TRUE(at.has_value()) << op << " is not on screen";
  TapAt(*at);
}

// ---- parameterised cases, named after their labels ----------------------------------------

// A case's label: its `label`, `name` or `op` field.
template <class T>
concept Labelled = requires(const T& p) {
  std::string(p.label);
}
|| requires(const T& p) { std::string(p.name); }
|| requires(const T& p) { std::string(p.op); };

template <Labelled T>
std::string Label(const T& p) {
  if constexpr (requires { std::string(p.label); })
    return std::string(p.label);
  else if constexpr (requires { std::string(p.name); })
    return std::string(p.name);
  else
    return std::string(p.op);
}

// A test name from any text: letters and digits kept, everything else dropped.
inline std::string NameFrom(const std::string& text) {
  std::string out;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out.empty() ? "Case" : out;
}

// The name generator of INSTANTIATE_TEST_SUITE_P: each case after its label, so a failure names
// its case and `ctest -R` finds it at every build.
struct ByLabel {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return NameFrom(Label(info.param));
  }
};

// Prints a labelled case as its label (instead of its bytes) in test listings and failures.
// Brought into a test's namespace with `using play::PrintTo;`, where argument lookup finds it.
template <Labelled T>
void PrintTo(const T& p, std::ostream* os) {
  *os << Label(p);
}

}  // namespace play
