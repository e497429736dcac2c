// A fixture for the advertising scenario tests: the shell's fixture with fresh ads stand-ins,
// a fresh analytics service, the given settings and helpers to read the ads trace.
#pragma once

#include "tests/scenes/ShellScenario.h"

#include "engine/core/Settings.h"
#include "sdk/ads/AdsSandbox.h"
#include "sdk/analytics/Analytics.h"

#include <string>
#include <vector>

namespace adstest {

class AdsScenario : public shelltest::ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    eng::Settings::Set(nlohmann::json::object());
    sdk::Analytics::Reset();
    eng::Time::Reset(0);
  }
  void TearDown() override {
    ShellScenario::TearDown();
    eng::Settings::Set(nlohmann::json::object());
    sdk::AdsSandbox::Reset();
    sdk::Analytics::Reset();
  }

  static void Set(const std::string& key, nlohmann::json value) {
    eng::Settings::SetAt(key, std::move(value));
  }

  // The stand-ins' trace lines of one network and event (any format when format is empty).
  static std::vector<nlohmann::ordered_json> Sdk(const std::string& network,
                                                 const std::string& event,
                                                 const std::string& format = "") {
    std::vector<nlohmann::ordered_json> out;
    for (auto& r : eng::Trace::OfKind("ads-sdk"))
      if (r["network"] == network && r["event"] == event &&
          (format.empty() || r["format"] == format))
        out.push_back(r);
    return out;
  }
  static std::vector<std::string> Formats(const std::vector<nlohmann::ordered_json>& records) {
    std::vector<std::string> out;
    for (auto& r : records) out.push_back(r["format"]);
    return out;
  }
  // The manager's calls of one name.
  static std::vector<nlohmann::ordered_json> Calls(const std::string& name) {
    std::vector<nlohmann::ordered_json> out;
    for (auto& r : eng::Trace::OfKind("ad"))
      if (r["call"] == name) out.push_back(r);
    return out;
  }
  static double T(const nlohmann::ordered_json& r) { return r["t"].get<double>(); }
  // Real time of the first completed load of a scene, or -1.
  static double LoadedAt(const std::string& name) {
    for (auto& r : eng::Trace::OfKind("scene"))
      if (r["name"] == name) return T(r);
    return -1;
  }
  // The app goes to the background for `seconds` and comes back, as `T background` does.
  static void Background(double seconds) {
    eng::World::Get().SendApplicationPause(true);
    eng::Time::Jump(seconds);
    eng::World::Get().SendApplicationPause(false);
    Frames(1);
  }
  // Taps a stand-in's button by its object name, as `T tap "Name"` does.
  static void TapNamed(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    ASSERT_NE(o, nullptr) << "no " << name;
    auto* b = o->GetComponent<eng::Button>();
    ASSERT_NE(b, nullptr);
    auto at = b->ScreenCenter();
    ASSERT_TRUE(at.has_value());
    play::TapAt(*at);
  }
};

}  // namespace adstest
