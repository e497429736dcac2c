// Scenario tests of the grown-ups' gate in front of the ways out of the game.
#include "tests/scenes/ShellScenario.h"

#include "engine/core/Settings.h"
#include "menus/ParentalGate.h"

#include <random>

namespace shelltest {
namespace {

constexpr const char* kLink = "https://duoplay.example/privacy";

class Gate : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    Load(3);  // any screen with a hub has a gate
    Frames(2);
  }
  void TearDown() override {
    eng::Settings::Set(nlohmann::json::object());
    ShellScenario::TearDown();
  }
  static size_t Urls() { return eng::Trace::OfKind("url").size(); }
  static int States(const std::string& state) {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("gate")) n += r["state"] == state;
    return n;
  }
};

TEST_F(Gate, RandomTapsNeverPassItAndTheGrownUpsAnswerDoes) {
  ParentalGate::OpenURL(kLink);
  Seconds(0.5);
  ASSERT_TRUE(Shown("ParentalGate_PopUp"));
  // A child hammering the screen: mostly the keypad, sometimes anywhere, sometimes the close
  // button (after which the child asks again).
  std::mt19937 child(7);
  std::uniform_int_distribution<int> digit(1, 9), x(0, 1279), y(0, 719), what(0, 9);
  for (int i = 0; i < 600; ++i) {
    if (!ParentalGate::instance->isOpen()) ParentalGate::OpenURL(kLink);
    const int w = what(child);
    if (w < 7)
      Tap("Digit", digit(child));
    else
      play::TapAt({static_cast<float>(x(child)), static_cast<float>(y(child))});
  }
  EXPECT_EQ(States("passed"), 0);
  EXPECT_EQ(Urls(), 0u) << "no way out before a grown-up answered";
  EXPECT_GT(States("wrong"), 100);

  if (!ParentalGate::instance->isOpen()) ParentalGate::OpenURL(kLink);
  PassGate();
  EXPECT_FALSE(Shown("ParentalGate_PopUp"));
  ASSERT_EQ(Urls(), 1u);
  EXPECT_EQ(eng::Trace::OfKind("url")[0]["url"], kLink);
  EXPECT_EQ(States("passed"), 1);
}

TEST_F(Gate, AWrongDigitStartsOverWithNewWords) {
  ParentalGate::OpenURL(kLink);
  Seconds(0.5);
  const auto first = ParentalGate::instance->Answer();
  Tap("Digit", first[0]);
  Tap("Digit", first[1] == 9 ? 1 : first[1] + 1);  // wrong
  EXPECT_EQ(States("wrong"), 1);
  EXPECT_TRUE(Shown("ParentalGate_PopUp"));
  EXPECT_FALSE(Shown("Dot")) << "the typed digits are cleared";
  const auto second = ParentalGate::instance->Answer();
  // The rest of the old answer does not finish the new question (unless it happens to be it).
  if (second[0] != first[1] || second[1] != first[2]) {
    Tap("Digit", first[1]);
    Tap("Digit", first[2]);
    EXPECT_EQ(Urls(), 0u);
  }
}

TEST_F(Gate, ClosingRunsNothing) {
  bool ran = false;
  ParentalGate::Ask([&] { ran = true; });
  Seconds(0.5);  // the panel has popped in
  Tap("Close");
  EXPECT_FALSE(Shown("ParentalGate_PopUp"));
  EXPECT_EQ(States("closed"), 1);
  ParentalGate::instance->Digit(ParentalGate::instance->Answer()[0]);  // a closed gate ignores keys
  Seconds(1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(Urls(), 0u);
}

// The back key closes the gate as its close button does; it never opens the exit popup under
// the gate, where nothing could reach it. The next back key opens the exit popup as usual.
TEST_F(Gate, TheBackKeyClosesItAndOpensNothingUnderIt) {
  bool ran = false;
  ParentalGate::Ask([&] { ran = true; });
  Seconds(0.5);
  PressBack();
  EXPECT_FALSE(Shown("ParentalGate_PopUp"));
  EXPECT_FALSE(Shown("Exit_PopUp"));
  EXPECT_EQ(States("closed"), 1);
  EXPECT_FALSE(ran);
  Seconds(0.5);
  PressBack();
  EXPECT_TRUE(Shown("Exit_PopUp"));
}

TEST_F(Gate, SwitchedOffItRunsAtOnce) {
  eng::Settings::Set({{"parentalGate", false}});
  ParentalGate::OpenURL(kLink);
  EXPECT_EQ(Urls(), 1u);
  Frames(1);
  EXPECT_FALSE(Shown("ParentalGate_PopUp"));
  EXPECT_EQ(States("shown"), 0);
}

TEST_F(Gate, AScreenWithoutAGateKeepsTheWayOutShut) {
  eng::World::Get().Clear();
  bool ran = false;
  ParentalGate::Ask([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(play::LogLines("warning").size(), 1u);
}

}  // namespace
}  // namespace shelltest
