// Confetti bursts: traced play and stop, and a burst that ends by itself on real time.
#include "engine/ui/UIParticleEffect.h"

#include "UiTestSupport.h"

namespace eng::uitest {
namespace {

class UIParticleEffectTest : public UiTest {};

TEST_F(UIParticleEffectTest, BurstEndsOnRealTimeAndPlayStopAreTraced) {
  GameObject* root = MakeCanvas()->gameObject();
  auto* fx =
      Box(root, "Confetti", {0, 0}, {10, 10})->gameObject()->AddComponent<UIParticleEffect>();
  fx->lifetime = 0.5f;
  Frames(1);
  Time::setTimeScale(0);
  fx->Play();
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_EQ(fx->liveParticles(), static_cast<size_t>(fx->count));
  Frames(31);  // just over the longest life
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->liveParticles(), 0u);

  fx->loop = true;
  fx->Play();
  Frames(90);
  EXPECT_TRUE(fx->isPlaying());  // looping keeps bursting
  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->liveParticles(), 0u);

  std::vector<std::string> actions;
  for (auto& r : Trace::OfKind("particles")) {
    EXPECT_EQ(r["object"], "Confetti");
    actions.push_back(r["action"]);
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"play", "play", "stop"}));
}

}  // namespace
}  // namespace eng::uitest
