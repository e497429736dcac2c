// Scenario tests of the hand game's mode screen (build index 8).
#include "tests/games/handgame/HandScenario.h"

#include "engine/core/Transform.h"
#include "menus/ModeSelection.h"

namespace handtest {
namespace {

using play::PrintTo;

// Loads the hand game's mode screen before each test and checks how it fades in and which scenes
// its choices lead to. Tests that need several visits clear the world and load it again.
// LoadingController::SceneInde is static and outlives a scene, so some tests first give it the
// value an arriving player would bring.
class ModeScreen : public HandScenario {
 protected:
  void SetUp() override {
    HandScenario::SetUp();
    Load(scenes::kHandGameModes);
  }
};

struct Fade {
  const char* name;
  double from, to;  // seconds after the screen opens
};
class ModeScreenFade : public ModeScreen, public ::testing::WithParamInterface<Fade> {};

TEST_P(ModeScreenFade, FadesInOnTime) {
  const Fade& f = GetParam();
  const double start = Now();
  // Runs frames until the given moment, so moments must be asked for in rising order. The 1e-9
  // keeps rounding from costing an extra frame.
  auto at = [&](double t) {
    while (Now() - start + 1e-9 < t) Frames(1);
    return Alpha(f.name);
  };
  // For "Mode", fading from 0.5 to 1.5, the samples fall at about 0.483, 1.0, 1.467 and 1.517 s.
  EXPECT_EQ(at(f.from - 1.0 / 60), 0) << "still invisible just before its fade";
  EXPECT_NEAR(at((f.from + f.to) / 2), 0.5f, 0.04f);
  EXPECT_LT(at(f.to - 2.0 / 60), 1);
  EXPECT_EQ(at(f.to + 1.0 / 60), 1);
}

INSTANTIATE_TEST_SUITE_P(TitleThenCards, ModeScreenFade,
                         ::testing::Values(Fade{"Mode", 0.5, 1.5}, Fade{"Selection", 0.6, 1.6},
                                           Fade{"SinglePlayer", 1.6, 2.1},
                                           Fade{"MultiPlayer", 1.7, 2.2}),
                         play::ByLabel());

TEST_F(ModeScreen, TheBarIsDrawnEmpty) {
  Frames(1);
  eng::GameObject* bar = Obj("Bar");
  auto* s = bar->GetComponent<eng::SpriteRenderer>();
  eng::Vector3 scale = bar->transform()->localScale();
  EXPECT_FLOAT_EQ(s->sprite->size().x * scale.x, 0);
  EXPECT_FLOAT_EQ(s->sprite->size().y * scale.y, 0.25f);
}

struct Mode {
  int num;
  std::vector<int> loads;  // scene loads that follow, in order
};
// Found by GoogleTest through the argument's type and used in failure messages.
void PrintTo(const Mode& m, std::ostream* os) { *os << "num " << m.num; }
// Test names may not contain a minus sign, so -1 becomes "Minus1" and 3 becomes "Num3".
std::string ModeName(const ::testing::TestParamInfo<Mode>& info) {
  return info.param.num < 0 ? "Minus" + std::to_string(-info.param.num)
                            : "Num" + std::to_string(info.param.num);
}
class ModeScreenMods : public ModeScreen, public ::testing::WithParamInterface<Mode> {};

TEST_P(ModeScreenMods, LeadsThroughTheLoadingScreenOrDoesNothing) {
  Frames(2);
  // For unknown modes this 8 must still be there at the end, which shows that Mods left the target
  // alone.
  LoadingController::SceneInde =
      scenes::kHandGameModes;  // as on arrival through the loading screen
  eng::Trace::ClearCaptured();
  auto* screen = eng::World::Get().FindObjectOfType<ModeSelection>();
  screen->Mods(GetParam().num);
  Seconds(5.5);
  EXPECT_EQ(Loads(), GetParam().loads);
  if (GetParam().loads.empty()) {
    EXPECT_EQ(LoadingController::SceneInde, 8);
    EXPECT_TRUE(eng::Trace::OfKind("sound").empty()) << "an unknown mode gives no click";
  }
}

INSTANTIATE_TEST_SUITE_P(Values, ModeScreenMods,
                         ::testing::Values(Mode{1, {1, 9}}, Mode{2, {1, 10}}, Mode{0, {}},
                                           Mode{3, {}}, Mode{-1, {}}),
                         ModeName);

TEST_F(ModeScreen, TappingTheCardsReachesBothGames) {
  for (int mode : {1, 2}) {
    // Each round starts from a fresh screen, since the tap before has led into a game.
    eng::World::Get().Clear();
    Load(scenes::kHandGameModes);
    Seconds(2.5);
    eng::Trace::ClearCaptured();
    Tap("Mods", mode);
    EXPECT_EQ(Records("click", "op", "Mods").size(), 1u);
    Seconds(5.5);
    EXPECT_EQ(Loads(), (std::vector<int>{1, mode == 1 ? 9 : 10}));
  }
}

TEST_F(ModeScreen, MenuButtonAndBackKeyLeaveForTheMainMenu) {
  for (bool backKey : {false, true}) {
    eng::World::Get().Clear();
    LoadingController::SceneInde =
        scenes::kHandGameModes;  // the player came here through the loading screen
    Load(scenes::kHandGameModes);
    Seconds(0.5);
    eng::Trace::ClearCaptured();
    if (backKey) {
      eng::Input::QueueKeyDown(eng::KeyCode::Escape);
      // The key is held for three frames, yet the list below allows only one trip: loading screen,
      // then menu.
      Frames(3);
      eng::Input::QueueKeyUp(eng::KeyCode::Escape);
    } else {
      Tap("MenuBtn");
    }
    Seconds(5.5);
    EXPECT_EQ(Loads(), (std::vector<int>{1, 2})) << (backKey ? "back key" : "menu button");
    EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 2);
  }
}

}  // namespace
}  // namespace handtest
