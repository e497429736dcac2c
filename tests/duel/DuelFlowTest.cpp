// Scenario tests of the slap duel (build index 5) with its real fighters: modes, picks, draws,
// the taps that may and may not slap, the computer's slap, the match end, the result popup and
// the console lines, all read from the trace and the scene's objects. Fixed seed throughout.
#include "tests/support/Play.h"

#include "analytics/ByteBrewAnalytics.h"
#include "duel/CharacterHandler.h"
#include "duel/GameplayDesign.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/harness/Modules.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/GameScenes.h"
#include "sdk/analytics/Analytics.h"
#include "shell/GameManagers.h"
#include "shell/UIController.h"
#include "toolkit/KeyFocus.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace duel_test {
namespace {

using play::PrintTo;

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kDuelScene = 5;
constexpr double kFrame = 1.0 / 60;
constexpr double kTick = kFrame + 1e-6;  // one frame of slack on a measured delay
// Screen points with no UI on them while a slap is due: the middle, and one on each half.
constexpr eng::Vector2 kMiddle{640, 330};
constexpr eng::Vector2 kLeftHalf{300, 400};
constexpr eng::Vector2 kRightHalf{980, 400};

// The duel's own console lines; other components may log too.
const std::vector<std::string> kDuelLines = {"Draw",    "Player1Win", "Player2Win", "Detect1",
                                             "Detect2", "Win1",       "Dead1",      "Win2",
                                             "Dead2",   "1",          "2"};

// ---- driving the scene ----

void Frames(int n) {
  for (int i = 0; i < n; ++i) eng::World::Get().Frame(kFrame);
}
void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
double Now() { return eng::Time::realtimeExact(); }
// Frames until pred holds; false when it still does not after `limit` seconds.
bool RunUntil(const std::function<bool()>& pred, double limit = 8) {
  for (double waited = 0; waited < limit; waited += kFrame) {
    if (pred()) return true;
    eng::World::Get().Frame(kFrame);
  }
  return pred();
}

eng::Button* ButtonFor(const std::string& op, std::optional<int> arg = std::nullopt) {
  for (eng::Button* b : eng::World::Get().FindObjectsOfType<eng::Button>())
    if (b->BoundTo(op, arg)) return b;
  return nullptr;
}
// A press on a screen point (the frame in which a slap happens), then the release.
void TapAt(eng::Vector2 p) {
  eng::Input::QueuePointerMove(p);
  eng::Input::QueuePointerDown(p);
  Frames(1);
  eng::Input::QueuePointerUp();
  Frames(1);
}
// A real tap on a control's centre; `beforeRelease` runs right before the click's frame.
void Tap(const std::string& op, std::optional<int> arg = std::nullopt,
         const std::function<void()>& beforeRelease = {}) {
  eng::Button* b = ButtonFor(op, arg);
  ASSERT_NE(b, nullptr) << "no active button bound to " << op;
  auto c = b->ScreenCenter();
  ASSERT_TRUE(c.has_value()) << op << " is not on screen";
  eng::Input::QueuePointerMove(*c);
  eng::Input::QueuePointerDown(*c);
  Frames(1);
  eng::Input::QueuePointerUp();
  if (beforeRelease) beforeRelease();
  Frames(1);
}

// ---- reading what happened ----

// The duel's trace records of one kind ("pick", "round", "slap", "health", ...).
std::vector<Json> Duel(const std::string& what) {
  std::vector<Json> out;
  for (auto& r : eng::Trace::OfKind("duel"))
    if (r["what"] == what) out.push_back(r);
  return out;
}
std::vector<Json> PanelShown(const std::string& object) {
  std::vector<Json> out;
  for (auto& r : eng::Trace::OfKind("panel"))
    if (r["object"] == object && r["state"] == "shown") out.push_back(r);
  return out;
}
std::vector<std::string> DuelLines() {
  std::vector<std::string> out;
  for (auto& r : eng::Trace::OfKind("log")) {
    const std::string text = r["text"];
    if (r["level"] == "info" && std::ranges::find(kDuelLines, text) != kDuelLines.end())
      out.push_back(text);
  }
  return out;
}
int Warnings(const std::string& part) {
  int n = 0;
  for (auto& r : eng::Trace::OfKind("log"))
    n += r["level"] == "warning" && r["text"].get<std::string>().find(part) != std::string::npos;
  return n;
}
bool Active(const char* name) {
  eng::GameObject* o = eng::GameObject::Find(name);
  return o && o->activeInHierarchy();
}
double T(const Json& r) { return r["t"].get<double>(); }

// ---- playing rounds ----

// The computer's pick is the next draw of the one random source, made in the click of player
// 1's pick: seeding right before that click lets a test choose what the computer plays.
void PickAgainstComputer(Move player1, Move computer) {
  uint64_t seed = 1;
  for (;; ++seed) {
    eng::Random::Seed(seed);
    if (eng::Random::Range(1, 4) == static_cast<int>(computer)) break;
  }
  Tap("Player1SelectMove", static_cast<int>(player1), [seed] { eng::Random::Seed(seed); });
}

// Both picks, the swings, the hands and the check 0.7 s later. Returns when it was decided.
double PlayRoundTo(GameplayDesign& d, Move p1, Move p2) {
  const size_t rounds = Duel("round").size();
  if (d.mode == Mode::PlayerVsPc) {
    PickAgainstComputer(p1, p2);
  } else {
    Tap("Player1SelectMove", static_cast<int>(p1));
    Tap("Player2SelectMove", static_cast<int>(p2));
  }
  EXPECT_TRUE(RunUntil([&] { return Duel("round").size() > rounds; })) << "never decided";
  return Duel("round").empty() ? 0 : T(Duel("round").back());
}

// A round won by `winner` (1 or 2), slapped by a tap in the middle unless the computer slaps,
// played on until the next round's panel is back or the match is over.
void WinRound(GameplayDesign& d, int winner) {
  const size_t hits = Duel("health").size();
  PlayRoundTo(d, Move::Rock, winner == 1 ? Move::Sccior : Move::Paper);
  if (winner == 1 || d.mode == Mode::PlayerVsPlayer) {
    ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 1));
    TapAt(kMiddle);
  }
  ASSERT_TRUE(RunUntil([&] { return Duel("health").size() > hits; }, 3)) << "the slap never hit";
  ASSERT_TRUE(RunUntil([&] { return Active("player1Ui_Popup") || d.StopGameplay; }, 2));
}

class DuelFlow : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::ranges::replace(name, '/', '_');
    dir_ = fs::path(::testing::TempDir()) / ("duel-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::Application::SetDataPath(dir_.string());
    eng::Settings::Set({{"analytics", {{"initSeconds", 0.1}, {"fetchSeconds", 100.0}}}});
    eng::Time::Reset(1766491200.0);  // every test on the same clock
    eng::InstallEngineModules();
    eng::Random::Seed(20261223);
    scenes::RegisterGameScenes();
    play::TutorialsSeen();
    eng::Trace::StartCapture();
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The duel scene, with the start-up scene's kept-alive analytics sender or on its own.
  GameplayDesign& Start(bool withAnalytics = true) {
    if (withAnalytics)
      eng::GameObject::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    EXPECT_TRUE(eng::SceneManager::LoadImmediately(kDuelScene));
    Frames(2);
    auto all = eng::World::Get().FindObjectsOfType<GameplayDesign>();
    EXPECT_EQ(all.size(), 1u);
    return *all.front();
  }
  GameplayDesign& StartIn(int modeButton) {
    GameplayDesign& d = Start();
    Tap("ModeSet", modeButton);
    Seconds(0.5);
    return d;
  }

  fs::path dir_;
};

// ---- modes and picks ----

TEST_F(DuelFlow, AgainstTheComputerOnlyPlayerOnePicksAndTheComputerDrawsInTheSameClick) {
  GameplayDesign& d = Start();
  EXPECT_TRUE(d.StopGameplay) << "no slap during the mode choice";
  EXPECT_TRUE(Active("mode_Popup"));
  Tap("ModeSet", 2);
  Seconds(0.5);
  EXPECT_EQ(d.mode, Mode::PlayerVsPc);
  EXPECT_FALSE(d.StopGameplay);
  EXPECT_FALSE(Active("mode_Popup"));
  EXPECT_TRUE(Active("player1Ui_Popup"));
  EXPECT_TRUE(Active("player1Bar_Popup"));
  EXPECT_TRUE(Active("player2Bar_Popup"));

  Tap("Player1SelectMove", 2);
  const auto picks = Duel("pick");
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[0]["player"], 1);
  EXPECT_EQ(picks[1]["player"], 2);
  EXPECT_EQ(picks[1]["computer"], true);
  EXPECT_EQ(picks[0]["frame"], picks[1]["frame"]);
  EXPECT_TRUE(d.player2Ready);
  EXPECT_NE(d.player2Move, Move::None);

  // A whole match against the computer, whatever it draws: player 2's panel never shows.
  for (int turn = 1; turn < 40 && !d.StopGameplay; ++turn) {
    ASSERT_TRUE(RunUntil([&] {
      return d.allowSlap || (Active("player1Ui_Popup") && !d.player1Ready) || d.StopGameplay;
    }));
    if (d.StopGameplay) break;
    if (!d.allowSlap)
      Tap("Player1SelectMove", 1 + turn % 3);
    else if (d.player1Win)
      TapAt(kLeftHalf);
    else
      ASSERT_TRUE(RunUntil([&] { return !d.allowSlap; }, 2)) << "the computer slaps";
  }
  EXPECT_TRUE(d.StopGameplay) << "the match should be over";
  EXPECT_TRUE(PanelShown("player2Ui_Popup").empty());
  EXPECT_EQ(ButtonFor("Player2SelectMove"), nullptr);
}

TEST_F(DuelFlow, ModeValuesOtherThanOneAndTwoKeepTwoPlayers) {
  GameplayDesign& d = Start();
  d.ModeSet(7);
  Seconds(0.5);
  EXPECT_EQ(d.mode, Mode::PlayerVsPlayer);
  EXPECT_TRUE(Active("player2Ui_Popup"));
}

// Children tap twice: the second mode button, tapped while the panel closes, changes nothing.
TEST_F(DuelFlow, OnlyTheFirstModeTapCounts) {
  GameplayDesign& d = Start();
  Tap("ModeSet", 1);
  ASSERT_TRUE(Active("mode_Popup")) << "still closing";
  Tap("ModeSet", 2);
  Seconds(0.5);
  EXPECT_EQ(d.mode, Mode::PlayerVsPlayer);
  EXPECT_EQ(Duel("mode").size(), 1u);
  EXPECT_TRUE(Active("player2Ui_Popup"));
  Tap("Player1SelectMove", 1);
  EXPECT_FALSE(d.player2Ready) << "no computer pick in a two-player game";
}

// ---- draws ----

struct DrawCase {
  const char* label;
  int modeButton;
  bool player2Panel;
};

class DuelDraw : public DuelFlow, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DuelDraw, DealsThePanelsAgainSevenTenthsAfterTheHandsWithoutASlap) {
  GameplayDesign& d = StartIn(GetParam().modeButton);
  PlayRoundTo(d, Move::Paper, Move::Paper);
  ASSERT_EQ(Duel("hands").size(), 1u);
  const double hands = T(Duel("hands").front());
  const auto p1 = PanelShown("player1Ui_Popup");
  ASSERT_EQ(p1.size(), 2u) << "shown at the round start and again after the draw";
  EXPECT_NEAR(T(p1.back()) - hands, 0.7, kTick);
  EXPECT_EQ(PanelShown("player2Ui_Popup").size(), GetParam().player2Panel ? 2u : 0u);
  EXPECT_EQ(DuelLines(), (std::vector<std::string>{"1", "2", "Draw"}));

  TapAt(kMiddle);
  Seconds(2);
  EXPECT_TRUE(Duel("slap").empty());
  EXPECT_EQ(d.player1Health, 3);
  EXPECT_EQ(d.player2Health, 3);
  EXPECT_FLOAT_EQ(d.player1HealthBar->value(), 3);
  EXPECT_FLOAT_EQ(d.player2HealthBar->value(), 3);
  EXPECT_EQ(d.player1Move, Move::None);
  EXPECT_FALSE(d.player1Ready || d.player2Ready || d.startSwing || d.takeStep || d.allowSlap);
}

INSTANTIATE_TEST_SUITE_P(Modes, DuelDraw,
                         ::testing::Values(DrawCase{"TwoPlayers", 1, true},
                                           DrawCase{"AgainstComputer", 2, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- taps that must not slap ----

struct NoSlapCase {
  const char* label;
  // Makes the tap that must not slap; `decided` is when the round was decided.
  std::function<void(GameplayDesign&, double decided)> tap;
};

class DuelNoSlap : public DuelFlow, public ::testing::WithParamInterface<NoSlapCase> {};

// Player 1 wins a two-player round; the tap of the row does nothing, and a plain tap in the
// middle afterwards still slaps (the guard held the slap back, it did not lose it).
TEST_P(DuelNoSlap, TheTapDoesNotSlapButALaterPlainTapDoes) {
  GameplayDesign& d = StartIn(1);
  const double decided = PlayRoundTo(d, Move::Rock, Move::Sccior);
  GetParam().tap(d, decided);
  Frames(2);
  EXPECT_TRUE(Duel("slap").empty());
  EXPECT_EQ(d.player2Health, 3);

  ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 1));
  TapAt(kMiddle);
  ASSERT_EQ(Duel("slap").size(), 1u);
  EXPECT_EQ(Duel("slap")[0]["player"], 1);
}

// A press on a UI element, moved off it before the release so that no button fires.
void PressOn(eng::Vector2 p) {
  eng::Input::QueuePointerMove(p);
  eng::Input::QueuePointerDown(p);
  Frames(1);
  eng::Input::QueuePointerMove(kMiddle);
  Frames(1);
  eng::Input::QueuePointerUp();
  Frames(1);
}

const NoSlapCase kNoSlap[] = {
    {"OnAButton",
     [](GameplayDesign& d, double) {
       ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 1));
       eng::Button* home = ButtonFor("Home_Btn");
       ASSERT_NE(home, nullptr);
       PressOn(*home->ScreenCenter());
     }},
    {"OnAHealthBarPanel",
     [](GameplayDesign& d, double) {
       ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 1));
       auto* bar =
           static_cast<eng::RectTransform*>(eng::GameObject::Find("player2Bar_Popup")->transform());
       PressOn(bar->ScreenCenter());
     }},
    {"WhilePaused",
     [](GameplayDesign& d, double) {
       ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 1));
       GameManagers::Pause = true;
       TapAt(kMiddle);
       TapAt(kRightHalf);
       GameManagers::Pause = false;
     }},
    {"BeforeHalfASecond",
     [](GameplayDesign& d, double decided) {
       ASSERT_TRUE(RunUntil([&] { return Now() >= decided + 0.4; }, 1));
       TapAt(kMiddle);
       EXPECT_LT(Now(), decided + 0.5);
       EXPECT_FALSE(d.allowSlap);
       EXPECT_FALSE(Active("txTapToSlap"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Taps, DuelNoSlap, ::testing::ValuesIn(kNoSlap),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- the computer's slap ----

struct ComputerSlapCase {
  const char* label;
  // Seconds after the decision; none: no tap. The slap is allowed in the routines of the frame
  // at 0.5 s, after that frame's taps were read, so the first tap that counts is a frame later.
  std::optional<double> tapAfter;
  bool slapsOnTap;  // the tap starts the slap; else it comes at 1.3 s
};

class DuelComputerSlap : public DuelFlow, public ::testing::WithParamInterface<ComputerSlapCase> {};

TEST_P(DuelComputerSlap, SlapsAtOnePointThreeOrAtOnceOnATapFromHalfASecond) {
  GameplayDesign& d = StartIn(2);
  const double decided = PlayRoundTo(d, Move::Rock, Move::Paper);
  ASSERT_TRUE(d.player2Win);
  const eng::Vector3 cam1 = d.Cam1->transform()->position();
  double pressedAt = 0;
  if (GetParam().tapAfter) {
    // The press lands on the first frame at or after the row's time.
    ASSERT_TRUE(RunUntil([&] { return Now() + kFrame >= decided + *GetParam().tapAfter; }, 2));
    EXPECT_FALSE(Active("txTapToSlap")) << "no prompt against the computer";
    pressedAt = Now() + kFrame;
    TapAt(kMiddle);
  }
  ASSERT_TRUE(RunUntil([&] { return !Duel("slap").empty(); }, 2));
  Seconds(1.5);
  const auto slaps = Duel("slap");
  ASSERT_EQ(slaps.size(), 1u) << "one slap only, the 1.3 s one comes to nothing after a tap";
  EXPECT_EQ(slaps[0]["player"], 2);
  if (GetParam().slapsOnTap)
    EXPECT_NEAR(T(slaps[0]), pressedAt, 1e-3);
  else
    EXPECT_NEAR(T(slaps[0]) - decided, 1.3, kTick);
  EXPECT_EQ(d.player1Health, 2);
  EXPECT_EQ(d.player2Health, 3);
  EXPECT_EQ(DuelLines(), (std::vector<std::string>{"Player2Win", "Detect1", "1", "2"}));
  // The hit shook the duel views, and the shake ended where it started.
  EXPECT_EQ(Duel("shake").size(), 1u);
  EXPECT_EQ(d.Cam1->transform()->position(), cam1);
}

INSTANTIATE_TEST_SUITE_P(Timing, DuelComputerSlap,
                         ::testing::Values(ComputerSlapCase{"NoTap", std::nullopt, false},
                                           ComputerSlapCase{"TapRightAfterHalfASecond",
                                                            0.5 + kFrame, true},
                                           ComputerSlapCase{"TapAtOneSecond", 1.0, true},
                                           ComputerSlapCase{"TapTooEarly", 0.45, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- two players: whoever taps ----

struct TwoPlayerTapCase {
  const char* label;
  int winner;
  eng::Vector2 where;
};

class DuelTwoPlayerTap : public DuelFlow, public ::testing::WithParamInterface<TwoPlayerTapCase> {};

TEST_P(DuelTwoPlayerTap, AnyTapOutsideTheUISlapsForTheRoundWinner) {
  GameplayDesign& d = StartIn(1);
  const int winner = GetParam().winner;
  PlayRoundTo(d, Move::Sccior, winner == 1 ? Move::Paper : Move::Rock);
  // The winner's view: Cam2 looks at player 2 taking the slap, Cam1 at player 1.
  EXPECT_EQ(d.Cam2->activeSelf(), winner == 1);
  EXPECT_EQ(d.Cam1->activeSelf(), winner == 2);
  ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 1));
  EXPECT_TRUE(Active("txTapToSlap")) << "two players are asked to tap";
  TapAt(GetParam().where);
  EXPECT_FALSE(Active("txTapToSlap"));
  Seconds(2);
  const auto slaps = Duel("slap");
  ASSERT_EQ(slaps.size(), 1u);
  EXPECT_EQ(slaps[0]["player"], winner);
  EXPECT_EQ(d.player1Health, winner == 1 ? 3 : 2);
  EXPECT_EQ(d.player2Health, winner == 1 ? 2 : 3);
  EXPECT_TRUE(Active("player1Ui_Popup"));
  EXPECT_TRUE(Active("player2Ui_Popup"));
}

INSTANTIATE_TEST_SUITE_P(Halves, DuelTwoPlayerTap,
                         ::testing::Values(TwoPlayerTapCase{"Winner1TapsLeft", 1, kLeftHalf},
                                           TwoPlayerTapCase{"Winner1TapsRight", 1, kRightHalf},
                                           TwoPlayerTapCase{"Winner2TapsLeft", 2, kLeftHalf},
                                           TwoPlayerTapCase{"Winner2TapsRight", 2, kRightHalf}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- the match end ----

struct MatchCase {
  const char* label;
  int modeButton;
  int winner;
  bool analytics;
  const char* status;
  std::vector<std::string> lastRoundLines;
  bool stars;  // a player won: gold stars; the computer won: the "try again" look
};

class DuelMatch : public DuelFlow, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(DuelMatch, EndsAtTheRoundEndAfterTheLastHitAndOpensTheResultThreeSecondsLater) {
  const MatchCase& c = GetParam();
  GameplayDesign& d = Start(c.analytics);
  Tap("ModeSet", c.modeButton);
  Seconds(0.5);
  const int loser = 3 - c.winner;
  WinRound(d, c.winner);
  WinRound(d, c.winner);
  EXPECT_FALSE(d.StopGameplay) << "one hit left";

  // The last round: the hit brings the loser to 0, the round end 0.45 s after the slap
  // ends the match.
  PlayRoundTo(d, Move::Paper, c.winner == 1 ? Move::Rock : Move::Sccior);
  if (c.winner == 1 || c.modeButton == 1) {
    ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 1));
    TapAt(kMiddle);
  }
  ASSERT_TRUE(RunUntil([&] { return !Duel("result").empty(); }, 3));
  const double slap = T(Duel("slap").back());
  const double result = T(Duel("result").front());
  EXPECT_NEAR(result - slap, 0.45, kTick);
  EXPECT_EQ(Duel("health").back()["player"], loser);
  EXPECT_EQ(Duel("health").back()["health"], 0);
  EXPECT_TRUE(d.StopGameplay);
  EXPECT_EQ(d.txLevelStatus->text, c.status);
  EXPECT_EQ(Duel("result").front()["text"], c.status);

  // The loser's bar is still running down to 0 (0.8 s from the hit).
  eng::Slider* bar = (loser == 1 ? d.player1HealthBar : d.player2HealthBar).get();
  EXPECT_GT(bar->value(), 0);
  EXPECT_LE(bar->value(), 1);

  // The end view: table away, the stage and Cam3, every panel closing.
  EXPECT_FALSE(Active("Table"));
  EXPECT_TRUE(Active("FocusPoint"));
  EXPECT_TRUE(Active("Cam3"));
  EXPECT_FALSE(Active("Cam1"));
  EXPECT_FALSE(Active("Cam2"));
  Seconds(1);
  EXPECT_FLOAT_EQ(bar->value(), 0);
  for (const char* panel :
       {"player1Ui_Popup", "player2Ui_Popup", "player1Bar_Popup", "player2Bar_Popup"})
    EXPECT_FALSE(Active(panel)) << panel;
  const bool confetti = !eng::Trace::OfKind("particles").empty();
  EXPECT_EQ(confetti, c.winner == 1) << "confetti for a first-player victory";

  // Taps do nothing more; the result popup opens 3 s after the round end, with Pause.
  TapAt(kMiddle);
  ASSERT_TRUE(RunUntil([] { return !PanelShown("LevelFailed_PopUp").empty(); }, 3));
  EXPECT_NEAR(T(PanelShown("LevelFailed_PopUp").front()) - result, 3.0, kTick);
  EXPECT_TRUE(GameManagers::Pause);
  EXPECT_EQ(Duel("slap").size(), 3u);
  EXPECT_EQ(Active("WinStars"), c.stars);
  EXPECT_EQ(Active("TryAgain"), !c.stars) << "a loss to the computer gets no gold stars";
  EXPECT_EQ(Duel("result").front()["look"], c.stars ? "win" : "try again");

  // The console lines, in their order.
  std::vector<std::string> lines;
  const std::string win = c.winner == 1 ? "Player1Win" : "Player2Win";
  const std::string detect = c.winner == 1 ? "Detect2" : "Detect1";
  for (int round = 0; round < 2; ++round) lines.insert(lines.end(), {win, detect, "1", "2"});
  lines.insert(lines.end(), c.lastRoundLines.begin(), c.lastRoundLines.end());
  EXPECT_EQ(DuelLines(), lines);

  // Analytics: the start and the end of the level, named after the scene.
  Seconds(0.3);
  if (c.analytics) {
    std::vector<std::string> statuses;
    for (auto& r : eng::Trace::OfKind("analytics"))
      if (r["type"] == "custom" && r.contains("params")) {
        EXPECT_EQ(r["params"]["Number"], "SlapDuel");
        statuses.push_back(r["params"]["Status"]);
      }
    EXPECT_EQ(statuses, (std::vector<std::string>{"Started", "Completed"}));
  } else {
    EXPECT_EQ(Warnings("ByteBrewAnalytics"), 2) << "start and end, reported, not crashed";
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, DuelMatch,
                         ::testing::Values(MatchCase{"Player1WinsTwoPlayers",
                                                     1,
                                                     1,
                                                     true,
                                                     "Player 1 Win",
                                                     {"Player1Win", "Detect2", "Win2", "Dead2"},
                                                     true},
                                           MatchCase{"Player2WinsTwoPlayers",
                                                     1,
                                                     2,
                                                     true,
                                                     "Player 2 Win",
                                                     {"Player2Win", "Detect1", "Win1", "Dead1"},
                                                     true},
                                           MatchCase{"ComputerWins",
                                                     2,
                                                     2,
                                                     true,
                                                     "Player Pc Win",
                                                     {"Player2Win", "Detect1", "Win1", "Dead1"},
                                                     false},
                                           MatchCase{"Player1BeatsTheComputerWithoutAnalytics",
                                                     2,
                                                     1,
                                                     false,
                                                     "Player 1 Win",
                                                     {"Player1Win", "Detect2", "Win2", "Dead2"},
                                                     true}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- faults mended ----

// The hit switches BeepSound on, and it sounds only when it becomes active: it must be armed
// again for every slap, not beep on the first one only.
TEST_F(DuelFlow, EverySlapBeeps) {
  GameplayDesign& d = StartIn(1);
  WinRound(d, 1);
  WinRound(d, 2);
  int beeps = 0;
  for (auto& r : eng::Trace::OfKind("sound")) beeps += r["object"] == "BeepSound";
  EXPECT_EQ(beeps, 2);
}

// A pick that is no move (a value outside 1 to 3 leaves it at None, the player still ready)
// against a real one decides nothing; the round is dealt again instead of hanging with every
// panel closed.
TEST_F(DuelFlow, ANoMovePickAgainstARealOnePlaysTheRoundAgain) {
  GameplayDesign& d = StartIn(2);
  d.Player1SelectMove(0);
  EXPECT_TRUE(d.player1Ready);
  EXPECT_EQ(d.player1Move, Move::None);
  ASSERT_TRUE(RunUntil([] { return !Duel("round").empty(); }));
  ASSERT_TRUE(RunUntil([] { return PanelShown("player1Ui_Popup").size() == 2; }, 1));
  Seconds(1.5);
  EXPECT_TRUE(Duel("slap").empty());
  EXPECT_EQ(d.player1Health, 3);
  EXPECT_EQ(DuelLines(), (std::vector<std::string>{"1", "2"}));
  Tap("Player1SelectMove", 1);
  EXPECT_TRUE(d.player1Ready);
}

// Only player 1's counter is read, and the hands come once it has counted two swings, even
// when a long frame lets it pass 2 without ever reading exactly 2.
TEST_F(DuelFlow, TheHandsComeWhenPlayerOnesCounterPassesTwo) {
  GameplayDesign& d = StartIn(1);
  Tap("Player1SelectMove", 1);
  Tap("Player2SelectMove", 1);
  ASSERT_TRUE(d.startSwing);
  d.player2Handler->countSwing = 5;
  Frames(1);
  EXPECT_TRUE(Duel("hands").empty()) << "player 2's counter does not matter";
  d.player1Handler->countSwing = 3;
  Frames(1);
  EXPECT_EQ(Duel("hands").size(), 1u);
}

// ---- pictures ----

// Draws the duel at its moments: mode choice, picks, the prompt, the slap's contact, the dent,
// the end and the result. With DUOPLAY_SHOTS=<dir> each is saved as a PNG for a person to see.
TEST_F(DuelFlow, DrawsEveryMomentOfAMatch) {
  ASSERT_TRUE(eng::Graphics::Init());
  auto shot = [](const std::string& name) {
    eng::Graphics::RenderFrame();
    if (const char* dir = std::getenv("DUOPLAY_SHOTS")) {
      EXPECT_TRUE(eng::Graphics::SavePNG(std::string(dir) + "/" + name + ".png"));
    }
  };
  GameplayDesign& d = Start();
  Seconds(0.6);
  shot("duel-mode");
  Tap("ModeSet", 1);
  Seconds(0.6);
  shot("duel-pick");
  Tap("Player1SelectMove", 1);
  Tap("Player2SelectMove", 3);
  ASSERT_TRUE(RunUntil([] { return !Duel("hands").empty(); }));
  Seconds(0.3);
  shot("duel-hands");
  ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 2));
  Seconds(0.2);
  shot("duel-prompt");
  TapAt(kMiddle);
  ASSERT_TRUE(RunUntil([] { return !Duel("health").empty(); }, 2));
  shot("duel-slap");
  Seconds(0.12);
  shot("duel-dent");
  for (int round = 2; round <= 3; ++round) {
    ASSERT_TRUE(RunUntil([] { return Active("player1Ui_Popup"); }, 2));
    WinRound(d, 1);
  }
  ASSERT_TRUE(d.StopGameplay);
  Seconds(1.5);
  shot("duel-end");
  Seconds(2);
  shot("duel-result");
  int errors = 0;
  for (auto& r : eng::Trace::OfKind("log")) errors += r["level"] == "error";
  EXPECT_EQ(errors, 0) << "a picture or a sound failed to load";
}

// A match lost to the computer: the result popup's friendly "try again" look, no gold stars.
// With DUOPLAY_SHOTS=<dir> it is saved as duel-lost.png.
TEST_F(DuelFlow, DrawsTheResultOfAMatchLostToTheComputer) {
  ASSERT_TRUE(eng::Graphics::Init());
  GameplayDesign& d = StartIn(2);
  for (int round = 0; round < 3; ++round) WinRound(d, 2);
  ASSERT_TRUE(d.StopGameplay);
  ASSERT_TRUE(RunUntil([] { return !PanelShown("LevelFailed_PopUp").empty(); }, 4));
  Seconds(0.8);
  eng::Graphics::RenderFrame();
  if (const char* dir = std::getenv("DUOPLAY_SHOTS")) {
    EXPECT_TRUE(eng::Graphics::SavePNG(std::string(dir) + "/duel-lost.png"));
  }
  EXPECT_TRUE(Active("TryAgain"));
  EXPECT_FALSE(Active("WinStars"));
  int errors = 0;
  for (auto& r : eng::Trace::OfKind("log")) errors += r["level"] == "error";
  EXPECT_EQ(errors, 0) << "a picture failed to load";
}

// ---- the pick panels ----

eng::Transform* FindDeep(eng::Transform* t, std::string_view name) {
  if (t->gameObject()->name == name) return t;
  for (eng::Transform* c : t->children())
    if (eng::Transform* found = FindDeep(c, name)) return found;
  return nullptr;
}

// The next picks are dealt 0.45 s after the slap starts, while the slapped fighter still
// reels: each player's panel stands at their own edge of the screen, clear of both fighters
// (their heads, chests and hands), in every frame of its pop-in and after it.
TEST_F(DuelFlow, TheNextPicksLeaveBothFightersInView) {
  GameplayDesign& d = StartIn(1);
  PlayRoundTo(d, Move::Rock, Move::Sccior);
  ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 1));
  TapAt(kMiddle);
  const double slap = T(Duel("slap").back());
  ASSERT_TRUE(RunUntil([] { return Active("player1Ui_Popup"); }, 1));
  EXPECT_NEAR(T(Duel("new round").back()) - slap, 0.45, kTick) << "the timing is kept";

  auto card = [](const char* panel) {
    eng::Transform* c = eng::GameObject::Find(panel)->transform()->Find("Card");
    return static_cast<eng::RectTransform*>(c)->ScreenRect();
  };
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    const eng::Rect left = card("player1Ui_Popup"), right = card("player2Ui_Popup");
    EXPECT_LE(left.x + left.width, 240) << "player 1's panel stays at the left edge";
    EXPECT_GE(right.x, 1280 - 240) << "player 2's panel stays at the right edge";
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (CharacterHandler* fighter : {d.player1Handler.get(), d.player2Handler.get()})
      for (const char* part : {"Head", "Chest", "Hand_L", "Hand_R"}) {
        eng::Transform* t = FindDeep(fighter->transform(), part);
        ASSERT_NE(t, nullptr) << part;
        const eng::Vector3 p = cam->WorldToScreenPoint(t->position());
        for (const eng::Rect& r : {left, right})
          EXPECT_FALSE(p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height)
              << fighter->gameObject()->name << "'s " << part << " at " << p.x << ", " << p.y
              << " is under a pick panel";
      }
    Frames(1);
  }
}

// ---- keys and pads ----

// Both players without a mouse: on one keyboard (A S D / J K L picks, F / Enter press and slap)
// or each on a pad (X A B picks, Y press, a trigger slaps). Player 2 wins three rounds.
struct DeviceCase {
  const char* label;
  bool pads;
};

class DuelWithoutMouse : public DuelFlow, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  enum class Act { Pick1, Pick2, Pick3, Press, Slap, Right };
  void Do(int player, Act act) {
    if (GetParam().pads) {
      const eng::PadButton b[] = {eng::PadButton::X,
                                  eng::PadButton::A,
                                  eng::PadButton::B,
                                  eng::PadButton::Y,
                                  eng::PadButton::RightTrigger,
                                  eng::PadButton::Right};
      eng::Input::QueuePadDown(player, b[static_cast<int>(act)]);
      eng::Input::QueuePadUp(player, b[static_cast<int>(act)]);
    } else {
      const eng::KeyCode k1[] = {eng::KeyCode::A, eng::KeyCode::S, eng::KeyCode::D,
                                 eng::KeyCode::F, eng::KeyCode::F, eng::KeyCode::E};
      const eng::KeyCode k2[] = {eng::KeyCode::J,      eng::KeyCode::K,      eng::KeyCode::L,
                                 eng::KeyCode::Return, eng::KeyCode::Return, eng::KeyCode::Right};
      eng::KeyCode k = (player == 1 ? k1 : k2)[static_cast<int>(act)];
      eng::Input::QueueKeyDown(k);
      eng::Input::QueueKeyUp(k);
    }
    Frames(3);
  }
  KeyFocus* Focus(int player) {
    for (KeyFocus* f : eng::World::Get().FindObjectsOfType<KeyFocus>())
      if (f->player == player) return f;
    return nullptr;
  }
};

TEST_P(DuelWithoutMouse, AWholeMatchForBothPlayers) {
  GameplayDesign& d = Start();
  // Player 1 walks the focus onto the two-player button (on their half) and presses it.
  KeyFocus* focus = Focus(1);
  ASSERT_NE(focus, nullptr);
  for (int i = 0; i < 6 && !(focus->focused() && focus->focused()->BoundTo("ModeSet", 1)); ++i)
    Do(1, Act::Right);
  ASSERT_TRUE(focus->focused() && focus->focused()->BoundTo("ModeSet", 1));
  Do(1, Act::Press);
  EXPECT_EQ(d.mode, Mode::PlayerVsPlayer);
  Seconds(0.5);
  for (int round = 0; round < 3; ++round) {
    const size_t rounds = Duel("round").size(), hits = Duel("health").size();
    ASSERT_TRUE(RunUntil([&] { return Active("player1Ui_Popup"); }, 3));
    Do(1, Act::Pick1);  // rock
    Do(2, Act::Pick2);  // paper
    ASSERT_TRUE(RunUntil([&] { return Duel("round").size() > rounds; })) << "never decided";
    ASSERT_TRUE(RunUntil([&] { return d.allowSlap; }, 2));
    Do(2, Act::Slap);
    ASSERT_TRUE(RunUntil([&] { return Duel("health").size() > hits; }, 3)) << "no slap";
    EXPECT_EQ(Duel("slap").back()["player"], 2);
  }
  ASSERT_TRUE(RunUntil([&] { return !Duel("result").empty(); }, 5));
  EXPECT_TRUE(d.StopGameplay);
}

INSTANTIATE_TEST_SUITE_P(Devices, DuelWithoutMouse,
                         ::testing::Values(DeviceCase{"Keyboard", false}, DeviceCase{"Pads", true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace duel_test
