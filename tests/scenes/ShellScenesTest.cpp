// Scenario tests of the shell's scenes: real scenes, taps and keys, assertions on the trace.
#include "ShellScenario.h"

#include "engine/audio/AudioSource.h"
#include "menus/LogoIntro.h"
#include "shell/BackGroundMusic.h"
#include "shell/UIController.h"
#include "toolkit/PreAction.h"

namespace shelltest {
namespace {

using play::PrintTo;

using eng::Trace;

// ---- scene flow and the loading screen ----

TEST_F(ShellScenario, StartUpHandsOverToMainMenuSixRealSecondsAfterTheAdsStartEvenWithTimeStopped) {
  Load(scenes::kStartUp);
  EXPECT_TRUE(MobAdsNetwork::instance);
  EXPECT_TRUE(eng::GameObject::Find("ByteBrewAnalytics"));
  // With the time scale at 0, a wait counted in scaled time would never end, so reaching the main
  // menu below shows that the hand-over runs on real time.
  eng::Time::setTimeScale(0);
  Seconds(1);
  auto inits = Trace::OfKind("ad");
  auto first = std::find_if(inits.begin(), inits.end(),
                            [](auto& r) { return r["call"] == "InitializeAds"; });
  ASSERT_NE(first, inits.end()) << "the consent step let the ads start";
  double start = (*first)["t"].get<double>();
  // Plays up to 5.9 real seconds after the recorded ads start, however long that start took: with
  // a start at 0.5 and the clock at 1.0 it plays 5.4 more. The 0.2 seconds further down then end
  // at 6.1, so the hand-over is pinned between the two.
  Seconds(start + 5.9 - eng::Time::realtimeExact());
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 0);
  Seconds(0.2);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "MainMenu");
  EXPECT_TRUE(MobAdsNetwork::instance) << "the ad manager outlives the start-up scene";
}

TEST_F(ShellScenario, TwoQuickPlayPressesLoadTheSelectionOnce) {
  AddAdManager();
  PolicyAccepted();
  LogoIntro::played = true;  // no intro: the play button is in place after its entrance
  Load(scenes::kMainMenu);
  Seconds(2.5);
  Tap("Play_Btn");
  // A tap lasts two frames, so this one lands well before the loading screen is up and would ask
  // for a second load if the first press did not block it.
  Tap("Play_Btn");
  Seconds(0.6);
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 1);
  // Outlasts the loading screen's bar of about five seconds, so a doubled request would have had
  // time to show up in the counts.
  Seconds(5.5);
  const auto loads = Loads();
  EXPECT_EQ(Count(loads, 1), 1);
  EXPECT_EQ(Count(loads, 3), 1);
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 3);
  int plays = 0;
  // The comparison adds 1 or 0, so this counts the matching records.
  for (auto& r : Trace::OfKind("nav")) plays += r["op"] == "Play_Btn";
  EXPECT_EQ(plays, 1);
}

TEST_F(ShellScenario, LoadingRequestFromStoppedTimeArrivesUnpaused) {
  Load(scenes::kTicTacToe);
  Frames(2);
  // A popup that stops time, as PreAction.Open does.
  PreAction::Open(eng::GameObject::Find("Home"));
  ASSERT_EQ(eng::Time::timeScale(), 0);
  ASSERT_TRUE(GameManagers::Pause);
  // The request is made while the time scale is still 0. The loading screen being active 0.2
  // seconds later shows that its delay does not depend on scaled time.
  UIController::instace->StartCoroutine(PreAction::LoadSceneWithLoading(2, 0.1f));
  Seconds(0.2);
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 1);
  // The pause flag and the time scale are static state that a scene change does not clear by
  // itself, so both are checked on the loading screen and the flag again in the target.
  EXPECT_FALSE(GameManagers::Pause);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  Seconds(5.2);
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 2);
  EXPECT_FALSE(GameManagers::Pause);
}

TEST_F(ShellScenario, LoadingScreenLoadsItsTargetOnceAboutFiveSecondsAfterItAppears) {
  AddAdManager();
  LoadingController::SceneInde = scenes::kCardMatch;
  Load(scenes::kLoading);
  const int64_t shownAt = eng::Time::frameCount();
  // The -1 means "not loaded yet": it keeps the loop going and makes the assertion after it fail
  // if the target never comes.
  int64_t loadedAt = -1;
  // 400 frames are about 6.7 seconds at 60 a second, enough to catch a late load and still end
  // when none comes.
  for (int i = 0; i < 400 && loadedAt < 0; ++i) {
    Frames(1);
    if (eng::SceneManager::activeSceneIndex() == 6) loadedAt = eng::Time::frameCount();
  }
  ASSERT_GT(loadedAt, 0) << "the target never loaded";
  // 300 frames give exactly 5.0; the tolerance of 0.1 seconds allows six frames either way, 294 to
  // 306.
  EXPECT_NEAR((loadedAt - shownAt) / 60.0, 5.0, 0.1);
  Seconds(1);
  EXPECT_EQ(Count(Loads(), 6), 1);
  // Banner calls in the documented order: at set-up, then at hand-over.
  std::vector<std::string> calls;
  for (auto& r : Trace::OfKind("ad")) {
    std::string call = r["call"];
    // Finding the word at position 0 is a prefix test, so other ad calls, such as InitializeAds,
    // are left out of the order check.
    if (call.rfind("Show", 0) == 0 || call.rfind("Hide", 0) == 0) calls.push_back(call);
  }
  std::vector<std::string> expected{"ShowBanner", "HideBannerB2", "ShowCustomBanner"};
  // Stops the test before the iterators below step three calls in; the fourth call leaves room for
  // the one expected at hand-over.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3), expected);
  // The search starts behind the three set-up calls, so the banner has to be hidden after it was
  // shown.
  EXPECT_NE(std::find(calls.begin() + 3, calls.end(), "HideCustomBanner"), calls.end());
}

TEST_F(ShellScenario, FullBarOverSeveralUpdatesHandsOverOnce) {
  LoadingController::SceneInde = scenes::kFindObjects;
  Load(scenes::kLoading);
  auto* loading = eng::World::Get().FindObjectOfType<LoadingController>();
  ASSERT_NE(loading, nullptr);
  // Fills the bar by hand and calls Update three times with no frame between, so the same full bar
  // is seen repeatedly. Only the first sight of it may hand over.
  loading->LoadingBar->setValue(1);
  loading->Update();
  loading->Update();
  loading->Update();
  Frames(3);
  EXPECT_EQ(Count(Loads(), 7), 1);
  int handovers = 0;
  for (auto& r : Trace::OfKind("loading")) handovers += r["state"] == "handover";
  EXPECT_EQ(handovers, 1);
}

struct BadTarget {
  int index;
};
// Gives GoogleTest a readable form of the parameter for its failure messages; it is found because
// it sits in the namespace of the type.
void PrintTo(const BadTarget& b, std::ostream* os) { *os << "index " << b.index; }
class InvalidTarget : public ShellScenario, public ::testing::WithParamInterface<BadTarget> {};

TEST_P(InvalidTarget, LoadingScreenLogsAndGoesHome) {
  LoadingController::SceneInde = GetParam().index;
  Load(scenes::kLoading);
  // Checked before any frame is run, so the complaint has to come while the loading scene is being
  // set up, not when the bar is full.
  EXPECT_EQ(LogCount("Invalid scene index!"), 1);
  Seconds(5.2);
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 2) << "a child must never stay on the bar";
  for (auto& r : Trace::OfKind("log"))
    EXPECT_EQ(r["text"].get<std::string>().rfind("Cannot load scene", 0), std::string::npos)
        << "the engine was asked to load an invalid index";
}

TEST_P(InvalidTarget, LevelSelectionLogsAndRequestsNothing) {
  Load(scenes::kSelection);
  Frames(2);
  // Called directly, because no tile on the selection carries an invalid index to tap.
  UIController::instace->LevelSelection(GetParam().index);
  Seconds(0.5);
  EXPECT_EQ(LogCount("Invalid scene index!"), 1);
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 3);
  EXPECT_TRUE(Trace::OfKind("nav").empty());
}

INSTANTIATE_TEST_SUITE_P(OutOfBuild, InvalidTarget,
                         ::testing::Values(BadTarget{-1}, BadTarget{15}, BadTarget{99}),
                         [](const auto& info) {
                           const int i = info.param.index;
                           // Test names may hold only letters, digits and underscores, so the
                           // minus sign is spelled out: -1 becomes Minus1 and 15 becomes Index15.
                           return i < 0 ? "Minus" + std::to_string(-i)
                                        : "Index" + std::to_string(i);
                         });

TEST_F(ShellScenario, SelectionTilesReachEveryGameThroughTheLoadingScreen) {
  for (int target : {4, 5, 6, 7, 8, 11, 12}) {
    // Every target starts from an empty world and an empty trace; otherwise the loads of the
    // previous round would still be in the list compared below.
    eng::World::Get().Clear();
    Trace::ClearCaptured();
    for (int n = 1; n <= 3; ++n)
      eng::PlayerPrefs::SetString("Selection" + std::to_string(n), "UnLock");
    Load(scenes::kSelection);
    Frames(2);
    Tap("LoadScene", target);
    Seconds(6);
    // For target 4 the list is 3, 1, 4: the selection itself, the loading screen, then the game,
    // each loaded once.
    EXPECT_EQ((std::vector<int>{3, 1, target}), Loads()) << "tile for " << target;
  }
}

TEST_F(ShellScenario, NextRequestsTheCurrentSceneAgain) {
  Load(scenes::kCardMatch);
  Frames(2);
  UIController::instace->Next_Btn();
  // The second request follows with no frame between, as from a double press. A single 1 in the
  // expected loads shows that it was dropped.
  UIController::instace->Next_Btn();
  Seconds(6);
  EXPECT_EQ((std::vector<int>{6, 1, 6}), Loads());
}

// ---- the hub: rate-us, back key, settings ----

TEST_F(ShellScenario, RateUsOpensAtTheSeventhHubSceneAndPauses) {
  // The count is static and outlives the cleared world, so six starts add up without the popup and
  // the seventh, after the loop, opens it and sets the count back to 0.
  for (int i = 0; i < 6; ++i) {
    eng::World::Get().Clear();
    Load(scenes::kMainMenu);
    Frames(1);
    EXPECT_FALSE(Shown("RateUs_PopUp")) << "scene start " << i + 1;
  }
  eng::World::Get().Clear();
  Load(scenes::kMainMenu);
  Frames(1);
  EXPECT_TRUE(Shown("RateUs_PopUp"));
  EXPECT_TRUE(GameManagers::Pause);
  EXPECT_EQ(UIController::counts, 0);
}

TEST_F(ShellScenario, SceneWithoutRateUsStillResetsTheCount) {
  // Six starts are already counted, so the next scene is the seventh. It has no popup to show, yet
  // it must use up the turn, or the main menu loaded afterwards would open one.
  UIController::counts = 6;
  Load(scenes::kSelection);  // the selection has no rate-us popup
  Frames(1);
  EXPECT_EQ(UIController::counts, 0);
  EXPECT_FALSE(GameManagers::Pause);
  eng::World::Get().Clear();
  Load(scenes::kMainMenu);
  Frames(1);
  EXPECT_FALSE(Shown("RateUs_PopUp"));
}

class Rating : public ShellScenario, public ::testing::WithParamInterface<int> {};

TEST_P(Rating, FewStarsCloseAndManyOpenTheStore) {
  const int stars = GetParam();
  AddAdManager();
  // Makes the load below the seventh start, which opens the popup without six loads before it.
  UIController::counts = 6;
  PolicyAccepted();
  Load(scenes::kMainMenu);
  Frames(30);
  ASSERT_TRUE(Shown("RateUs_PopUp"));
  EXPECT_FALSE(Shown("Submit"));
  Tap("SetStar", stars);
  ASSERT_TRUE(Shown("Submit"));
  Tap("Submit");
  Frames(30);
  EXPECT_FALSE(Shown("RateUs_PopUp"));
  EXPECT_FALSE(GameManagers::Pause);
  // Three stars are the border: 1 and 2 only close the popup, while 3, 4 and 5 go on to the store
  // through the gate.
  if (stars >= 3) {
    // The store page is a way out: the grown-ups' gate asks first.
    EXPECT_TRUE(Trace::OfKind("url").empty());
    PassGate();
  }
  const auto urls = Trace::OfKind("url");
  if (stars >= 3) {
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "market://details?id=" + eng::Application::identifier());
  } else {
    EXPECT_TRUE(urls.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(OneToFive, Rating, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "Stars" + std::to_string(info.param); });

TEST_F(ShellScenario, BackKeyOpensExitOnlyWhileNothingPaused) {
  Load(scenes::kCardMatch);
  Frames(2);
  // The settings popup raises the pause: the back key does nothing.
  Tap("Open_Setting");
  PressBack();
  EXPECT_FALSE(Shown("Exit_PopUp"));
  Tap("Close_Setting");
  Frames(30);
  // A PreAction popup is up (pause flag cleared by hand): still nothing.
  eng::GameObject* other = eng::GameObject::Create("OtherPopup");
  other->SetActive(false);
  PreAction::Open(other);
  // Opening the popup raised the flag as well. With the flag lowered, only the open popup itself
  // can still hold back the exit popup.
  GameManagers::Pause = false;
  PressBack();
  EXPECT_FALSE(Shown("Exit_PopUp"));
  PreAction::Close(other);
  // Nothing paused: the exit popup opens and pauses.
  PressBack();
  EXPECT_TRUE(Shown("Exit_PopUp"));
  EXPECT_TRUE(GameManagers::Pause);
  Frames(30);  // the pop-in settles
  Tap("Close_Exiit");
  Frames(30);
  EXPECT_FALSE(Shown("Exit_PopUp"));
  EXPECT_FALSE(GameManagers::Pause);
}

// A level's result can come up while the child has the settings open: the settings stay in
// front and their close button still answers the tap.
TEST_F(ShellScenario, AResultComingUpUnderOpenSettingsLeavesThemInFront) {
  Load(scenes::kCardMatch);
  Frames(2);
  Tap("Open_Setting");
  Seconds(0.6);
  ASSERT_TRUE(UIController::instace);
  // Opened by a direct call, since the result has to arrive while the settings are already up; the
  // order of the two openings is what is tested.
  UIController::instace->Open_LevelComplete();
  Seconds(0.6);
  ASSERT_TRUE(Shown("Setting_PopUp"));
  ASSERT_TRUE(Shown("LevelComplete_PopUp"));
  // This is a real tap at the button's centre, so whichever popup lies in front there receives it.
  // If the result were on top, the settings would stay open.
  Tap("Close_Setting");
  Seconds(0.6);
  EXPECT_FALSE(Shown("Setting_PopUp")) << "the result popup took the settings' tap";
  EXPECT_TRUE(Shown("LevelComplete_PopUp"));
}

TEST_F(ShellScenario, ExitYesQuits) {
  Load(scenes::kCardMatch);
  Frames(2);
  PressBack();
  Frames(30);
  Tap("Quit");
  EXPECT_EQ(Trace::OfKind("quit").size(), 1u);
}

TEST_F(ShellScenario, ToggleStoresOnOffAndSoundOnIsHeardAtMasterZero) {
  PolicyAccepted();
  Load(scenes::kMainMenu);
  Frames(2);
  EXPECT_EQ(eng::PlayerPrefs::GetString("SoundVoul"), "on") << "a missing key is stored as on";
  Tap("Open_Setting");
  Frames(30);
  // Drops the sounds made on the way into the settings, so the checks below see only the toggle's
  // own click.
  Trace::ClearCaptured();

  Tap("Sound_ClickBtn");
  EXPECT_EQ(eng::PlayerPrefs::GetString("SoundVoul"), "off");
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  for (auto& r : Trace::OfKind("sound")) EXPECT_NE(r["object"], "NormalSound") << "off: no click";

  Trace::ClearCaptured();
  // The master volume is still 0 when this tap begins, so the click is heard only if the sound is
  // switched on before it plays, or played regardless of the master.
  Tap("Sound_ClickBtn");
  EXPECT_EQ(eng::PlayerPrefs::GetString("SoundVoul"), "on");
  EXPECT_EQ(eng::AudioListener::volume(), 1);
  auto sounds = Trace::OfKind("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["object"], "NormalSound");
  EXPECT_GT(sounds[0]["volume"].get<float>(), 0) << "heard although the master volume was 0";

  Tap("Music_ClickBtn");
  EXPECT_EQ(eng::PlayerPrefs::GetString("MusicVoul"), "off");
  EXPECT_EQ(BackGroundMusic::instance->Music->volume, 0);
  Tap("Music_ClickBtn");
  EXPECT_EQ(eng::PlayerPrefs::GetString("MusicVoul"), "on");
  EXPECT_FLOAT_EQ(BackGroundMusic::instance->Music->volume, 0.3f);
}

TEST_F(ShellScenario, VibrationOnGivesExactlyOneLightVibrationAndOffNone) {
  PolicyAccepted();
  Load(scenes::kMainMenu);
  Frames(2);
  Tap("Open_Setting");
  Frames(30);
  // Clears the trace so that only the toggle's own vibrations are counted: none for the tap to
  // off, one for the tap back to on.
  Trace::ClearCaptured();
  Tap("Vibration_ClickBtn");
  EXPECT_EQ(eng::PlayerPrefs::GetString("VibratVoul"), "off");
  EXPECT_TRUE(Trace::OfKind("haptic").empty());
  Tap("Vibration_ClickBtn");
  EXPECT_EQ(eng::PlayerPrefs::GetString("VibratVoul"), "on");
  auto haptics = Trace::OfKind("haptic");
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_EQ(haptics[0]["preset"], "light");
}

TEST_F(ShellScenario, StoredOffSettingsShowOnTheButtonsAtSceneStart) {
  eng::PlayerPrefs::SetString("SoundVoul", "off");
  eng::PlayerPrefs::SetString("MusicVoul", "off");
  eng::PlayerPrefs::SetString("VibratVoul", "off");
  Load(scenes::kMainMenu);
  Frames(1);
  UIController& hub = *UIController::instace;
  EXPECT_EQ(hub.i1, 2);
  EXPECT_EQ(hub.i2, 2);
  EXPECT_EQ(hub.i3, 2);
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  EXPECT_EQ(BackGroundMusic::instance->Music->volume, 0);
  // The music does not follow the master volume, so turning the sound off leaves it alone; its own
  // setting has to bring its volume to 0.
  EXPECT_TRUE(BackGroundMusic::instance->Music->ignoreListenerVolume);
  EXPECT_EQ(hub.BtnSound->sprite(), hub.VolumeOff);
}

// ---- music across scenes ----

TEST_F(ShellScenario, SecondMusicObjectKeepsTheFirstTrackPlaying) {
  Load(scenes::kMainMenu);
  Seconds(1);
  // The plain pointer is kept to compare identities after the scene change: the instance must
  // still be this very object, not the new scene's copy.
  BackGroundMusic* first = BackGroundMusic::instance.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->Music->isPlaying());
  const float before = first->Music->time();
  Trace::ClearCaptured();
  // Unlike the Load helper, this does not load on the spot, so two frames are run before the
  // checks.
  eng::SceneManager::LoadScene(3);  // the selection carries its own copy
  Frames(2);
  EXPECT_EQ(BackGroundMusic::instance.get(), first);
  EXPECT_TRUE(first->Music->isPlaying());
  EXPECT_GT(first->Music->time(), before) << "the track went on without a restart";
  // A record without a loop entry counts as false. A looping sound started after the clear would
  // mean that a second track began or the first one restarted.
  for (auto& r : Trace::OfKind("sound")) EXPECT_NE(r.value("loop", false), true);
  EXPECT_EQ(eng::World::Get().FindObjectsOfType<BackGroundMusic>().size(), 1u);
}

}  // namespace
}  // namespace shelltest
