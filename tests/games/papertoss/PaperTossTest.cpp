// Scenario tests of the paper toss on its real scene: the stored level, charging and release,
// the throws that land and those that do not, the end of a level (once, with one result, and
// only once no ball is in the air), balls reused from the pool, the pause, the how-to-play
// popup, a scripted win, and pictures of a throw.
#include "tests/games/papertoss/PaperTossScenario.h"

#include "engine/harness/Runner.h"
#include "engine/harness/Script.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Slider.h"
#include "shell/GameManagers.h"
#include "toolkit/ObjectPooler.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace papertoss_test {
namespace {

class PaperToss : public PaperTossScenario {};

int Times(const std::vector<std::string>& v, const std::string& x) {
  return static_cast<int>(std::count(v.begin(), v.end(), x));
}

// ---- the stored level ----

TEST_F(PaperToss, FirstStartCreatesLevelOneAndEachLevelGivesItsBalls) {
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("ThrowPaperLevel"));
  PaperController& game = Start();
  EXPECT_EQ(StoredLevel(), 1);
  EXPECT_EQ(game.levelNumber, 1);
  EXPECT_EQ(game.totalPaperTarget, 2);
  EXPECT_EQ(game.totalPaperChance, 5);
  EXPECT_EQ(game.txPapersTarget->text, "0/2");
  EXPECT_EQ(game.txPapersChances->text, "5");

  struct Case {
    int stored, level, target, chances;
  };
  // A stored level the scene does not have plays the nearest one it has.
  for (Case c : {Case{3, 3, 4, 7}, Case{4, 4, 5, 8}, Case{9, 4, 5, 8}, Case{0, 1, 2, 5}}) {
    eng::PlayerPrefs::SetInt("ThrowPaperLevel", c.stored);
    PaperController& g = Start();
    EXPECT_EQ(g.levelNumber, c.level) << "stored " << c.stored;
    EXPECT_EQ(g.totalPaperTarget, c.target) << "stored " << c.stored;
    EXPECT_EQ(g.totalPaperChance, c.chances) << "stored " << c.stored;
  }
}

// The win stores the next level (4 leads to 1); a loss keeps the stored level.
TEST_F(PaperToss, AWinAdvancesTheStoredLevelAndALossKeepsIt) {
  struct Case {
    int level;
    bool win;
    int storedAfter;
  };
  for (Case c : {Case{1, true, 2}, Case{4, true, 1}, Case{3, false, 3}}) {
    PaperController& game = Start(c.level);
    if (c.win) {
      game.counterPaper = game.totalPaperTarget - 1;
      ThrowIn();
    } else {
      game.totalPaperChance = 1;
      ThrowShort();
    }
    ASSERT_TRUE(UntilSettled(game)) << "level " << c.level;
    Seconds(1.2);
    EXPECT_EQ(StoredLevel(), c.storedAfter) << "level " << c.level;
    auto results = Toss("result");
    ASSERT_EQ(results.size(), 1u) << "level " << c.level;
    EXPECT_EQ(results[0]["result"], c.win ? "won" : "lost");
    eng::Trace::ClearCaptured();
  }
}

// ---- charging and release ----

// A quick tap charges less than 2: nothing is thrown, no ball is used, and the bar that had
// started to fill falls back to 0 over 0.2 s.
TEST_F(PaperToss, AQuickTapThrowsNothingAndTheBarFallsBack) {
  PaperController& game = Start();
  Press(kAboveTheBin);
  Frames(15);  // 0.25 s: a charge of 1.5
  EXPECT_NEAR(game.throwBar->value(), 1.6f, 0.11f);
  Release();
  EXPECT_TRUE(Toss("throw").empty());
  EXPECT_EQ(game.totalPaperChance, 5);
  EXPECT_EQ(game.throwForce, 0);
  EXPECT_EQ(game.BallsInFlight(), 0);
  EXPECT_EQ(Toss("short").size(), 1u);
  EXPECT_FALSE(eng::GameObject::Find("PaperBall")) << "no ball came out of the pool";
  Frames(5);
  EXPECT_GT(game.throwBar->value(), 0.05f);
  EXPECT_LT(game.throwBar->value(), 1.4f);
  Frames(8);
  EXPECT_EQ(game.throwBar->value(), 0);
}

// Holding long stops the charge at about the maximum; the bar stays full until the release,
// and the throw is traced with its charge and the aimed point.
TEST_F(PaperToss, ALongHoldStopsAtTheMaximumAndTheBarStaysFull) {
  PaperController& game = Start();
  Press(kAboveTheBin);
  Seconds(2);
  const float step = game.throwForceIncrementSpeed / 60;
  EXPECT_GE(game.throwForce, game.maxThrowForce);
  EXPECT_LT(game.throwForce, game.maxThrowForce + step + 1e-4f);
  EXPECT_FLOAT_EQ(game.throwBar->normalizedValue(), 1);
  Seconds(1);
  EXPECT_LT(game.throwForce, game.maxThrowForce + step + 1e-4f);
  EXPECT_FLOAT_EQ(game.throwBar->normalizedValue(), 1);
  Release();
  auto throws = Toss("throw");
  ASSERT_EQ(throws.size(), 1u);
  EXPECT_NEAR(throws[0]["charge"].get<float>(), game.maxThrowForce, step + 1e-4f);
  EXPECT_EQ(throws[0]["aimedAt"], "BackWall");
  EXPECT_NEAR(throws[0]["aim"][2].get<float>(), 2.5f, 1e-3f) << "on the back wall's face";
  EXPECT_EQ(throws[0]["chances"], 4);
  EXPECT_EQ(game.totalPaperChance, 4);
  EXPECT_EQ(LogCount("Hit BackWall"), 1);
  Frames(12);
  EXPECT_EQ(game.throwBar->value(), 0);
}

// A release that aims at nothing the throws may aim at costs nothing.
TEST_F(PaperToss, AReleaseThatAimsAtNothingCostsNothing) {
  PaperController& game = Start();
  game.layerMask = 0;
  ThrowIn();
  EXPECT_TRUE(Toss("throw").empty());
  EXPECT_EQ(Toss("no-aim").size(), 1u);
  EXPECT_EQ(game.totalPaperChance, 5);
  EXPECT_EQ(game.throwForce, 0);
}

// ---- landing and the end of a level ----

// A ball that lands counts once: it stops in the bin, gravity and collider off, and stays
// there; its landing is traced, sounded and shown on the bin's score.
TEST_F(PaperToss, ABallThatLandsCountsOnceAndStaysInTheBin) {
  PaperController& game = Start();
  ThrowIn();
  ASSERT_TRUE(UntilSettled(game));
  auto settled = Toss("settled");
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0]["why"], "landed");
  Seconds(2);
  EXPECT_EQ(game.counterPaper, 1);
  EXPECT_EQ(Toss("landed").size(), 1u);
  EXPECT_EQ(LogCount("Ball In backet"), 1);
  auto* score = eng::GameObject::Find("PaperScroe")->GetComponent<PaperScroe>();
  EXPECT_EQ(score->ballCounter, 1);
  EXPECT_EQ(score->txScore->text, "1");
  EXPECT_EQ(game.txPapersTarget->text, "1/2");
  eng::GameObject* ball = eng::GameObject::Find("PaperBall");
  ASSERT_NE(ball, nullptr);
  EXPECT_FALSE(ball->GetComponent<eng::Collider>()->enabled());
  EXPECT_FALSE(ball->GetComponent<eng::Rigidbody>()->useGravity);
  eng::Vector3 p = ball->transform()->position();
  EXPECT_LT(std::hypot(p.x, p.z - 1.95f), 0.48f) << "inside the bin";
  EXPECT_GT(p.y, 0.0f);
  EXPECT_LT(p.y, 0.7f + 0.12f) << "at most peeking out over the rim";
}

// Each way a thrown ball stops counting as in the air: landed, at rest, out of the room, or
// too long in the air.
TEST_F(PaperToss, AThrownBallSettlesEachWayItCan) {
  struct Case {
    const char* why;
    bool landing;
    std::function<void(PaperController&)> setUp;
  };
  const Case cases[] = {
      {"landed", true, [](PaperController&) {}},
      {"rest", false, [](PaperController&) {}},
      {"out", false,
       [](PaperController& g) {
         g.roomBounds = {{-1, -1, -1}, {1, 5, 0.5f}};
       }},
      {"timeout", false, [](PaperController& g) { g.maxFlightTime = 0.1f; }},
  };
  for (const Case& c : cases) {
    eng::Trace::ClearCaptured();
    PaperController& game = Start();
    c.setUp(game);
    if (c.landing)
      ThrowIn();
    else
      ThrowShort();
    EXPECT_EQ(game.BallsInFlight(), 1) << c.why;
    ASSERT_TRUE(UntilSettled(game)) << c.why;
    auto settled = Toss("settled");
    ASSERT_EQ(settled.size(), 1u) << c.why;
    EXPECT_EQ(settled[0]["why"], c.why);
  }
}

// The last ball decides the level only once it has come down. When it lands for the target
// the level is won, not lost; when it does not, it is lost; either way exactly one result,
// one popup, one analytics end, and the stored level moves only on the win.
TEST_F(PaperToss, TheLastBallDecidesTheLevelOnceItHasComeDown) {
  for (bool lands : {true, false}) {
    eng::Trace::ClearCaptured();
    PaperController& game = Start(1);
    ThrowIn();
    ASSERT_TRUE(UntilSettled(game));
    game.totalPaperChance = 1;  // one landed; the last ball now decides
    if (lands)
      ThrowIn();
    else
      ThrowShort();
    EXPECT_EQ(game.totalPaperChance, 0);
    Frames(3);
    EXPECT_TRUE(Toss("result").empty()) << "the last ball is still in the air";
    EXPECT_FALSE(game.stopController);
    ASSERT_TRUE(UntilSettled(game));
    Seconds(3);
    auto results = Toss("result");
    ASSERT_EQ(results.size(), 1u) << (lands ? "lands" : "falls short");
    EXPECT_EQ(results[0]["result"], lands ? "won" : "lost");
    auto popups = PopupsShown();
    EXPECT_EQ(Times(popups, "LevelComplete_PopUp"), lands ? 1 : 0);
    EXPECT_EQ(Times(popups, "LevelFailed_PopUp"), lands ? 0 : 1);
    EXPECT_EQ(LogCount("Level Completed"), lands ? 1 : 0);
    EXPECT_EQ(LogCount("Level Failed"), lands ? 0 : 1);
    EXPECT_EQ(LevelStatuses(),
              (std::vector<std::string>{"Started", lands ? "Completed" : "Failed"}));
    EXPECT_EQ(StoredLevel(), lands ? 2 : 1);
    EXPECT_TRUE(game.stopController);
    GameManagers::SetPause(false);
  }
}

// After the end nothing charges or throws, while a ball still in the air lands and counts.
TEST_F(PaperToss, AfterTheEndNothingChargesOrThrows) {
  PaperController& game = Start(1);
  ThrowIn();
  game.counterPaper = game.totalPaperTarget;  // won while the ball is still flying
  Frames(1);
  EXPECT_EQ(Toss("result").size(), 1u);
  ASSERT_TRUE(UntilSettled(game));
  EXPECT_EQ(game.counterPaper, 3) << "the ball in the air landed after the win and counted";
  EXPECT_EQ(Toss("result").size(), 1u);
  GameManagers::SetPause(false);
  Hold(kAboveTheBin, 60);
  EXPECT_EQ(Toss("throw").size(), 1u);
  EXPECT_EQ(game.throwForce, 0);
}

// The pool holds fewer balls than level 4 gives. Reused balls, landed ones included, start
// fresh and land and count like new ones, so the level can be won.
TEST_F(PaperToss, ReusedBallsLandAndCountLikeNewOnes) {
  PaperController& game = Start(4);
  auto* pool = ObjectPooler::Instance();
  ASSERT_LT(pool->pools[0].size, game.totalPaperChance);
  std::set<eng::GameObject*> balls;
  for (int i = 0; i < game.totalPaperTarget; ++i) {
    ThrowIn();
    eng::GameObject* thrown = pool->poolDictionary["Papers"].back().get();
    balls.insert(thrown);
    EXPECT_TRUE(thrown->GetComponent<eng::Rigidbody>()->useGravity) << "throw " << i;
    EXPECT_TRUE(thrown->GetComponent<eng::Collider>()->enabled()) << "throw " << i;
    ASSERT_TRUE(UntilSettled(game));
    EXPECT_EQ(game.counterPaper, i + 1) << "throw " << i;
  }
  EXPECT_LT(balls.size(), static_cast<size_t>(game.totalPaperTarget)) << "balls were reused";
  Seconds(1.5);
  auto results = Toss("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["result"], "won");
  EXPECT_EQ(Times(PopupsShown(), "LevelComplete_PopUp"), 1);
}

// ---- pause, buttons and the how-to-play popup ----

// While a popup has raised the pause flag, holding does not charge and releasing does not
// throw; a press that starts on a button does not charge either, so closing the popup later
// throws nothing.
TEST_F(PaperToss, NoChargeOrThrowWhileAPopupIsUpOrFromAButton) {
  PaperController& game = Start();
  GameManagers::SetPause(true);
  Hold(kAboveTheBin, kLandingHold);
  EXPECT_EQ(game.throwForce, 0);
  EXPECT_TRUE(Toss("throw").empty());
  GameManagers::SetPause(false);

  eng::Button* settings = ButtonFor("Open_Setting");
  ASSERT_NE(settings, nullptr);
  Hold(*settings->ScreenCenter(), kLandingHold);
  EXPECT_TRUE(Shown("Setting_PopUp"));
  EXPECT_EQ(game.throwForce, 0);
  Seconds(0.5);
  Hold(kAboveTheBin, kLandingHold);  // on the popup's veil
  EXPECT_EQ(game.throwForce, 0);
  Tap("Close_Setting");
  Seconds(0.5);
  EXPECT_FALSE(GameManagers::Pause);
  EXPECT_TRUE(Toss("throw").empty());
  EXPECT_EQ(game.totalPaperChance, 5);
  ThrowIn();
  EXPECT_EQ(Toss("throw").size(), 1u) << "with the popup gone throws work again";
}

// On the first visit the how-to-play popup is up: throws wait until it is closed.
TEST_F(PaperToss, TheHowToPlayPopupComesFirstOnTheFirstVisit) {
  PaperController& game = Start(0, /*withTutorial=*/true);
  Frames(1);
  EXPECT_TRUE(Shown("Tutorial_PopUp"));
  ThrowIn();
  EXPECT_TRUE(Toss("throw").empty());
  Seconds(0.5);
  Tap("UnActive");
  Seconds(0.5);
  ThrowIn();
  EXPECT_EQ(Toss("throw").size(), 1u);
  EXPECT_EQ(game.totalPaperChance, 4);
}

// ---- a scripted game ----

// The script beside this test closes the how-to-play popup and throws at the bin until the
// first level is won, as a player would from the command line.
TEST_F(PaperToss, AScriptedSequenceOfAimedThrowsWinsLevelOne) {
  auto script =
      eng::LoadScriptFile(std::string(DUOPLAY_TESTS_DIR) + "/games/papertoss/win-level-1.txt");
  ASSERT_TRUE(script.ok());
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("papertoss-script-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  eng::Options o;
  o.headless = true;
  o.dataDir = dir.string();
  o.scene = "PaperToss";
  eng::Runner runner;
  ASSERT_EQ(runner.Run(o, script.commands), 0);
  auto results = Toss("result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["result"], "won");
  EXPECT_EQ(results[0]["level"], 1);
  EXPECT_EQ(Toss("throw").size(), 2u);
  EXPECT_EQ(Times(PopupsShown(), "LevelComplete_PopUp"), 1);
  EXPECT_EQ(results[0]["next"], 2) << "level 2 stored";
  fs::remove_all(dir);
}

// ---- pictures ----

// A charged throw in flight and a ball in the bin. With DUOPLAY_SHOTS=<dir> each is saved as a
// PNG for a person to look at.
TEST_F(PaperToss, DrawsAThrowInFlightAndABallInTheBin) {
  ASSERT_TRUE(eng::Graphics::Init());
  auto shot = [](const std::string& name) {
    eng::Graphics::RenderFrame();
    if (const char* dir = std::getenv("DUOPLAY_SHOTS")) {
      EXPECT_TRUE(eng::Graphics::SavePNG(std::string(dir) + "/" + name + ".png"));
    }
  };
  PaperController& game = Start();
  Seconds(0.5);
  shot("papertoss-start");
  Press(kAboveTheBin);
  Frames(kLandingHold);
  shot("papertoss-charge");
  Release();
  Frames(4);
  shot("papertoss-throw");
  ASSERT_TRUE(UntilSettled(game));
  Seconds(1.5);  // the sparkles have gone
  shot("papertoss-bin");
  game.counterPaper = 1;
  ThrowIn();
  ASSERT_TRUE(UntilSettled(game));
  Seconds(4);
  shot("papertoss-won");
  int errors = 0;
  for (auto& r : eng::Trace::OfKind("log")) errors += r["level"] == "error";
  EXPECT_EQ(errors, 0) << "a picture or a sound failed to load";
}

}  // namespace
}  // namespace papertoss_test
