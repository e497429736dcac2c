// The back key's exit popup over a duel round: its panel hides both fighters' heads, so they are
// left out before they are posed. The round goes on under the popup (the first fighter's head
// sways a few pixels past the panel's edge and back), and every frame is the one drawn with
// both heads posed.
#include "tests/scenes/ShellScenario.h"

#include "engine/render/Graphics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/FramePixels.h"

#include <cstdint>
#include <vector>

namespace shelltest {
namespace {

class HeadsUnderPopup : public ShellScenario {
 protected:
  void TearDown() override {
    eng::SkinnedMeshRenderer::SetLeaveOutHidden(true);
    ShellScenario::TearDown();
  }
};

TEST_F(HeadsUnderPopup, AreLeftOutAndTheFramesStayTheSame) {
  ASSERT_TRUE(eng::Graphics::Init());
  Load(scenes::kSlapDuel);
  Seconds(1.5);
  Tap("ModeSet", 1);  // two players: both picks are ours
  Seconds(1);
  Tap("Player1SelectMove", 1);
  Tap("Player2SelectMove", 3);
  Seconds(0.8);
  PressBack();
  Seconds(1);
  ASSERT_TRUE(Shown("Exit_PopUp"));
  std::vector<eng::SkinnedMeshRenderer*> heads;
  for (auto* r : eng::World::Get().FindObjectsOfType<eng::SkinnedMeshRenderer>())
    if (r->gameObject()->name == "HeadMesh") heads.push_back(r);
  ASSERT_EQ(heads.size(), 2u);

  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(testing::Message() << "frame " << k);
    if (k) Frames(7);
    eng::SkinnedMeshRenderer::SetLeaveOutHidden(false);
    eng::Graphics::RenderFrame();
    const std::vector<uint32_t> posed = shots::FramePixels();
    eng::SkinnedMeshRenderer::SetLeaveOutHidden(true);
    std::vector<int64_t> before;
    for (auto* h : heads) before.push_back(h->leftOut());
    eng::Graphics::RenderFrame();
    const std::vector<uint32_t> left = shots::FramePixels();
    if (k == 0) {
      for (size_t i = 0; i < heads.size(); ++i) {
        EXPECT_EQ(heads[i]->leftOut() - before[i], 1) << i;
      }
    }
    size_t differ = 0;
    for (size_t i = 0; i < posed.size(); ++i) differ += posed[i] != left[i];
    EXPECT_EQ(differ, 0u);
  }
}

}  // namespace
}  // namespace shelltest
