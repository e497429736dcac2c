// A fixture for scenario tests of the shell's scenes: a fresh run (play::FreshRun) with the UI
// installed and the game's build list registered, and helpers to run frames and tap controls.
#pragma once

#include "tests/support/Play.h"

#include "ads/MobAdsNetwork.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/Modules.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "menus/ParentalGate.h"
#include "scenes/GameScenes.h"
#include "shell/GameManagers.h"
#include "shell/LoadingController.h"
#include "shell/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace shelltest {

class ShellScenario : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    eng::UI::Install();
    eng::InstallEngineModules();  // world picking: the main menu's sprite buttons
    scenes::RegisterGameScenes();
    play::TutorialsSeen();
    eng::Trace::StartCapture();
  }

  // The kept-alive ad manager the start-up scene would have made, after its hand-over to the
  // main menu.
  MobAdsNetwork* AddAdManager() {
    auto* ads = eng::GameObject::Create("MobAdsNetwork")->AddComponent<MobAdsNetwork>();
    ads->PackageName = eng::Application::identifier();
    ads->sceneLoadFirstTimeOnly = true;
    return ads;
  }

  void Load(int index) { ASSERT_TRUE(eng::SceneManager::LoadImmediately(index)); }
  static void Frames(int n) { play::Frames(n); }
  static void Seconds(double s) { play::Seconds(s); }

  // The active button bound to op (and arg, when given).
  static eng::Button* ButtonFor(const std::string& op, std::optional<int> arg = std::nullopt) {
    return play::ControlFor<eng::Button>(op, arg);
  }
  // A real tap on the centre of the control (UI button or sprite button) bound to op: press,
  // one frame, release, one frame.
  static void Tap(const std::string& op, std::optional<int> arg = std::nullopt) {
    play::Tap<eng::Control>(op, arg);
  }

  // The privacy policy accepted on an earlier launch: the main menu's buttons answer at once.
  static void PolicyAccepted() { eng::PlayerPrefs::SetInt("PolicyOff", 100); }

  static void PressBack() {
    eng::Input::QueueKeyDown(eng::KeyCode::Escape);
    Frames(1);
    eng::Input::QueueKeyUp(eng::KeyCode::Escape);
    Frames(1);
  }

  // A grown-up answers the open parental gate: the three digits it asks for.
  static void PassGate() {
    ParentalGate* gate = ParentalGate::instance.get();
    ASSERT_TRUE(gate && gate->isOpen()) << "no parental gate is asking";
    const auto answer = gate->Answer();
    for (int digit : answer) Tap("Digit", digit);
  }

  // Build indices of the completed scene loads since capture began, in order.
  static std::vector<int> Loads() {
    std::vector<int> out;
    for (auto& r : eng::Trace::OfKind("scene")) out.push_back(r["index"].get<int>());
    return out;
  }
  static int Count(const std::vector<int>& v, int x) {
    return static_cast<int>(std::count(v.begin(), v.end(), x));
  }
  static int LogCount(const std::string& text) {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("log"))
      if (r["text"] == text) ++n;
    return n;
  }
  static bool Shown(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    return o && o->activeInHierarchy();
  }
};

}  // namespace shelltest
