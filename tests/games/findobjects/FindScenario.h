// A fixture for scenario tests of the find-the-objects scene (build index 7): the shell's
// scenario fixture plus the analytics sender, and helpers to look at a picture's object, tap it
// as a finger would, drag the picture and read the game's trace.
#pragma once

#include "tests/scenes/ShellScenario.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/findobjects/AssinTag.h"
#include "games/findobjects/CameraScroller.h"
#include "games/findobjects/FindObject.h"
#include "sdk/analytics/Analytics.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace findtest {

using Json = nlohmann::ordered_json;

class FindScenario : public shelltest::ShellScenario {
 protected:
  static constexpr int kScene = scenes::kFindObjects;

  void SetUp() override {
    ShellScenario::SetUp();
    // Its own data directory, so nothing a test writes (analytics files) reaches another.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::ranges::replace(name, '/', '_');
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("findobjects-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::Application::SetDataPath(dir_.string());
    eng::Settings::Set({{"analytics", {{"initSeconds", 0.1}, {"fetchSeconds", 100.0}}}});
    sdk::Analytics::Reset();
  }
  void TearDown() override {
    ShellScenario::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;

  // The scene with the start-up scene's kept-alive analytics sender; `level` is stored first
  // when given.
  FindObject& Start(std::optional<int> level = std::nullopt) {
    if (level) eng::PlayerPrefs::SetInt("ObjectFindLevel", *level);
    GameManagers::Pause = false;  // as a scene change leaves it
    eng::GameObject::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    Load(kScene);
    Frames(2);
    return *FindObject::Instance();
  }

  static eng::Camera* Cam() { return eng::Camera::main(); }
  static eng::GameObject* Obj(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // Where the object's centre is on the screen now.
  static eng::Vector2 OnScreen(eng::GameObject* o) {
    const eng::Vector3 s = Cam()->WorldToScreenPoint(o->transform()->position());
    return {s.x, s.y};
  }
  // Puts the camera where the object is in view (as far as the picture allows), as a drag
  // would, without the drag.
  static void LookAt(eng::GameObject* o) {
    CameraScroller* s = CameraScroller::Instance();
    eng::Vector3 p = s->transform()->position();
    p.x = o->transform()->position().x;
    s->transform()->setPosition(s->Clamped(p));
  }
  // A quick tap (one frame long) on the object, brought into view first.
  static void TapObject(const std::string& name) {
    eng::GameObject* o = Obj(name);
    if (!o) return;
    LookAt(o);
    play::TapAt(OnScreen(o));
  }
  // A finger put down at `from`, moved by dx pixels in `frames` equal steps, then lifted.
  static void Drag(eng::Vector2 from, float dx, int frames) {
    eng::Input::QueuePointerMove(from);
    eng::Input::QueuePointerDown(from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      eng::Input::QueuePointerMove({from.x + dx * i / frames, from.y});
      Frames(1);
    }
    eng::Input::QueuePointerUp();
    Frames(1);
  }

  // The game's trace records of one event.
  static std::vector<Json> Events(const std::string& event) {
    std::vector<Json> out;
    for (auto& r : eng::Trace::OfKind("findobjects"))
      if (r["event"] == event) out.push_back(r);
    return out;
  }
  static std::vector<std::string> Lines() { return play::LogLines("info"); }
  static int FullHearts() {
    int n = 0;
    for (auto& slot : FindObject::Instance()->hearts)
      n += slot->transform()->GetChild(0)->gameObject()->activeSelf();
    return n;
  }
  // The analytics statuses of the level events sent, in order ("Started", "Completed", ...).
  static std::vector<std::string> LevelStatuses() {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("analytics"))
      if (r["type"] == "custom" && r.contains("params")) {
        EXPECT_EQ(r["params"]["Number"], "FindObjects");
        out.push_back(r["params"]["Status"]);
      }
    return out;
  }
  // Every findable object of the level being played, by name.
  static std::vector<std::string> Findables() {
    std::vector<std::string> out;
    for (auto* tag : eng::World::Get().FindObjectsOfType<AssinTag>())
      out.push_back(tag->gameObject()->name);
    return out;
  }
};

}  // namespace findtest
