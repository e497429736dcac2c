// Scenario tests of the game selection: lock keys and overlays, the unlock through the watch
// popup, the warning, the guarded scene requests and the gallery.
#include "tests/scenes/ShellScenario.h"

#include "engine/core/Permissions.h"
#include "engine/core/Settings.h"
#include "menus/SelectionScreen.h"

#include <algorithm>
#include <vector>

namespace shelltest {
namespace {

using eng::Trace;

// Drives the game selection through named taps and reads the outcome from four places: the stored
// keys, the padlock overlays, the pause flag and the trace. Tests open the screen through one
// helper that loads the scene and lets half a second pass, so keys or permissions that should
// shape a visit are set before it. A later visit is played by clearing the world and opening
// again, which leaves only stored state to carry over. Captured traces are cleared just before the
// taps whose effects are counted.
class Selection : public ShellScenario {
 protected:
  void TearDown() override {
    eng::Permissions::Configure(nullptr);
    ShellScenario::TearDown();
  }
  SelectionScreen& Open() {
    Load(scenes::kSelection);
    Seconds(0.5);
    return *eng::World::Get().FindObjectOfType<SelectionScreen>();
  }
  // Entry n stands at index n - 1. A missing overlay counts as hidden, and only the object's own
  // active flag is read, not its parents'.
  static std::vector<bool> LocksShown(SelectionScreen& s) {
    std::vector<bool> out;
    for (auto& l : s.LockItems) out.push_back(l && l->activeSelf());
    return out;
  }
};

TEST_F(Selection, FirstVisitLocksThreeEntriesAndWritesTheButtonKeys) {
  SelectionScreen& s = Open();
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(eng::PlayerPrefs::GetString("Selection" + std::to_string(n)), "Lock") << n;
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("Selection4"));
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(eng::PlayerPrefs::GetString("Selectioncr" + std::to_string(n)), "Lock") << n;
  EXPECT_EQ(LocksShown(s), (std::vector<bool>{true, true, true}));
  // A locked tile's tap goes to its padlock.
  Trace::ClearCaptured();
  Tap("Open_WatchPopUP", 1);
  EXPECT_TRUE(Shown("WatchADPOpUp"));
  EXPECT_TRUE(GameManagers::Pause);
  // No navigation and a single click together show that the padlock took the tap and the tile
  // beneath did not.
  EXPECT_TRUE(Trace::OfKind("nav").empty());
  EXPECT_EQ(LogCount("click"), 1);
}

TEST_F(Selection, EveryTilePulsesWithItsPadlockAndStillTakesItsTap) {
  SelectionScreen& s = Open();
  // The extremes start out of range so that the first sampled frame replaces both.
  std::vector<float> small(s.Btns.size(), 1e9f), big(s.Btns.size(), 0);
  for (int f = 0; f < 90; ++f) {
    Frames(1);
    for (size_t i = 0; i < s.Btns.size(); ++i) {
      const float scale = s.Btns[i]->transform()->localScale().x;
      small[i] = std::min(small[i], scale);
      big[i] = std::max(big[i], scale);
    }
  }
  for (size_t i = 0; i < s.Btns.size(); ++i) {
    // Both bounds are needed to prove movement: a tile stuck at 1.05 would fail each of them.
    EXPECT_LT(small[i], 1.03f) << s.Btns[i]->name;
    EXPECT_GT(big[i], 1.07f) << s.Btns[i]->name;
  }
  // Mid-pulse, a padlock still takes its tile's tap and an open tile loads its scene.
  Tap("Open_WatchPopUP", 2);
  EXPECT_TRUE(Shown("WatchADPOpUp"));
  Seconds(0.5);  // the popup has popped in
  Tap("Close_WatchPopUp");
  Seconds(0.5);
  Trace::ClearCaptured();
  Tap("LoadScene", scenes::kTicTacToe);
  // Long enough for the loading screen, which is loaded first, to hand over to the game.
  Seconds(6.5);
  EXPECT_EQ(Loads(), (std::vector<int>{scenes::kLoading, scenes::kTicTacToe}));
}

TEST_F(Selection, AWatchedVideoUnlocksTheEntryForGood) {
  SelectionScreen& s = Open();
  Tap("Open_WatchPopUP", 2);
  Seconds(0.5);
  EXPECT_TRUE(Shown("WatchADPOpUp"));
  // The reward call names no entry; the earlier tap with 2 chose it, so that tap has to come
  // first.
  s.GetReward();  // the rewarded ad's reward (tests/ads/WatchToUnlockTest.cpp plays the video)
  EXPECT_EQ(eng::PlayerPrefs::GetString("Selection2"), "UnLock");
  EXPECT_EQ(LocksShown(s), (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(GameManagers::Pause);
  Seconds(0.5);
  EXPECT_FALSE(Shown("WatchADPOpUp"));

  eng::World::Get().Clear();
  SelectionScreen& again = Open();
  EXPECT_EQ(LocksShown(again), (std::vector<bool>{true, false, true})) << "at every later visit";
}

TEST_F(Selection, AnyStoredTextButLockHidesItsOverlay) {
  // Differs from the "UnLock" a reward stores only in case. Selection2 is left unset, so the
  // screen writes "Lock" there and its overlay shows.
  eng::PlayerPrefs::SetString("Selection1", "unlock");
  eng::PlayerPrefs::SetString("Selection3", "");
  SelectionScreen& s = Open();
  EXPECT_EQ(LocksShown(s), (std::vector<bool>{false, true, false}));
}

TEST_F(Selection, FailedRewardShowsTheWarningForTwoRealSecondsAndKeepsTheLock) {
  SelectionScreen& s = Open();
  Tap("Open_WatchPopUP", 3);
  Seconds(0.5);
  s.FailedTogetReward();
  EXPECT_EQ(eng::Time::timeScale(), 0) << "the warning stops time";
  EXPECT_FALSE(Shown("WatchADPOpUp"));
  EXPECT_TRUE(Shown("WarrningPop"));
  // Time is stopped, so the popup can't be counting scaled time. The checks at 1.9 s and 2.1 s
  // bracket its two seconds.
  Seconds(1.9);
  EXPECT_TRUE(Shown("WarrningPop"));
  Seconds(0.2);
  EXPECT_FALSE(Shown("WarrningPop"));
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(eng::PlayerPrefs::GetString("Selection3"), "Lock");
}

TEST_F(Selection, TwoQuickTapsOnATileLoadItsSceneOnce) {
  Open();
  Trace::ClearCaptured();
  Tap("LoadScene", scenes::kSlapDuel);
  Tap("LoadScene", scenes::kSlapDuel);
  Seconds(6.5);
  // Comparing the whole list catches a repeated request, which would add entries.
  EXPECT_EQ(Loads(), (std::vector<int>{scenes::kLoading, scenes::kSlapDuel}));
}

TEST_F(Selection, WithoutLocksEveryOverlayHidesAndNoKeyIsWritten) {
  SelectionScreen& s = Open();
  // Opening has already written the lock keys. They are wiped and Start is run again by hand, so a
  // key found below could only come from the run without locks.
  eng::PlayerPrefs::DeleteAll();
  s.LockToItems = false;
  s.Start();
  EXPECT_EQ(LocksShown(s), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("Selection1"));
}

TEST_F(Selection, TheGalleryShowsWithAPicturePermissionAndOpensThroughTheGate) {
  eng::Permissions::Configure(nlohmann::json::parse(
      R"({"denied": ["android.permission.WRITE_EXTERNAL_STORAGE",
                     "android.permission.READ_MEDIA_IMAGES"]})"));
  Open();
  EXPECT_FALSE(Shown("Gallery"));
  eng::World::Get().Clear();
  // Only the write permission stays denied, so the image permission alone is enough to show the
  // gallery.
  eng::Permissions::Configure(
      nlohmann::json::parse(R"({"denied": ["android.permission.WRITE_EXTERNAL_STORAGE"]})"));
  Open();
  ASSERT_TRUE(Shown("Gallery"));
  Tap("OpenGallery");
  Seconds(0.5);
  EXPECT_TRUE(Trace::OfKind("url").empty()) << "a grown-up first";
  PassGate();
  auto urls = Trace::OfKind("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "file://" + eng::Application::picturesPath());
}

}  // namespace
}  // namespace shelltest
