// A fixture for scenario tests of the paper toss: the shell's clean start, the toss scene
// loaded, and helpers to hold and release the pointer, read the toss's trace and its objects.
#pragma once

#include "tests/scenes/ShellScenario.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "games/papertoss/PaperController.h"
#include "games/papertoss/PaperScroe.h"
#include "sdk/analytics/Analytics.h"

#include <string>
#include <vector>

namespace papertoss_test {

using Json = nlohmann::ordered_json;

inline constexpr int kPaperTossScene = scenes::kPaperToss;

// A throw that lands, found by playing the scene: aimed at the back wall above the bin and
// held for 1.35 s (a charge of about 8). Held for 0.6 s it falls short on the rug.
inline constexpr eng::Vector2 kAboveTheBin{640, 200};
inline constexpr int kLandingHold = 81;
inline constexpr int kShortHold = 36;

class PaperTossScenario : public shelltest::ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    eng::Settings::Set({{"analytics", {{"initSeconds", 0.1}, {"fetchSeconds", 100.0}}}});
    sdk::Analytics::Reset();
  }
  void TearDown() override {
    ShellScenario::TearDown();
    sdk::Analytics::Reset();
    eng::Settings::Set(nlohmann::json::object());
    GameManagers::Pause = false;
  }

  // Loads the toss (with a stored level when given) and runs its first frame. The how-to-play
  // popup counts as closed before (the shell's clean start) unless `withTutorial`.
  PaperController& Start(int storedLevel = 0, bool withTutorial = false) {
    if (storedLevel > 0) eng::PlayerPrefs::SetInt("ThrowPaperLevel", storedLevel);
    if (withTutorial) eng::PlayerPrefs::DeleteKey("TutPaperToss");
    eng::GameObject::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    EXPECT_TRUE(eng::SceneManager::LoadImmediately(kPaperTossScene));
    Frames(1);
    PaperController* game = PaperController::Instance();
    return *game;
  }

  // Presses at a point, holds for `frames` frames, releases and runs one frame.
  static void Hold(eng::Vector2 at, int frames) {
    eng::Input::QueuePointerMove(at);
    eng::Input::QueuePointerDown(at);
    Frames(frames);
    eng::Input::QueuePointerUp();
    Frames(1);
  }
  static void Press(eng::Vector2 at) {
    eng::Input::QueuePointerMove(at);
    eng::Input::QueuePointerDown(at);
    Frames(1);
  }
  static void Release() {
    eng::Input::QueuePointerUp();
    Frames(1);
  }
  // A throw that lands, and one that falls short.
  static void ThrowIn() { Hold(kAboveTheBin, kLandingHold); }
  static void ThrowShort() { Hold(kAboveTheBin, kShortHold); }

  // The toss's trace records of one event ("throw", "landed", "rim", "result", ...).
  static std::vector<Json> Toss(const std::string& event) {
    std::vector<Json> out;
    for (auto& r : eng::Trace::OfKind("papertoss"))
      if (r["event"] == event) out.push_back(r);
    return out;
  }
  // Runs frames until every thrown ball has settled (at most `seconds`).
  static bool UntilSettled(PaperController& game, double seconds = 6) {
    return play::SecondsUntil([&] { return game.BallsInFlight() == 0; }, seconds) >= 0;
  }
  // Shown popups by name, in the order they were shown.
  static std::vector<std::string> PopupsShown() {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("panel"))
      if (r["state"] == "shown") out.push_back(r["object"].get<std::string>());
    return out;
  }
  // The analytics level statuses sent ("Started", "Completed", "Failed"), in order.
  static std::vector<std::string> LevelStatuses() {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("analytics"))
      if (r["type"] == "custom" && r.contains("params")) {
        EXPECT_EQ(r["params"]["Number"], "PaperToss");
        out.push_back(r["params"]["Status"]);
      }
    return out;
  }
  static int StoredLevel() { return eng::PlayerPrefs::GetInt("ThrowPaperLevel", -1); }
};

}  // namespace papertoss_test
