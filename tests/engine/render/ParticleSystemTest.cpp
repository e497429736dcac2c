// Confetti: bursts, the emitter following its object, time, and the trace.
#include "engine/render/ParticleSystem.h"

#include "RenderTestSupport.h"

namespace eng::test {
namespace {

class ParticleSystemTest : public RenderTest {};

// Equal range ends fix the speed at 1 and the lifetime at 10 s, and with gravity and drag at zero
// the distance flown equals the age. The tests can therefore check positions against plain
// numbers.
ParticleSystem* Confetti(const char* name, bool playOnAwake = false) {
  auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
  ps->playOnAwake = playOnAwake;
  ps->gravityModifier = 0;
  ps->drag = 0;
  ps->startSpeed = {1, 1};
  ps->startLifetime = {10, 10};
  return ps;
}

TEST_F(ParticleSystemTest, NewParticlesStartWhereTheObjectIsNow) {
  ParticleSystem* ps = Confetti("trail");
  ps->burstCount = 5;
  ps->rateOverTime = 60;
  ps->loop = true;
  ps->Play();
  ASSERT_EQ(ps->particleCount(), 5);
  Frames(1, 0.1);
  ps->transform()->setPosition({5, -2, 0});
  Frames(1, 0.1);
  int near = 0, old = 0;
  for (const Particle& p : ps->particles()) {
    // Ages after two 0.1 s frames: the burst is at 0.2, the second frame's particles are below
    // 0.05, and the first frame's six fall between the two limits and are left uncounted.
    if (p.age < 0.05f) {
      ++near;
      // Born this frame at the new place; moved at most speed x one step since.
      EXPECT_LT(Vector3::Distance(p.position, {5, -2, 0}), 0.11f);
    } else if (p.age > 0.15f) {
      ++old;
      EXPECT_LT(Vector3::Distance(p.position, {0, 0, 0}), 0.25f);  // stayed behind
    }
  }
  // 60 per second over one 0.1 s frame gives 6; the 5 below are the burst that Play() emitted at
  // once.
  EXPECT_EQ(near, 6);
  EXPECT_EQ(old, 5);
}

TEST_F(ParticleSystemTest, PlayAndStopAreTracedAndPlayingEndsWhenTheAirIsClear) {
  ParticleSystem* ps = Confetti("win");
  ps->duration = 0.5f;
  ps->startLifetime = {0.3f, 0.3f};
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Frames(6, 0.1);  // the cycle ends at 0.5 s, the last particles land at 0.3 s
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);  // already in the air: they finish their flight
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  auto rec = Trace::OfKind("particles");
  // Two plays and two stops: the first cycle running out by itself adds no record, so index 2 is
  // the plain Stop().
  ASSERT_EQ(rec.size(), 4u);
  EXPECT_EQ(rec[0]["object"], "win");
  EXPECT_EQ(rec[0]["action"], "play");
  EXPECT_EQ(rec[2]["action"], "stop");
}

TEST_F(ParticleSystemTest, PausedTimeFreezesOnlyScaledSystems) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
    // Drops the previous round's system, so each round steps only its own.
    World::Get().Clear();
    ParticleSystem* ps = Confetti("c");
    ps->useUnscaledTime = unscaled;
    ps->burstCount = 1;
    ps->Play();
    Time::setTimeScale(0);
    Frames(3, 0.1);
    // Restored before the check, so the next round starts at normal speed.
    Time::setTimeScale(1);
    EXPECT_NEAR(ps->particles()[0].age, unscaled ? 0.3f : 0.0f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, PlayOnAwakeBurstsBeforeTheFirstUpdate) {
  // The helper sets the flag after AddComponent returns, so it has to be read later than that,
  // within the first frame.
  ParticleSystem* on = Confetti("on", true);
  ParticleSystem* off = Confetti("off", false);
  Frames(1);
  EXPECT_GT(on->particleCount(), 0);
  EXPECT_TRUE(on->isPlaying());
  EXPECT_EQ(off->particleCount(), 0);
}

}  // namespace
}  // namespace eng::test
