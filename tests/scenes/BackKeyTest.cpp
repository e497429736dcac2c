// The back key answers on every screen with the hub: it opens that screen's exit popup, whose
// cancel gives the back key back; a popup the scene lacks changes nothing. Also the two ways of
// setting the volumes: the menus' music toggle (traced) and the games' plus, minus and sliders,
// and how a setting made in one carries into the other.
#include "tests/scenes/ShellScenario.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "shell/BackGroundMusic.h"
#include "shell/GameManagers.h"
#include "shell/UIController.h"

#include <gtest/gtest.h>

#include <string>

namespace shelltest {
namespace {

using play::PrintTo;

struct BackScreen {
  const char* label;
  int scene;
};
class BackKeyOn : public ShellScenario, public ::testing::WithParamInterface<BackScreen> {};

TEST_P(BackKeyOn, OpensTheExitPopupAndItsCancelGivesTheKeyBack) {
  Load(GetParam().scene);
  Seconds(1);
  ASSERT_FALSE(GameManagers::Pause) << "nothing is up when the screen has settled";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    PressBack();
    ASSERT_TRUE(Shown("Exit_PopUp"));
    EXPECT_TRUE(GameManagers::Pause);
    Frames(30);  // the pop-in settles
    Tap("Close_Exiit");
    Frames(30);
    EXPECT_FALSE(Shown("Exit_PopUp"));
    EXPECT_FALSE(GameManagers::Pause);
  }
  EXPECT_EQ(LogCount("UIController: no Exit_PopUp in this scene"), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyOn,
                         ::testing::Values(BackScreen{"Selection", scenes::kSelection},
                                           BackScreen{"TicTacToe", scenes::kTicTacToe},
                                           BackScreen{"SlapDuel", scenes::kSlapDuel},
                                           BackScreen{"CardMatch", scenes::kCardMatch},
                                           BackScreen{"FindObjects", scenes::kFindObjects},
                                           BackScreen{"PaperToss", scenes::kPaperToss},
                                           BackScreen{"ToyBox", scenes::kToyBox},
                                           BackScreen{"HandGameSolo", scenes::kHandGameSolo},
                                           BackScreen{"HandGameDuo", scenes::kHandGameDuo},
                                           BackScreen{"AdsDeveloper", scenes::kAdsDeveloper}),
                         play::ByLabel());

// An opener whose popup the scene lacks leaves the pause down and plays nothing.
TEST_F(ShellScenario, AnOpenerWithoutItsPopupChangesNothing) {
  auto* hub = eng::GameObject::Create("UIController")->AddComponent<UIController>();
  Frames(1);
  eng::Trace::ClearCaptured();
  hub->Open_Exit();
  hub->Open_Setting();
  EXPECT_FALSE(GameManagers::Pause);
  EXPECT_TRUE(eng::Trace::OfKind("sound").empty());
  EXPECT_TRUE(eng::Trace::OfKind("haptic").empty());
  EXPECT_EQ(LogCount("UIController: no Exit_PopUp in this scene"), 1);
}

// The music toggle's effect is seen in the trace: the music's volume goes to 0 and back.
TEST_F(ShellScenario, TheMusicToggleTracesTheMusicVolume) {
  PolicyAccepted();
  Load(scenes::kMainMenu);
  Seconds(1);
  Tap("Open_Setting");
  Frames(30);
  eng::Trace::ClearCaptured();
  Tap("Music_ClickBtn");
  Tap("Music_ClickBtn");
  std::vector<float> volumes;
  for (auto& r : eng::Trace::OfKind("music"))
    if (r["state"] == "volume") volumes.push_back(r["volume"].get<float>());
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0], 0);
  EXPECT_GT(volumes[1], 0);
}

float MusicVolume() {
  BackGroundMusic* music = BackGroundMusic::instance.get();
  return music && music->Music ? music->Music->volume : -1;
}
std::vector<float> TracedMusicVolumes() {
  std::vector<float> out;
  for (auto& r : eng::Trace::OfKind("music"))
    if (r["state"] == "volume") out.push_back(r["volume"].get<float>());
  return out;
}

// A game screen's settings popup in slider mode: minus and plus step the stored volume by a
// tenth, the slider shows it and it is heard at once; a drag on the slider stores what it shows;
// the next visit starts from the stored volumes.
TEST_F(ShellScenario, InAGameThePlusAndMinusChangeAndStoreTheVolume) {
  Load(scenes::kCardMatch);
  Seconds(1);
  UIController& hub = *UIController::instace;
  ASSERT_TRUE(hub.UseSlider && !hub.UseButtons);
  EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("SoundVoul", -1), 1) << "a missing volume is full";
  Tap("Open_Setting");
  Frames(30);
  eng::Trace::ClearCaptured();

  Tap("ClickSoundNeg");
  Tap("ClickSoundNeg");
  EXPECT_NEAR(eng::PlayerPrefs::GetFloat("SoundVoul", -1), 0.8f, 1e-5);
  EXPECT_NEAR(hub.SoundSlider->value(), 0.8f, 1e-5);
  EXPECT_NEAR(eng::AudioListener::volume(), 0.8f, 1e-5);
  Tap("ClickSoundPlus");
  EXPECT_NEAR(eng::PlayerPrefs::GetFloat("SoundVoul", -1), 0.9f, 1e-5);
  Tap("ClickSoundPlus");
  Tap("ClickSoundPlus");  // already full: nothing more
  EXPECT_NEAR(eng::PlayerPrefs::GetFloat("SoundVoul", -1), 1.f, 1e-5);

  Tap("ClickMusicNeg");
  EXPECT_NEAR(eng::PlayerPrefs::GetFloat("MusicVoul", -1), 0.9f, 1e-5);
  EXPECT_NEAR(hub.MusicSlider->value(), 0.9f, 1e-5);
  EXPECT_NEAR(MusicVolume(), 0.9f, 1e-5);
  ASSERT_EQ(TracedMusicVolumes().size(), 1u);

  // A press near the left end of the sound slider turns the sound almost off.
  const eng::Rect track =
      static_cast<eng::RectTransform*>(eng::GameObject::Find("SoundSlider")->transform())
          ->ScreenRect();
  eng::Input::QueuePointerMove({track.x + 10, track.y + track.height / 2});
  eng::Input::QueuePointerDown({track.x + 10, track.y + track.height / 2});
  Frames(1);
  eng::Input::QueuePointerUp();
  Frames(1);
  const float dragged = eng::PlayerPrefs::GetFloat("SoundVoul", -1);
  EXPECT_LT(dragged, 0.1f);
  EXPECT_NEAR(hub.SoundSlider->value(), dragged, 1e-5);
  EXPECT_NEAR(eng::AudioListener::volume(), dragged, 1e-5);

  // The next game starts with them.
  Load(scenes::kPaperToss);
  Frames(2);
  EXPECT_NEAR(UIController::instace->SoundSlider->value(), dragged, 1e-5);
  EXPECT_NEAR(UIController::instace->MusicSlider->value(), 0.9f, 1e-5);
  EXPECT_NEAR(eng::AudioListener::volume(), dragged, 1e-5);
  EXPECT_NEAR(MusicVolume(), 0.9f, 1e-5);
}

// The menus store "on"/"off", the games volumes, under the same keys: sound and music switched
// off in the menus stay off in a game, and a game's volume reads as on or off in the menus.
TEST_F(ShellScenario, ASettingMadeInTheMenusHoldsInTheGamesAndBack) {
  PolicyAccepted();
  Load(scenes::kMainMenu);
  Seconds(1);
  Tap("Open_Setting");
  Frames(30);
  Tap("Sound_ClickBtn");
  Tap("Music_ClickBtn");
  ASSERT_EQ(eng::PlayerPrefs::GetString("SoundVoul"), "off");

  Load(scenes::kCardMatch);
  Frames(2);
  EXPECT_EQ(eng::AudioListener::volume(), 0) << "switched off in the menus, silent in the game";
  EXPECT_EQ(MusicVolume(), 0);
  EXPECT_EQ(UIController::instace->SoundSlider->value(), 0);
  Tap("Open_Setting");
  Frames(30);
  Tap("ClickMusicPlus");
  EXPECT_NEAR(MusicVolume(), 0.1f, 1e-5);

  Load(scenes::kMainMenu);
  Frames(2);
  EXPECT_EQ(UIController::instace->i1, 2) << "sound still off";
  EXPECT_EQ(UIController::instace->i2, 1) << "the music turned up in the game is on";
  EXPECT_NEAR(MusicVolume(), 0.3f, 1e-5) << "at the menus' loudness";
}

}  // namespace
}  // namespace shelltest
