// The selection screen's watch popup plays a real rewarded video from the ad manager: a video
// watched to its reward unlocks the entry for good; no manager or no video shows the warning
// and keeps the lock.
#include "tests/ads/AdsScenario.h"

#include "ads/MobAdsNetwork.h"
#include "engine/core/Prefs.h"
#include "menus/SelectionScreen.h"
#include "scenes/GameScenes.h"

namespace adstest {
namespace {

class WatchToUnlock : public AdsScenario {
 protected:
  // Start-up until the ads have loaded (the main menu is on), then the selection screen.
  void OpenSelectionWithAds() {
    Load(scenes::kStartUp);
    Seconds(8);
    ASSERT_NE(MobAdsNetwork::instance.get(), nullptr);
    Load(scenes::kSelection);
    Seconds(1);
  }
};

TEST_F(WatchToUnlock, AVideoWatchedToItsRewardUnlocksTheEntry) {
  Set("ads.rewardSeconds", 2);
  Set("ads.closeSeconds", 3);
  OpenSelectionWithAds();
  Tap("Open_WatchPopUP", 2);
  Seconds(0.5);
  Tap("YesWantToWAtchAD");
  EXPECT_EQ(Calls("ShowRewardedAd").size(), 1u);
  EXPECT_EQ(Calls("ShowRewardedAd").front()["adLocation"], "unlock");
  Seconds(2.5);  // the countdown ends: the reward is earned
  EXPECT_EQ(eng::PlayerPrefs::GetString("Selection2"), "UnLock");
  Seconds(1);
  TapNamed("TestAdClose");
  Seconds(1);
  EXPECT_FALSE(Shown("WatchADPOpUp"));
  EXPECT_FALSE(Shown("WarrningPop"));
}

TEST_F(WatchToUnlock, WithoutAnAdManagerTheWarningShowsAndTheLockStays) {
  Load(scenes::kSelection);
  Seconds(1);
  Tap("Open_WatchPopUP", 2);
  Seconds(0.5);
  Tap("YesWantToWAtchAD");
  Seconds(0.5);
  EXPECT_TRUE(Shown("WarrningPop"));
  EXPECT_EQ(eng::PlayerPrefs::GetString("Selection2"), "Lock");
}

}  // namespace
}  // namespace adstest
