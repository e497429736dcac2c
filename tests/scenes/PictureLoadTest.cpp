// Pictures cost a scene nothing until they are drawn: a headless run builds and plays every
// scene without decoding one, and a drawn screen looks exactly as it does with every picture
// decoded when it was loaded.
#include "tests/scenes/ShellScenario.h"

#include "engine/render/Graphics.h"
#include "tests/support/FramePixels.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace shelltest {
namespace {

using play::PrintTo;

struct SceneCase {
  std::string label;
  int scene;
};

class HeadlessScenes : public ShellScenario, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(HeadlessScenes, BuildAndPlayWithoutDecodingAPicture) {
  Load(GetParam().scene);
  Seconds(3);
  EXPECT_EQ(eng::Graphics::PicturesMade(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, HeadlessScenes,
    ::testing::Values(
        SceneCase{"StartUp", scenes::kStartUp}, SceneCase{"Loading", scenes::kLoading},
        SceneCase{"MainMenu", scenes::kMainMenu}, SceneCase{"Selection", scenes::kSelection},
        SceneCase{"TicTacToe", scenes::kTicTacToe}, SceneCase{"SlapDuel", scenes::kSlapDuel},
        SceneCase{"CardMatch", scenes::kCardMatch}, SceneCase{"FindObjects", scenes::kFindObjects},
        SceneCase{"HandGameModes", scenes::kHandGameModes},
        SceneCase{"HandGameSolo", scenes::kHandGameSolo},
        SceneCase{"HandGameDuo", scenes::kHandGameDuo}, SceneCase{"PaperToss", scenes::kPaperToss},
        SceneCase{"ToyBox", scenes::kToyBox}, SceneCase{"EngineDemo", scenes::kEngineDemo},
        SceneCase{"AdsDeveloper", scenes::kAdsDeveloper}),
    [](const auto& info) { return info.param.label; });

struct PictureScreen {
  std::string label;
  int scene;
  std::function<void()> play;  // after the load, to the state drawn
};

class PicturePath : public ShellScenario, public ::testing::WithParamInterface<PictureScreen> {
 protected:
  // The screen reached from a fresh run, its pictures loaded lazily or decoded at their load.
  std::vector<uint32_t> Shot(bool lazy) {
    ShellScenario::TearDown();
    ShellScenario::SetUp();
    eng::Graphics::SetLazyPictures(lazy);
    EXPECT_TRUE(eng::Graphics::Init());
    Load(GetParam().scene);
    GetParam().play();
    eng::Graphics::RenderFrame();
    if (lazy) {
      EXPECT_GT(eng::Graphics::PicturesMade(), 0);
    }
    return shots::FramePixels();
  }
};

TEST_P(PicturePath, LazyPicturesDrawExactlyThePicturesDecodedAtLoad) {
  const std::vector<uint32_t> atLoad = Shot(false);
  const std::vector<uint32_t> lazy = Shot(true);
  shots::ExpectSameFrame(atLoad, lazy);
}

// The main menu's art, the hand game's dyed hands and outcome picture, and the duel's stage
// (pictures on 3D materials).
INSTANTIATE_TEST_SUITE_P(Screens, PicturePath,
                         ::testing::Values(PictureScreen{"MainMenu", scenes::kMainMenu,
                                                         [] { play::Seconds(6); }},
                                           PictureScreen{"HandGameDuoRound", scenes::kHandGameDuo,
                                                         [] {
                                                           play::Seconds(0.5);
                                                           play::Tap("PlayerFirst", 1);
                                                           play::Tap("PlayerSecond", 3);
                                                           play::Seconds(3.4);
                                                         }},
                                           PictureScreen{"HandGameSoloRound", scenes::kHandGameSolo,
                                                         [] {
                                                           play::Seconds(0.5);
                                                           play::Tap("Rock", 3);
                                                           play::Seconds(3);
                                                         }},
                                           PictureScreen{"DuelModePanel", scenes::kSlapDuel,
                                                         [] { play::Seconds(1.5); }}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace shelltest
