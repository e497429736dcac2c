// In a window the loading screen gets its target's pictures and texts ready while its bar fills
// (the target's builder run ahead, its objects thrown away), so the target's first frames find
// them made. The screen drawn is the same as one whose pictures are made at their first draw,
// the live loading screen sees nothing of the build ahead, and a full bar waits for pictures
// still decoding instead of handing over to a screen that would wait for them.
#include "tests/scenes/ShellScenario.h"

#include "engine/render/Graphics.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/ScenePictures.h"
#include "tests/support/FramePixels.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace shelltest {
namespace {

using play::PrintTo;

// A frame as a window runs it: the engine frame, the drawing, then the step of the scene
// prepared ahead.
void WindowFrames(int n) {
  for (int i = 0; i < n; ++i) {
    play::Frames(1);
    eng::Graphics::RenderFrame();
    eng::ScenePictures::Step();
  }
}

// The prepared scene's build and texts, and its pictures decoding on the workers, finished
// without running a frame (so both runs of a comparison play the same frames).
bool FinishPreparing() {
  for (int i = 0; i < 2000; ++i) {
    eng::ScenePictures::Step();
    if (eng::ScenePictures::Ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool HandedOver() {
  for (auto& r : eng::Trace::OfKind("loading"))
    if (r["state"] == "handover") return true;
  return false;
}

struct TargetCase {
  std::string label;
  int scene;
  double seconds;  // played after the handover, to the state drawn
  bool texts;      // the screen draws texts (the selection's are all pictures)
};

class PreparedTarget : public ShellScenario, public ::testing::WithParamInterface<TargetCase> {
 protected:
  struct Run {
    std::vector<uint32_t> pixels;
    int textsMadeAfterHandover = 0;
  };

  // The target reached through the loading screen from a fresh run, drawn every frame; with
  // `ahead`, as a window does it.
  Run Reach(bool ahead) {
    ShellScenario::TearDown();
    ShellScenario::SetUp();
    PolicyAccepted();
    AddAdManager();
    EXPECT_TRUE(eng::Graphics::Init());
    eng::Graphics::SetDecodeAhead(ahead);
    LoadingController::SceneInde = GetParam().scene;
    Load(scenes::kLoading);
    WindowFrames(1);
    if (ahead) {
      // The build ahead is the live screen's secret: no trace record, no object left.
      const size_t records = eng::Trace::Captured().size();
      const size_t objects = eng::World::Get().objects().size();
      eng::ScenePictures::Step();
      EXPECT_EQ(eng::Trace::Captured().size(), records);
      EXPECT_EQ(eng::World::Get().objects().size(), objects);
      EXPECT_FALSE(eng::ScenePictures::Ready()) << "its texts are still to be made";
      EXPECT_TRUE(FinishPreparing());
    }
    Run run;
    int texts = 0;  // made before the frame that hands over and builds the target
    while (!HandedOver() && eng::Time::frameCount() < 60 * 8) {
      texts = eng::Graphics::TextsMade();
      WindowFrames(1);
    }
    EXPECT_EQ(eng::SceneManager::activeSceneIndex(), GetParam().scene);
    WindowFrames(static_cast<int>(GetParam().seconds * 60 + 0.5));
    run.textsMadeAfterHandover = eng::Graphics::TextsMade() - texts;
    run.pixels = shots::FramePixels();
    return run;
  }
};

TEST_P(PreparedTarget, DrawsTheSameScreenWithItsTextsMadeAhead) {
  const Run atFirstDraw = Reach(false);
  const Run ahead = Reach(true);
  if (GetParam().texts) {
    EXPECT_GT(atFirstDraw.textsMadeAfterHandover, 0);
  }
  EXPECT_EQ(ahead.textsMadeAfterHandover, 0);
  shots::ExpectSameFrame(atFirstDraw.pixels, ahead.pixels);
}

INSTANTIATE_TEST_SUITE_P(Targets, PreparedTarget,
                         ::testing::Values(TargetCase{"MainMenu", scenes::kMainMenu, 2, true},
                                           TargetCase{"Selection", scenes::kSelection, 1, false},
                                           TargetCase{"HandGameModes", scenes::kHandGameModes, 1,
                                                      true},
                                           TargetCase{"TicTacToe", scenes::kTicTacToe, 1, true}),
                         [](const auto& info) { return info.param.label; });

class StartScene : public ShellScenario {
 protected:
  // The start-up screen's first frame from a fresh run; with `ahead`, its pictures prepared
  // before its build, as a window does while it opens.
  std::vector<uint32_t> FirstFrame(bool ahead) {
    ShellScenario::TearDown();
    ShellScenario::SetUp();
    EXPECT_TRUE(eng::Graphics::Init());
    eng::Graphics::SetDecodeAhead(ahead);
    if (ahead) {
      eng::ScenePictures::PrepareNow(scenes::kStartUp);
      EXPECT_TRUE(FinishPreparing());
      EXPECT_EQ(eng::Graphics::PicturesMade(), 0) << "decoded on the workers, not drawn yet";
    }
    Load(scenes::kStartUp);
    WindowFrames(1);
    return shots::FramePixels();
  }
};

TEST_F(StartScene, PreparedBeforeItsBuildItDrawsTheSameFirstFrame) {
  const std::vector<uint32_t> atFirstDraw = FirstFrame(false);
  const std::vector<uint32_t> ahead = FirstFrame(true);
  EXPECT_TRUE(ahead == atFirstDraw);
}

class PrepareSteps : public ShellScenario {};

// The build ahead and its texts wait for a frame that is not long already; a machine on which
// every frame is long still gets them after 60 frames.
TEST_F(PrepareSteps, ALongFrameLeavesTheBuildToALaterOne) {
  for (int longFrames : {5, 61}) {
    SCOPED_TRACE(longFrames);
    ShellScenario::TearDown();  // a fresh run: empty caches
    ShellScenario::SetUp();
    ASSERT_TRUE(eng::Graphics::Init());
    eng::Graphics::SetDecodeAhead(true);
    eng::ScenePictures::Prepare(scenes::kMainMenu);
    const int texts = eng::Graphics::TextsMade();
    for (int i = 0; i < longFrames; ++i) eng::ScenePictures::Step(40);
    // The step after the long ones builds (when the long ones did not) or makes texts.
    eng::ScenePictures::Step(0);
    const bool builtDuringTheLongOnes = eng::Graphics::TextsMade() > texts;
    EXPECT_EQ(builtDuringTheLongOnes, longFrames > 60);
    eng::ScenePictures::Step(0);
    EXPECT_GT(eng::Graphics::TextsMade(), texts);
    EXPECT_TRUE(FinishPreparing());
  }
}

class LoadingWait : public ShellScenario {};

// Pictures no worker has decoded yet hold the full bar; the screen goes on meanwhile, and the
// handover comes once they are decoded.
TEST_F(LoadingWait, AFullBarWaitsForTheTargetsPicturesStillDecoding) {
  AddAdManager();
  ASSERT_TRUE(eng::Graphics::Init());
  eng::Graphics::SetDecodeAhead(true);
  eng::PictureDecoder::SetWorkerCount(0);  // queued, and nobody decodes them
  LoadingController::SceneInde = scenes::kSelection;
  Load(scenes::kLoading);
  WindowFrames(60 * 7);
  EXPECT_FALSE(HandedOver());
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), scenes::kLoading);
  EXPECT_FALSE(eng::ScenePictures::Ready());
  eng::PictureDecoder::SetWorkerCount(-1);
  ASSERT_TRUE(FinishPreparing());
  WindowFrames(2);
  EXPECT_TRUE(HandedOver());
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), scenes::kSelection);
}

// Headless nothing is prepared: the bar hands over when it is full, whatever the workers do.
TEST_F(LoadingWait, HeadlessHandsOverWhenTheBarIsFull) {
  AddAdManager();
  eng::PictureDecoder::SetWorkerCount(0);
  LoadingController::SceneInde = scenes::kSelection;
  Load(scenes::kLoading);
  const double handover = play::SecondsUntil(HandedOver, 8);
  EXPECT_NEAR(handover, 5.0, 0.05);
  EXPECT_TRUE(eng::ScenePictures::Ready());
}

}  // namespace
}  // namespace shelltest
