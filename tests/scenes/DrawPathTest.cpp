// The frame's own fills and blits against the renderer's: the same screens drawn both ways look
// the same to within a small tolerance (filtering and rounding differ by a level or two, edges
// of shapes by a pixel). The 3D rasterizer's wide spans against its plain reference: the same
// pixels to the bit.
#include "tests/scenes/ShellScenario.h"

#include "duel/GameplayDesign.h"
#include "engine/core/Prefs.h"
#include "engine/harness/Modules.h"
#include "engine/render/Graphics.h"
#include "engine/render/Raster3D.h"
#include "tests/support/FramePixels.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace shelltest {
namespace {

using play::PrintTo;

struct ScreenCase {
  std::string label;
  int scene;
  std::function<void()> play;  // after the load, to the state drawn
};

std::vector<uint32_t> Draw(eng::FillPath path) {
  eng::Graphics::SetFillPath(path);
  eng::Graphics::RenderFrame();
  return shots::FramePixels();
}

class DrawPath : public ShellScenario, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void TearDown() override {
    eng::Graphics::SetFillPath(eng::FillPath::Direct);
    ShellScenario::TearDown();
  }
};

TEST_P(DrawPath, LooksLikeTheRenderersOwnDrawing) {
  ASSERT_TRUE(eng::Graphics::Init());
  eng::InstallEngineModules();
  Load(GetParam().scene);
  GetParam().play();
  const std::vector<uint32_t> reference = Draw(eng::FillPath::Renderer);
  const std::vector<uint32_t> direct = Draw(eng::FillPath::Direct);

  double sum = 0;
  size_t far = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
      int d = std::abs(static_cast<int>((reference[i] >> shift) & 255) -
                       static_cast<int>((direct[i] >> shift) & 255));
      sum += d;
      worst = std::max(worst, d);
    }
    far += worst > 48;
  }
  const double mean = sum / (3.0 * reference.size());
  EXPECT_LT(mean, 0.25) << "mean difference per channel";
  EXPECT_LT(static_cast<double>(far) / reference.size(), 0.001) << far << " pixels differ a lot";
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawPath,
                         ::testing::Values(ScreenCase{"MainMenu", 2, [] { play::Seconds(6); }},
                                           ScreenCase{"SettingsPopup", 2,
                                                      [] {
                                                        play::Seconds(6);
                                                        play::Tap<eng::Button>("Open_Setting");
                                                        play::Seconds(1);
                                                      }},
                                           ScreenCase{"Selection", 3, [] { play::Seconds(2); }},
                                           ScreenCase{"HandGameRound", 9,
                                                      [] {
                                                        play::Seconds(0.5);
                                                        play::Tap("Rock", 3);
                                                        play::Seconds(1.2);
                                                      }},
                                           ScreenCase{"DuelModePanel", 5,
                                                      [] { play::Seconds(1.5); }}),
                         [](const auto& info) { return info.param.label; });

class SpanPath : public ShellScenario, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void TearDown() override {
    eng::SetSpanFill(eng::SpanFill::Wide);
    ShellScenario::TearDown();
  }
};

std::vector<uint32_t> DrawSpans(eng::SpanFill fill) {
  eng::SetSpanFill(fill);
  return Draw(eng::FillPath::Direct);
}

TEST_P(SpanPath, WideSpansDrawExactlyTheReferencePixels) {
  ASSERT_TRUE(eng::Graphics::Init());
  eng::InstallEngineModules();
  Load(GetParam().scene);
  GetParam().play();
  const std::vector<uint32_t> reference = DrawSpans(eng::SpanFill::Reference);
  const std::vector<uint32_t> wide = DrawSpans(eng::SpanFill::Wide);
  shots::ExpectSameFrame(reference, wide);
}

// A duel mid-swing (two players, both picks made), the result of a won match (the stage, its
// balloons and confetti seen by the end camera), the card board seen straight on, and the toy
// box's sky (a picture scrolled past its repeat, in perspective).
INSTANTIATE_TEST_SUITE_P(
    Screens, SpanPath,
    ::testing::Values(ScreenCase{"DuelRound", 5,
                                 [] {
                                   play::Seconds(1.5);
                                   play::Tap<eng::Button>("ModeSet", 1);
                                   play::Seconds(1);
                                   play::Tap<eng::Button>("Player1SelectMove", 1);
                                   play::Tap<eng::Button>("Player2SelectMove", 3);
                                   play::Seconds(0.8);
                                 }},
                      ScreenCase{"DuelResult", 5,
                                 [] {
                                   play::Seconds(1.5);
                                   play::Tap<eng::Button>("ModeSet", 1);
                                   play::Seconds(1);
                                   auto* duel =
                                       eng::World::Get().FindObjectOfType<GameplayDesign>();
                                   ASSERT_NE(duel, nullptr);
                                   duel->player2Health = 1;
                                   play::Tap<eng::Button>("Player1SelectMove", 1);
                                   play::Tap<eng::Button>("Player2SelectMove", 3);
                                   ASSERT_NE(play::SecondsUntil([&] { return duel->allowSlap; }, 8),
                                             -1);
                                   play::TapAt({640, 330});
                                   play::Seconds(6);
                                 }},
                      ScreenCase{"CardBoard", scenes::kCardMatch, [] { play::Seconds(2.5); }},
                      ScreenCase{"ToyBoxSky", scenes::kToyBox,
                                 [] {
                                   // Before the first frame: no how-to-play popup over the sky.
                                   eng::PlayerPrefs::SetInt("TutToyBox", 0);
                                   play::Seconds(1.5);
                                 }}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace shelltest
