// A fixture for scenario tests of the hand game's scenes: a fresh headless world with the game's
// build list and the engine's modules (UI and world picking), an empty data directory, a fixed
// random seed, a captured trace, and helpers to run frames, tap controls and read the trace.
#pragma once

#include "tests/support/Play.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/Modules.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/NamedTween.h"
#include "scenes/GameScenes.h"
#include "sdk/rating/RatingPrompt.h"
#include "shell/GameManagers.h"
#include "shell/LoadingController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace handtest {

using Json = nlohmann::ordered_json;

class HandScenario : public play::FreshRun {
 protected:
  static constexpr uint64_t kSeed = 20260101;

  void SetUp() override {
    play::FreshRun::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("handgame-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::Application::SetDataPath(dir_.string());
    eng::InstallEngineModules();
    eng::Random::Seed(kSeed);
    scenes::RegisterGameScenes();
    play::TutorialsSeen();
    eng::Trace::StartCapture();
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Load(int index) { ASSERT_TRUE(eng::SceneManager::LoadImmediately(index)); }
  static void Frames(int n) { play::Frames(n); }
  static void Seconds(double s) { play::Seconds(s); }
  static double Now() { return eng::Time::realtimeExact(); }

  // The active control bound to op (and arg, when given).
  static eng::Control* ControlFor(const std::string& op, std::optional<int> arg = std::nullopt) {
    return play::ControlFor(op, arg);
  }
  static void Tap(const std::string& op, std::optional<int> arg = std::nullopt) {
    play::Tap(op, arg);
  }
  static void TapAt(eng::Vector2 at) { play::TapAt(at); }
  // Runs the control's bound operations as its tap would, at once (no frame passes).
  static void Press(const std::string& op, std::optional<int> arg = std::nullopt) {
    eng::Control* c = ControlFor(op, arg);
    ASSERT_NE(c, nullptr) << "no active control bound to " << op;
    for (const eng::OpBinding& b : c->bindings())
      if (b.op == op) b.Invoke();
  }

  // Build indices of the completed scene loads since capture began, in order.
  static std::vector<int> Loads() {
    std::vector<int> out;
    for (auto& r : eng::Trace::OfKind("scene")) out.push_back(r["index"].get<int>());
    return out;
  }
  // Trace records of a kind whose field key equals value.
  static std::vector<Json> Records(const char* kind, const char* key, const Json& value) {
    std::vector<Json> out;
    for (auto& r : eng::Trace::OfKind(kind))
      if (r.contains(key) && r[key] == value) out.push_back(r);
    return out;
  }
  // The log lines whose text is one of `texts`, in order.
  static std::vector<std::string> Logs(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("log")) {
      std::string t = r["text"].get<std::string>();
      for (const auto& want : texts)
        if (t == want) out.push_back(t);
    }
    return out;
  }
  // Pictures given to a plain sprite, in order.
  static std::vector<std::string> Pictures(const std::string& object) {
    std::vector<std::string> out;
    for (auto& r : Records("sprite", "object", object))
      if (r.contains("picture")) out.push_back(r["picture"].get<std::string>());
    return out;
  }
  static std::vector<std::string> PlayedBy(const char* kind, const char* field) {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind(kind)) out.push_back(r[field].get<std::string>());
    return out;
  }
  static eng::GameObject* Obj(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  static float Alpha(const std::string& name) {
    eng::GameObject* o = Obj(name);
    auto* s = o ? o->GetComponent<eng::SpriteRenderer>() : nullptr;
    return s ? s->color().a : -1;
  }
  static bool Shown(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    return o && o->activeInHierarchy();
  }

  std::filesystem::path dir_;
};

}  // namespace handtest
