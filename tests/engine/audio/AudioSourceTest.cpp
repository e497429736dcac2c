// Playback timing, master pause and volume, and the sound trace of audio sources.
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

namespace eng {
namespace {

class AudioSourceTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    Audio::Init(true);
    Trace::StartCapture();
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    // The device test switches to real output and shuts audio down, so each test hands on the same
    // deviceless state.
    Audio::Init(true);
  }
  static AudioClipPtr Clip(const std::string& name, float seconds) {
    // A constant level is enough, since these tests look at timing and volume, never at the sound
    // itself.
    return std::make_shared<AudioClip>(name, std::vector<float>(Count(seconds), 0.25f));
  }
  static size_t Count(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest sample; a plain cast would drop one
    // whenever the float product falls just below a whole number.
    return static_cast<size_t>(seconds * AudioClip::kFrequency + 0.5f);
  }
  static AudioSource* Source(const std::string& name, AudioClipPtr clip) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    // Switched off before the clip is set, so nothing starts until a test calls Play and the trace
    // holds only the plays it asked for.
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return s;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60);
  }
};

TEST_F(AudioSourceTest, NonLoopingPlaysForItsLengthAtItsPitch) {
  struct Case {
    float pitch;
    // Frames are 0.5 × 60 / pitch, so pitch 1.5 gives 20. The loop below checks one frame before
    // the end and then the end itself, which pins the duration to the exact frame.
    int frames;  // a 0.5 s clip at 60 frames per second
  } cases[] = {{1, 30}, {2, 15}, {0.5f, 60}, {1.5f, 20}};
  for (Case c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    AudioSource* s = Source("src", Clip("half", 0.5f));
    s->pitch = c.pitch;
    s->Play();
    Frames(c.frames - 1);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    Frames(5);
    EXPECT_FALSE(s->isPlaying());
    // Removes this case's source so that the next one starts in an empty world.
    World::Get().Clear();
  }
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedAndTimeWraps) {
  AudioSource* s = Source("music", Clip("loop", 0.5f));
  s->loop = true;
  s->Play();
  Frames(45);  // 0.75 s: one and a half passes
  EXPECT_TRUE(s->isPlaying());
  // 0.75 s less one full pass of 0.5 s.
  EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
  Frames(600);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, RealTimeNotGameTime) {
  AudioSource* s = Source("src", Clip("half", 0.5f));
  // With game time stopped, 31 frames still use up the 30-frame clip, because sources follow real
  // time.
  Time::setTimeScale(0);
  s->Play();
  Frames(31);
  EXPECT_FALSE(s->isPlaying());
  Time::setTimeScale(1);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButIgnoringSources) {
  AudioSource* held = Source("held", Clip("half", 0.5f));
  AudioSource* free = Source("free", Clip("half", 0.5f));
  free->ignoreListenerPause = true;
  held->Play();
  free->Play();
  Frames(6);
  AudioListener::setPause(true);
  Frames(60);
  // A listener pause does not count as stopping: the source still reports that it is playing, with
  // its time held at 0.1 s. A source's own Pause, tested below, makes isPlaying false.
  EXPECT_TRUE(held->isPlaying());
  EXPECT_NEAR(held->time(), 0.1f, 1e-3f);
  EXPECT_FALSE(free->isPlaying());

  AudioListener::setPause(false);
  // Six frames ran before the pause, so 23 more make 29 and the clip ends on the following one,
  // the thirtieth. The 60 paused frames count for nothing.
  Frames(23);
  EXPECT_TRUE(held->isPlaying());
  Frames(1);
  EXPECT_FALSE(held->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheSourceUntilUnPause) {
  AudioSource* s = Source("src", Clip("half", 0.5f));
  s->Play();
  Frames(15);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(60);
  // The position is kept through the pause, so UnPause goes on from 0.25 s with 15 frames left.
  EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Frames(15);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, EffectiveVolume) {
  struct Case {
    float volume, master;
    bool ignore, mute;
    // The result is volume × master, each clamped to 0..1 first, so 1.7 × 2 gives 1. Ignoring the
    // listener leaves master out (0.8 stays 0.8 with master 0), and mute gives 0 whatever the
    // rest.
    float expected;
  } cases[] = {
      {1, 1, false, false, 1},      {0.5f, 0.5f, false, false, 0.25f}, {0.8f, 0, false, false, 0},
      {0.8f, 0, true, false, 0.8f}, {0.6f, 0.5f, true, false, 0.6f},   {1, 1, false, true, 0},
      {1.7f, 2, false, false, 1},  // both clamped
  };
  for (Case c : cases) {
    AudioSource* s = Source("src", Clip("c", 0.1f));
    s->volume = c.volume;
    s->ignoreListenerVolume = c.ignore;
    s->mute = c.mute;
    AudioListener::setVolume(c.master);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), c.expected)
        << c.volume << " x " << c.master << (c.ignore ? " ignoring" : "");
    // Needed so that the single record found below belongs to this case's Play.
    Trace::ClearCaptured();
    s->Play();
    auto rec = Trace::OfKind("sound");
    // Silent plays are traced too, with volume 0, so a muted sound can still be seen in the trace.
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_NEAR(rec[0]["volume"].get<float>(), c.expected, 1e-3f);
    World::Get().Clear();
  }
}

TEST_F(AudioSourceTest, EveryPlayIsTracedWithClipAndObject) {
  // Set up by a scene builder: play-on-create fires at set-up, after the fields are set.
  World::Get().BeginBuild();
  auto* music = GameObject::Create("BackGroundMusic")->AddComponent<AudioSource>();
  music->clip = Clip("tune", 2);
  music->loop = true;
  World::Get().EndBuild();
  AudioSource* tap = Source("Button", Clip("pop1", 0.1f));
  tap->Play();
  tap->PlayOneShot(Clip("click1", 0.05f), 0.5f);
  // A null clip is ignored and leaves no record, which is why three are expected and not four.
  tap->PlayOneShot(nullptr);

  auto rec = Trace::OfKind("sound");
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[0]["clip"], "tune");
  EXPECT_EQ(rec[0]["object"], "BackGroundMusic");
  EXPECT_EQ(rec[0]["loop"], true);
  EXPECT_EQ(rec[1]["clip"], "pop1");
  EXPECT_EQ(rec[1]["object"], "Button");
  // The loop key is written only for looping sources, so readers must test for it before using it.
  EXPECT_FALSE(rec[1].contains("loop"));
  EXPECT_EQ(rec[2]["clip"], "click1");
  // The one-shot's own scale of 0.5 times the source's default volume of 1.
  EXPECT_NEAR(rec[2]["volume"].get<float>(), 0.5f, 1e-3f);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutClipOrWhenDisabled) {
  AudioSource* none = Source("none", nullptr);
  none->Play();
  AudioSource* off = Source("off", Clip("c", 0.5f));
  off->setEnabled(false);
  off->Play();
  AudioSource* hidden = Source("hidden", Clip("c", 0.5f));
  hidden->gameObject()->SetActive(false);
  hidden->Play();
  // Covers three refusals at once: no clip, a disabled component and an inactive object. None of
  // them may write a record, let alone play.
  EXPECT_TRUE(Trace::OfKind("sound").empty());
  EXPECT_FALSE(off->isPlaying());
  EXPECT_FALSE(hidden->isPlaying());
}

TEST_F(AudioSourceTest, DisableStopsAndPlayOnAwakeReplaysOnEnable) {
  AudioSource* s = Source("src", Clip("c", 0.5f));
  s->playOnAwake = true;
  s->Play();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // One record from the explicit Play and one from the replay when the object became active again.
  EXPECT_EQ(Trace::OfKind("sound").size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndDoNotCountAsPlaying) {
  AudioSource* s = Source("src", Clip("main", 0.5f));
  s->PlayOneShot(Clip("shot", 0.5f));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->PlayOneShot(Clip("shot", 0.5f));
  // Forty frames outlast the 30-frame clips. Only the main clip drives isPlaying, so a one-shot
  // neither starts it nor prolongs it.
  Frames(40);
  EXPECT_FALSE(s->isPlaying());
}

// The device path on SDL's dummy driver: real mixer channels, no sound card needed.
TEST_F(AudioSourceTest, DummyDeviceMixesEverySourceOnItsOwnChannel) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // SDL reads the driver name from the environment while it opens audio, so the variable is needed
  // only around this call.
  bool device = Audio::Init(false);
  ::unsetenv("SDL_AUDIODRIVER");
  if (!device) GTEST_SKIP() << "no SDL audio here";
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {  // more than the first channel allocation
    sources.push_back(Source("s" + std::to_string(i), Clip("c", 1)));
    // Pitches run from 0.80 to 1.19, so the sources have different lengths in real time.
    sources.back()->pitch = 0.8f + 0.01f * i;
    sources.back()->Play();
  }
  // With channel -1 SDL_mixer counts over all channels, so 40 means that no source had to share or
  // lose one.
  EXPECT_EQ(Mix_Playing(-1), 40);
  AudioListener::setPause(true);
  EXPECT_EQ(Mix_Paused(-1), 40);
  AudioListener::setPause(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  // Stops the slower half. The slowest source left has pitch 1.0 and ends after 60 frames, which
  // the 70 below cover; the stopped one at 0.8 would have needed 75.
  for (int i = 0; i < 20; ++i) sources[static_cast<size_t>(i)]->Stop();
  EXPECT_EQ(Mix_Playing(-1), 20);
  Frames(70);  // longer than any of them at its pitch
  EXPECT_EQ(Mix_Playing(-1), 0);
  World::Get().Clear();
  Audio::Shutdown();
  EXPECT_FALSE(Audio::hasDevice());
}

}  // namespace
}  // namespace eng
