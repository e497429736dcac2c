// The shell's class-wide services on a bare world: numbered sounds, the vibration setting and
// the popup flags of PreAction.
#include "../scenes/ShellScenario.h"

#include "engine/audio/Synth.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "shell/SoundManager.h"
#include "toolkit/PreAction.h"

namespace shelltest {
namespace {

using eng::Trace;

TEST_F(ShellScenario, NumberedSoundsFollowTheContainersOrder) {
  // The same three clips in two orders: Play(0) must give pop1 in the first and whoosh1 in the
  // second, which a fixed link between number and clip name could not do.
  const std::vector<std::vector<std::string>> orders{{"pop1", "click1", "whoosh1"},
                                                     {"whoosh1", "pop1", "click1"}};
  for (const auto& order : orders) {
    // Removes the sound manager of the previous order, so that the new container is the one in
    // use.
    eng::World::Get().Clear();
    auto container = std::make_shared<SoundContainer>();
    for (auto& n : order) container->AudiosClip.push_back(eng::Synth::Get(n));
    auto* m = eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    m->Soundhandle = container;
    Frames(1);
    for (int i = 0; i < 3; ++i) {
      Trace::ClearCaptured();
      PreSounds::Play(i);
      auto s = Trace::OfKind("sound");
      ASSERT_EQ(s.size(), 1u);
      EXPECT_EQ(s[0]["clip"], order[i]) << "sound " << i;
    }
  }
}

TEST_F(ShellScenario, VibrationObeysTheStoredSetting) {
  struct Case {
    const char* stored;  // nullptr: key missing
    int preset;
    bool active;
    size_t expected;
  };
  // An active request vibrates even with the setting off, while an inactive one needs the stored
  // "on". A missing key counts as not on, and preset 4 gives nothing here even when the setting is
  // on.
  const Case cases[] = {{nullptr, 1, false, 0},
                        {"off", 3, false, 0},
                        {"off", 3, true, 1},
                        {"on", 2, false, 1},
                        {"on", 4, false, 0}};
  for (const Case& c : cases) {
    eng::PlayerPrefs::DeleteAll();
    if (c.stored) eng::PlayerPrefs::SetString("VibratVoul", c.stored);
    Trace::ClearCaptured();
    PreVibration::VibrationType(c.preset, c.active);
    EXPECT_EQ(Trace::OfKind("haptic").size(), c.expected)
        << (c.stored ? c.stored : "missing") << " preset " << c.preset;
  }
}

TEST_F(ShellScenario, SecondOpenIsIgnoredAndCloseClearsBothFlags) {
  eng::GameObject::Create("GameManagers")->AddComponent<GameManagers>();
  eng::GameObject* first = eng::GameObject::Create("First");
  eng::GameObject* second = eng::GameObject::Create("Second");
  first->SetActive(false);
  second->SetActive(false);
  PreAction::Open(first);
  // The first popup is still open, so this call must leave the second hidden. The time scale is 0
  // until Close sets it back to 1.
  PreAction::Open(second);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  PreAction::Close(first);
  EXPECT_FALSE(GameManagers::Pause);
  EXPECT_FALSE(GameManagers::instacne->Is_any_Popup_Open);
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(ShellScenario, SceneNamesByIndexAndTheirLimits) {
  EXPECT_EQ(LoadingController::GetSceneNameByIndex(2), "MainMenu");
  const int count = eng::SceneManager::sceneCountInBuildSettings();
  EXPECT_EQ(count, 15);  // the game's thirteen scenes and the two developer scenes
  // With 15 scenes the valid indices are 0 to 14, so -1 and 15 are the nearest wrong ones on
  // either side. Each gives an empty name and one log line, hence the 2 below.
  EXPECT_EQ(LoadingController::GetSceneNameByIndex(-1), "");
  EXPECT_EQ(LoadingController::GetSceneNameByIndex(count), "");
  EXPECT_EQ(LogCount("Invalid scene index!"), 2);
}

}  // namespace
}  // namespace shelltest
