// A fixture for scenario tests of the card match (build index 6): the shell's clean start with
// the start-up scene's analytics sender, a fixed seed, and helpers that find the dealt cards in
// the trace, tap them where they lie on screen and read what the game did.
#pragma once

#include "tests/scenes/ShellScenario.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "games/cards/Card.h"
#include "games/cards/FlipCardController.h"
#include "sdk/analytics/Analytics.h"
#include "toolkit/UI_Scale.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cardtest {

using Json = nlohmann::ordered_json;

inline constexpr int kCardScene = scenes::kCardMatch;

class CardScenario : public shelltest::ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    eng::Settings::Set({{"analytics", {{"initSeconds", 0.1}, {"fetchSeconds", 100.0}}}});
    sdk::Analytics::Reset();
    eng::Random::Seed(20261224);
  }
  void TearDown() override {
    ShellScenario::TearDown();
    sdk::Analytics::Reset();
    eng::Settings::Set(nlohmann::json::object());
    GameManagers::Pause = false;
  }

  // The card scene with the stored "FlipLevel" (none: a first start), one frame in.
  FlipCardController& Start(std::optional<int> storedLevel = std::nullopt) {
    if (storedLevel) eng::PlayerPrefs::SetInt(FlipCardController::kLevelKey, *storedLevel);
    eng::GameObject::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    Load(kCardScene);
    Frames(1);
    auto all = eng::World::Get().FindObjectsOfType<FlipCardController>();
    EXPECT_EQ(all.size(), 1u);
    return *all.front();
  }
  // Runs until the deal has ended and taps are taken.
  static void WaitForDeal() {
    ASSERT_GT(play::SecondsUntil([] { return !Events("dealt").empty(); }, 4), 0)
        << "the deal never ended";
  }

  // The game's trace records of one event ("deal", "flip", "match", ...).
  static std::vector<Json> Events(const std::string& event) {
    std::vector<Json> out;
    for (auto& r : eng::Trace::OfKind("cards"))
      if (r["event"] == event) out.push_back(r);
    return out;
  }
  // The dealt cards' tags, by card name.
  static std::map<std::string, std::string> Tags() {
    std::map<std::string, std::string> out;
    for (auto& r : Events("deal")) out[r["card"]] = r["tag"];
    return out;
  }
  // The dealt cards of each tag, in deal order.
  static std::map<std::string, std::vector<std::string>> ByTag() {
    std::map<std::string, std::vector<std::string>> out;
    for (auto& r : Events("deal")) out[r["tag"]].push_back(r["card"]);
    return out;
  }
  // Two dealt cards of different tags.
  static std::pair<std::string, std::string> Different() {
    auto tags = ByTag();
    auto a = tags.begin(), b = std::next(a);
    return {a->second.front(), b->second.front()};
  }

  static Card* CardNamed(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<Card>() : nullptr;
  }
  static eng::Vector2 ScreenOf(eng::Vector3 world) {
    eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  static eng::Vector2 ScreenOf(const std::string& card) {
    return ScreenOf(CardNamed(card)->transform()->position());
  }
  static void TapCard(const std::string& card) { play::TapAt(ScreenOf(card)); }
  // Taps a card and waits until its turn has ended.
  static void Turn(const std::string& card) {
    TapCard(card);
    Seconds(0.35);
  }

  static void PressS() {
    eng::Input::QueueKeyDown(eng::KeyCode::S);
    Frames(1);
    eng::Input::QueueKeyUp(eng::KeyCode::S);
    Frames(1);
  }
  static bool Up(const std::string& card) { return CardNamed(card)->isCardFlip; }
  // The idle pulse and the collider are on.
  static bool Tappable(const std::string& card) {
    Card* c = CardNamed(card);
    return c->GetComponent<eng::Collider>()->enabled() && c->GetComponent<UI_Scale>()->enabled();
  }
  // Pairs every card of the level, two of a tag at a time; with four of a tag the first goes
  // with the third, so cards dealt apart match too.
  static void PlayWholeLevel() {
    for (auto& [tag, names] : ByTag()) {
      std::vector<std::string> order = names;
      if (order.size() == 4) std::swap(order[1], order[2]);
      for (size_t i = 0; i + 1 < order.size(); i += 2) {
        Turn(order[i]);
        Turn(order[i + 1]);
      }
    }
  }

  static int Count(const char* kind, const char* field, const std::string& value) {
    int n = 0;
    for (auto& r : eng::Trace::OfKind(kind))
      if (r.contains(field) && r[field] == value) ++n;
    return n;
  }
  static int Haptics(const std::string& preset) { return Count("haptic", "preset", preset); }
  static int Played(const std::string& clip) { return Count("sound", "clip", clip); }
  static double LastT(const std::string& event) {
    auto e = Events(event);
    return e.empty() ? -1 : e.back()["t"].get<double>();
  }
};

}  // namespace cardtest
