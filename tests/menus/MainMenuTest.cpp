// Scenario tests of the main menu: the logo intro, the first launch's acceptance panel, the
// exit dialog on the back key, the privacy panels and the two ways into the games.
#include "tests/scenes/ShellScenario.h"

#include "ads/AdsConsent.h"
#include "engine/core/Transform.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/ui/RectTransform.h"
#include "menus/ExitDialog.h"
#include "menus/LogoIntro.h"
#include "menus/MainMenus.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace shelltest {
namespace {

using play::PrintTo;

using eng::Trace;

// Opens the main menu in simulated time and follows it through object positions, control states
// and trace records. Two things that outlive a scene decide how it starts: LogoIntro::played,
// which tells whether the intro still has to run, and the stored policy, which tells whether the
// acceptance panel stands in the way. OpenAccepted settles both before loading, so tests of the
// buttons begin on a menu at rest, while the intro and launch tests load the scene themselves. Tap
// takes the name of an operation and Obj that of an object; "Play" is both.
class MainMenuScreen : public ShellScenario {
 protected:
  static eng::GameObject* Obj(const std::string& name) { return eng::GameObject::Find(name); }
  // The object must exist, as the result of Find is used unchecked.
  static eng::Vector3 Pos(const std::string& name) { return Obj(name)->transform()->position(); }
  static double Now() { return eng::Time::realtimeExact(); }
  // A control that cannot be found counts as one that does not react.
  static bool Reacts(const std::string& op) {
    eng::Control* c = play::ControlFor<eng::Control>(op);
    return c && c->interactable();
  }
  static int AdCalls(const std::string& call) {
    int n = 0;
    // The comparison binds tighter than +=, so each matching record adds 1.
    for (auto& r : Trace::OfKind("ad")) n += r["call"] == call;
    return n;
  }
  // Menu visit of a run that already showed the intro, policy accepted: everything in place.
  void OpenAccepted() {
    PolicyAccepted();
    // Has to be set before the scene loads, like the policy above; the intro would otherwise hold
    // the menu below the screen.
    LogoIntro::played = true;
    Load(scenes::kMainMenu);
    Seconds(2.5);
  }
};

TEST_F(MainMenuScreen, TheLogoChainPopsTheWordsPlaysTheHatSlidesTheMenuThenItsEntrance) {
  Load(scenes::kMainMenu);
  const double start = Now();
  // First moment (seconds after the screen opened) each step is seen under way.
  std::map<std::string, double> seen;
  // Keeps only the first moment a step is seen; later frames in which it still holds change
  // nothing.
  auto note = [&](const std::string& what, bool now) {
    if (now && !seen.count(what)) seen[what] = Now() - start;
  };
  auto* hat = Obj("HatAnim")->GetComponent<eng::SpriteAnimator>();
  bool titleSettled = false;
  for (int f = 0; f < 60 * 6; ++f) {
    Frames(1);
    for (const char* word : {"Wumble", "Zorpel", "Plonkett"})
      note(word, Obj(word)->transform()->localScale().x > 0);
    note("hat", hat->IsPlaying());
    // The menu waits one view height down, at -7.2. The small margin keeps float rounding from
    // passing for the start of the slide.
    note("slide", Pos("MainMenu").y > -7.2f + 1e-4f);
    note("in place", Pos("MainMenu").y == 0);
    // The title counts only once the menu itself has arrived, and |= keeps the result when later
    // frames differ.
    titleSettled |= seen.count("in place") && std::abs(Pos("Title").y - 0.17f) < 0.02f;
  }
  const double frame = 1.0 / 60;
  // The steps follow one another, so small delays add up; the allowance widens from 2 frames here
  // to 4 at the hat.
  EXPECT_NEAR(seen["Wumble"], 0, 2 * frame);
  EXPECT_NEAR(seen["Zorpel"], 0.5, 2 * frame);
  EXPECT_NEAR(seen["Plonkett"], 1.0, 3 * frame);
  EXPECT_NEAR(seen["hat"], 1.5, 4 * frame);
  // Fatal, because reading a missing step through [] would insert 0 and turn the comparisons below
  // into nonsense.
  ASSERT_TRUE(seen.count("slide"));
  EXPECT_GT(seen["slide"], seen["hat"] + 0.9) << "the hat's clip plays to its end first";
  EXPECT_NEAR(seen["in place"] - seen["slide"], 1.0, 2 * frame) << "a 1 s slide";
  EXPECT_EQ(Obj("Wumble")->transform()->localScale().x, 1);
  EXPECT_TRUE(titleSettled) << "the entrance brings the title back to its place";
  EXPECT_NEAR(Pos("Play").x, -2.17f, 1e-3f);
  EXPECT_NEAR(Pos("Play").y, -2.32f, 1e-3f);
}

TEST_F(MainMenuScreen, LaterVisitsOfTheRunStartInPlaceWithoutTheIntro) {
  Load(scenes::kMainMenu);
  Frames(2);
  // Empties the world but leaves static state alone, so the second load counts as a later visit of
  // the same run.
  eng::World::Get().Clear();
  Load(scenes::kMainMenu);
  Frames(2);
  EXPECT_EQ(Pos("MainMenu").y, 0);
  // Twice the 1.5 s after which the hat would start, so an intro running by mistake would show.
  Seconds(3);
  EXPECT_EQ(Obj("Wumble")->transform()->localScale().x, 0) << "the logo stays out of sight";
  EXPECT_FALSE(Obj("HatAnim")->GetComponent<eng::SpriteAnimator>()->IsPlaying());
  EXPECT_NEAR(Pos("Title").y, 0.17f, 1e-3f);
}

TEST_F(MainMenuScreen, AfterTheIntroTheArrowBobsOverPlayWhichBreathesAndTheStarsTwinkle) {
  PolicyAccepted();
  Load(scenes::kMainMenu);  // the first visit: the intro slides the menu up first
  // Long enough for the whole first visit: the hat starts after 1.5 s, its clip takes about
  // another second, the slide one more, and then comes the entrance.
  Seconds(7);
  float arrowLow = 1e9f, arrowHigh = -1e9f, playSmall = 1e9f, playBig = 0;
  std::map<std::string, std::pair<float, float>> alpha;  // each star's lowest and highest
  // These 2.5 s must contain a full bob, a full breath and a full twinkle of each star, or the
  // extremes below are not reached.
  for (int f = 0; f < 150; ++f) {
    Frames(1);
    const float y = Pos("PlayArrow").y;
    arrowLow = std::min(arrowLow, y);
    arrowHigh = std::max(arrowHigh, y);
    const float scale = Obj("Play")->transform()->localScale().x;
    playSmall = std::min(playSmall, scale);
    playBig = std::max(playBig, scale);
    for (int i = 0; i < 4; ++i) {
      const std::string name = "Twinkle" + std::to_string(i);
      const float a = Obj(name)->GetComponent<eng::CollectionSprite>()->color().a;
      // The first sample serves as both lowest and highest. On later frames try_emplace leaves the
      // entry as it is and only the next line widens it.
      auto [it, fresh] = alpha.try_emplace(name, a, a);
      it->second = {std::min(it->second.first, a), std::max(it->second.second, a)};
    }
  }
  EXPECT_NEAR(Pos("PlayArrow").x, Pos("Play").x, 1e-3f) << "the arrow stands over the button";
  EXPECT_NEAR(arrowHigh, -0.72f, 0.02f);
  EXPECT_NEAR(arrowLow, -0.92f, 0.02f) << "a 0.2 bob, in place after the slide";
  EXPECT_LT(playSmall, 1.02f);
  EXPECT_GT(playBig, 1.08f);
  // Compared exactly: each star has to go fully dark and fully bright, not just close to it.
  for (auto& [name, range] : alpha) EXPECT_EQ(range, std::make_pair(0.f, 1.f)) << name;
  Trace::ClearCaptured();
  Tap("Play_Btn");
  EXPECT_EQ(Trace::OfKind("nav").size(), 1u) << "the breathing button still answers";
}

TEST_F(MainMenuScreen, FirstLaunchAcceptanceStoresItWakesTheButtonsAndAsksForTheBanner) {
  AddAdManager();
  Load(scenes::kMainMenu);
  Seconds(6);
  EXPECT_TRUE(Shown("AdsConsent"));
  EXPECT_FALSE(Reacts("Play_Btn"));
  EXPECT_FALSE(Reacts("privacyBtn"));
  EXPECT_FALSE(Reacts("Play")) << "the duel-now button rests with them";
  PressBack();
  Seconds(0.5);
  // The dialog is parked at x = 10 and stands at 0 when it is in view; the other tests read it the
  // same way.
  EXPECT_EQ(Pos("ExitDialog").x, 10) << "no exit dialog before the policy is accepted";

  Trace::ClearCaptured();
  Tap("StartPolicyBtnClicked");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("PolicyOff"), 100);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ConsentSet"), 1);
  EXPECT_FALSE(Shown("AdsConsent"));
  EXPECT_TRUE(Reacts("Play_Btn"));
  EXPECT_TRUE(Reacts("privacyBtn"));
  EXPECT_TRUE(Reacts("Play"));
  // Checks at 2.9 s and 3.1 s enclose the 3 s delay from both sides.
  Seconds(2.9);
  EXPECT_EQ(AdCalls("ShowBanner"), 0);
  Seconds(0.2);
  EXPECT_EQ(AdCalls("ShowBanner"), 1) << "the banner 3 s after the acceptance";
}

TEST_F(MainMenuScreen, LaterLaunchesRemoveThePanelAndTimeTheBanner) {
  AddAdManager();
  PolicyAccepted();
  Load(scenes::kMainMenu);
  Frames(1);
  ASSERT_TRUE(Obj("AdsConsent")) << "the panel itself stays for a second";
  eng::Transform* panel = Obj("AdsConsent")->transform();
  for (int i = 0; i < panel->childCount(); ++i)
    EXPECT_FALSE(panel->GetChild(i)->gameObject()->activeSelf()) << "its children go at once";
  EXPECT_TRUE(Reacts("Play_Btn"));
  Seconds(1.05);
  EXPECT_FALSE(Shown("AdsConsent"));
  // One frame, 1.05 s and 1.8 s come to about 2.87 s, just short of the banner; the 0.3 s below
  // carry the clock past 3 s.
  Seconds(1.8);
  EXPECT_EQ(AdCalls("ShowBanner"), 0);
  Seconds(0.3);
  EXPECT_EQ(AdCalls("ShowBanner"), 1) << "3 s after the first accepted visit of the run";

  eng::World::Get().Clear();
  // Clearing the world took the manager with it, so the second visit needs a new one.
  AddAdManager();
  Trace::ClearCaptured();
  Load(scenes::kMainMenu);
  Frames(2);
  EXPECT_EQ(AdCalls("ShowBanner"), 1) << "at once on a later visit";
}

TEST_F(MainMenuScreen, BackKeyAfterAcceptanceSlidesTheDialogInAndRestsTheButtons) {
  OpenAccepted();
  ASSERT_TRUE(Reacts("Play_Btn"));
  PressBack();
  // The limits are read from the moving dialog: the slide must take some time, but no more than
  // 0.3 s and one frame.
  const double t = play::SecondsUntil([&] { return Pos("ExitDialog").x == 0; }, 1);
  EXPECT_GT(t, 0);
  EXPECT_LE(t, 0.3 + 1.0 / 60);
  EXPECT_FALSE(Shown("Exit_PopUp")) << "the hub opens no second exit popup here";
  EXPECT_FALSE(Reacts("Play_Btn"));
  EXPECT_FALSE(Reacts("privacyBtn"));
  Trace::ClearCaptured();
  Tap("Play_Btn");
  EXPECT_TRUE(Trace::OfKind("nav").empty());

  Tap("BtnNo");
  Seconds(0.35);
  EXPECT_EQ(Pos("ExitDialog").x, 10);
  EXPECT_TRUE(Reacts("Play_Btn"));
  EXPECT_TRUE(Reacts("privacyBtn"));

  // BtnNo has sent the dialog away, so it must be called in again before BtnYes can be reached.
  PressBack();
  Seconds(0.35);
  Tap("BtnYes");
  EXPECT_EQ(Trace::OfKind("quit").size(), 1u);
}

TEST_F(MainMenuScreen, WhileTheExitDialogIsUpItsVeilCoversTheMenuAndTheCornerButtonsRest) {
  OpenAccepted();
  EXPECT_FALSE(Shown("ExitVeil"));
  PressBack();
  Seconds(0.35);
  EXPECT_TRUE(Shown("ExitVeil"));
  EXPECT_EQ(Obj("ExitVeil")->transform()->position(), (eng::Vector3{0, 0, 0}))
      << "the veil covers the screen, it does not slide with the dialog";
  // Clicks are counted from here on, so the total of 2 at the end leaves no room for one from the
  // corner buttons.
  Trace::ClearCaptured();
  for (const char* corner : {"Open_Setting", "Open_RateUs"}) Tap(corner);
  EXPECT_TRUE(Trace::OfKind("click").empty()) << "the corner buttons do not answer";
  EXPECT_FALSE(Shown("Setting_PopUp"));
  EXPECT_FALSE(Shown("RateUs_PopUp"));
  EXPECT_FALSE(GameManagers::Pause);

  Tap("BtnNo");
  Seconds(0.35);
  EXPECT_FALSE(Shown("ExitVeil"));
  Tap("Open_Setting");
  EXPECT_EQ(Trace::OfKind("click").size(), 2u) << "BtnNo, then the settings button answers";
}

TEST_F(MainMenuScreen, BackKeyDoesNothingWhileThePrivacyPanelIsOpen) {
  OpenAccepted();
  Tap("privacyBtn");
  EXPECT_TRUE(Shown("PrivacyCheck"));
  // The flag is false while the panel is open, and the back key then has no effect. Closing the
  // panel with okBtn makes the key work again.
  EXPECT_FALSE(ExitDialog::exitcheck);
  PressBack();
  Seconds(0.5);
  EXPECT_EQ(Pos("ExitDialog").x, 10);
  Tap("okBtn");
  EXPECT_FALSE(Shown("PrivacyCheck"));
  PressBack();
  Seconds(0.5);
  EXPECT_EQ(Pos("ExitDialog").x, 0);
}

TEST_F(MainMenuScreen, BackKeyDoesNothingWhileThePrivacyPopupPausesTheMenu) {
  OpenAccepted();
  Tap("privacyBtn");
  Tap("OpenPrivacy");
  Seconds(0.5);
  ASSERT_TRUE(GameManagers::Pause);
  PressBack();
  Seconds(0.5);
  EXPECT_EQ(Pos("ExitDialog").x, 10) << "its buttons could not be pressed while paused";
  // Two layers have to go before the back key works: AcceptUs closes the popup and ends the pause,
  // okBtn closes the panel underneath.
  Tap("AcceptUs");
  Seconds(0.4);
  Tap("okBtn");
  PressBack();
  Seconds(0.5);
  EXPECT_EQ(Pos("ExitDialog").x, 0);
}

// One sound setting: the label names the test, the value is what gets stored, and heard tells
// whether the click's playing time may advance.
struct SoundSetting {
  const char* label;
  const char* value;
  bool heard;
};
class PrivacyClick : public MainMenuScreen, public ::testing::WithParamInterface<SoundSetting> {};

TEST_P(PrivacyClick, IsHeardThroughThePausedListenerOnlyWithSoundOn) {
  OpenAccepted();
  eng::PlayerPrefs::SetString("SoundVoul", GetParam().value);
  auto* menus = eng::World::Get().FindObjectOfType<MainMenus>();
  Trace::ClearCaptured();
  // Called on the component itself; opening the popup stops game time and pauses the listener,
  // which the checks below confirm together with the click.
  menus->OpenPrivacy();
  Frames(2);
  EXPECT_TRUE(eng::AudioListener::pause());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(GameManagers::Pause);
  // A held source stands still: the click moves on only where it is heard.
  EXPECT_EQ(menus->NormalSound->time() > 0, GetParam().heard);
  Seconds(0.4);
  EXPECT_NEAR(Obj("Privacy_POpUp")->GetComponent<eng::Image>()->color().a, 0.5f, 1e-3f);
  // The cast is unchecked, so the popup's first child must remain the sliding panel with a
  // RectTransform.
  auto* panel = static_cast<eng::RectTransform*>(Obj("Privacy_POpUp")->transform()->GetChild(0));
  EXPECT_EQ(panel->anchoredPosition().y, 0) << "the panel slid in on unscaled time";
}

INSTANTIATE_TEST_SUITE_P(SoundOnOff, PrivacyClick,
                         ::testing::Values(SoundSetting{"On", "on", true},
                                           SoundSetting{"Off", "off", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainMenuScreen, AcceptUsAlwaysLeavesTimeRunningAndNothingPaused) {
  OpenAccepted();
  Tap("privacyBtn");
  Tap("OpenPrivacy");
  Seconds(0.5);
  // A scale of 0.3 is neither stopped nor normal, so reading 1 afterwards proves that the value is
  // set outright and not restored.
  eng::Time::setTimeScale(0.3f);  // whatever they were before
  GameManagers::Pause = true;
  Tap("AcceptUs");
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(GameManagers::Pause);
  EXPECT_FALSE(eng::AudioListener::pause());
  Seconds(0.4);
  EXPECT_FALSE(Shown("Privacy_POpUp"));
}

TEST_F(MainMenuScreen, DuelNowGoesStraightToTheDuelAndPlayThroughTheLoadingScreen) {
  OpenAccepted();
  Trace::ClearCaptured();
  Tap("Play");
  Frames(2);
  EXPECT_EQ(Loads(), std::vector<int>{scenes::kSlapDuel});

  eng::World::Get().Clear();
  OpenAccepted();
  Trace::ClearCaptured();
  Tap("Play_Btn");
  // Long enough to reach the loading screen, but too short for it to move on, so it is the only
  // load in the list.
  Seconds(1);
  EXPECT_EQ(Loads(), std::vector<int>{scenes::kLoading});
}

TEST_F(MainMenuScreen, ThePolicyLinksAskAGrownUpFirst) {
  AddAdManager();
  // Loaded without accepting the policy, so the link is tapped on a first launch.
  Load(scenes::kMainMenu);
  Seconds(0.5);
  Tap("VisitPolicy");
  Seconds(0.5);
  EXPECT_TRUE(Shown("ParentalGate_PopUp"));
  EXPECT_TRUE(Trace::OfKind("url").empty());
  PassGate();
  ASSERT_EQ(Trace::OfKind("url").size(), 1u);
  EXPECT_EQ(Trace::OfKind("url")[0]["url"], "https://duoplay.example/privacy");
}

TEST_F(MainMenuScreen, RateUsInThePrivacyPopupOpensTheStoreOnlyAfterTheGate) {
  AddAdManager();
  OpenAccepted();
  Tap("privacyBtn");
  Tap("OpenPrivacy");
  Seconds(0.5);
  Trace::ClearCaptured();
  Tap("RateUS");
  EXPECT_EQ(Trace::OfKind("haptic").size(), 1u);
  EXPECT_TRUE(Shown("ParentalGate_PopUp"));
  EXPECT_TRUE(Trace::OfKind("url").empty()) << "nothing opens before a grown-up answers";
  Seconds(0.5);  // the panel has popped in
  Tap("Close");
  EXPECT_FALSE(Shown("ParentalGate_PopUp"));
  EXPECT_TRUE(Trace::OfKind("url").empty()) << "a closed gate opens nothing";

  // The closed gate has dropped its request: the second tap has to ask again, and passing opens
  // one address, not two.
  Tap("RateUS");
  PassGate();
  ASSERT_EQ(Trace::OfKind("url").size(), 1u);
  EXPECT_EQ(Trace::OfKind("url")[0]["url"],
            "market://details?id=" + eng::Application::identifier());
}

}  // namespace
}  // namespace shelltest
