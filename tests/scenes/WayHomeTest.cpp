// Faults the monkey found: a screen a child could not leave without choosing, and a tap on a
// scene's first frame that reached a control before its Start ran.
#include "tests/scenes/ShellScenario.h"

#include "engine/core/Controls.h"

namespace shelltest {
namespace {

class WayHome : public ShellScenario {};

// The centre of the active control bound to op whose popup (an ancestor) has that name.
std::optional<eng::Vector2> ControlInside(const std::string& popup, const std::string& op) {
  for (eng::Button* b : eng::World::Get().FindObjectsOfType<eng::Button>()) {
    if (!b->BoundTo(op, std::nullopt) || !b->interactable()) continue;
    for (eng::Transform* t = b->transform(); t; t = t->parent())
      if (t->gameObject()->name == popup) return b->ScreenCenter();
  }
  return std::nullopt;
}

TEST_F(WayHome, DuelModeChoiceHasItsOwnHomeButton) {
  Load(scenes::kSlapDuel);
  Seconds(1.5);
  ASSERT_TRUE(ButtonFor("ModeSet", 1)) << "the mode choice shows";
  auto home = ControlInside("mode_Popup", "Home_Btn");
  ASSERT_TRUE(home) << "the mode choice carries a home button";
  play::TapAt(*home);
  double took = play::SecondsUntil(
      [] { return eng::SceneManager::activeSceneIndex() == scenes::kMainMenu; }, 30);
  EXPECT_GE(took, 0) << "home from the duel's mode choice reaches the main menu";
}

TEST_F(WayHome, AdsDeveloperSceneHasItsHomeButton) {
  Load(scenes::kAdsDeveloper);
  Seconds(0.5);
  Tap("Home_Btn");
  double took = play::SecondsUntil(
      [] { return eng::SceneManager::activeSceneIndex() == scenes::kMainMenu; }, 30);
  EXPECT_GE(took, 0) << "home from the ads developer scene reaches the main menu";
}

TEST_F(WayHome, TapOnFirstFrameWaitsForStart) {
  Load(scenes::kHandGameModes);
  Tap("Mods", 1);  // pressed on the scene's very first frame
  EXPECT_EQ(play::LogLines("error"), std::vector<std::string>{});
}

}  // namespace
}  // namespace shelltest
