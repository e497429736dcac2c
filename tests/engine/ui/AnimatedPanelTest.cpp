// Popup intro and outro: traced visibility, real-time motion while the game is stopped, and a
// callback that runs exactly once.
#include "engine/ui/AnimatedPanel.h"

#include "UiTestSupport.h"

namespace eng::uitest {
namespace {

// Drives one popup, a dim backdrop holding a panel, through its intro and outro and checks what
// the trace, the panel's scale and the callbacks report. The popup is built and deactivated inside
// one build, so in each test the first activation is what traces "shown" and starts the intro.
// Time passes only through Frames, at 60 frames to the second, so durations are checked as frame
// counts.
class AnimatedPanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* root = MakeCanvas()->gameObject();
    World::Get().BeginBuild();
    Image* backdrop = ImageBox(root, "Setting_PopUp", {0, 0}, {1280, 720}, Color(0, 0, 0, 0.5f));
    ImageBox(backdrop->gameObject(), "Panel", {0, 0}, {600, 400}, Color::Hex(0xFFF8E1));
    popup = backdrop->gameObject()->AddComponent<AnimatedPanel>();
    backdrop->gameObject()->SetActive(false);
    World::Get().EndBuild();
    Frames(1);
  }
  std::vector<std::string> PanelStates() const {
    std::vector<std::string> out;
    for (auto& r : Trace::OfKind("panel")) {
      EXPECT_EQ(r["object"], "Setting_PopUp");
      out.push_back(r["state"]);
    }
    return out;
  }
  float PanelScale() const { return popup->panel->localScale().x; }
  AnimatedPanel* popup = nullptr;
};

using States = std::vector<std::string>;

TEST_F(AnimatedPanelTest, IntroPopsOnRealTimeWhileTheGameIsStopped) {
  Time::setTimeScale(0);
  popup->gameObject()->SetActive(true);
  EXPECT_EQ(PanelStates(), (States{"shown"}));
  EXPECT_TRUE(popup->isPlaying());
  // Checked before a frame has passed: activation itself must set the small starting scale, or the
  // panel would flash at full size.
  EXPECT_FLOAT_EQ(PanelScale(), 0.6f);
  float peak = 0;
  int frames = 0;
  // The cap of 120 frames, two seconds, ends the loop if the intro stalls.
  while (popup->isPlaying() && frames < 120) {
    Frames(1);
    ++frames;
    peak = std::max(peak, PanelScale());
  }
  // 0.35 s at 60 frames a second is 21 frames; the tolerance admits 20 to 22.
  EXPECT_NEAR(frames, 0.35 * 60, 1.5);
  EXPECT_GT(peak, 1.05f);  // the elastic overshoot
  EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
  EXPECT_FLOAT_EQ(popup->backdrop->color().a, 0.5f);
}

TEST_F(AnimatedPanelTest, OutroCallsBackOnceThenHiddenIsTracedOnce) {
  popup->gameObject()->SetActive(true);
  Frames(30);
  Time::setTimeScale(0);
  int ends = 0;
  popup->PlayOutro([&] {
    ++ends;
    popup->gameObject()->SetActive(false);  // what a closing popup does
  });
  // With the check after three more frames, this puts the end of the outro after frame 13 and no
  // later than frame 16, about 0.27 s.
  Frames(13);  // ~0.22 s
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(PanelStates(), (States{"shown"}));
  Frames(3);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  Frames(30);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(PanelStates(), (States{"shown", "hidden"}));
  // Shown again at full size and alpha after the next intro.
  popup->gameObject()->SetActive(true);
  Frames(30);
  EXPECT_EQ(PanelStates(), (States{"shown", "hidden", "shown"}));
  EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
  EXPECT_FLOAT_EQ(popup->backdrop->color().a, 0.5f);
}

TEST_F(AnimatedPanelTest, DeactivatedMidOutroIsHiddenWithoutItsCallback) {
  popup->gameObject()->SetActive(true);
  Frames(30);
  int ends = 0;
  popup->PlayOutro([&] { ++ends; });
  // Adding 10 tells the callbacks apart in a failure: 1 means the first ran, 10 the second, 11
  // both.
  popup->PlayOutro([&] { ends += 10; });  // a second close joins the first
  Frames(5);
  popup->gameObject()->SetActive(false);
  Frames(30);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(PanelStates(), (States{"shown", "hidden"}));
  // On an inactive panel there is nothing to wait for.
  popup->PlayOutro([&] { ++ends; });
  // No frame runs between the call and this check, so the callback must come from within
  // PlayOutro.
  EXPECT_EQ(ends, 1);
}

TEST_F(AnimatedPanelTest, JoinedOutrosEachCallBackOnce) {
  popup->gameObject()->SetActive(true);
  Frames(30);
  std::vector<int> calls;
  popup->PlayOutro([&] { calls.push_back(1); });
  Frames(2);
  popup->PlayOutro([&] { calls.push_back(2); });
  Frames(30);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // Neither callback deactivates the popup here, yet "hidden" must still be traced, and once for
  // both calls.
  EXPECT_EQ(PanelStates(), (States{"shown", "hidden"}));
}

}  // namespace
}  // namespace eng::uitest
