// Scenario tests of the two-player hand game (build index 10).
#include "HandScenario.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "games/handgame/GameManager.h"
#include "games/handgame/HandSpriteButton.h"
#include "games/handgame/MultiPlayers.h"

namespace handtest {
namespace {

using play::PrintTo;

// Player 1's buttons: 1 rock, 2 scissors, 3 paper. Player 2's: 1 scissors, 2 paper, 3 rock.
constexpr int kP1Rock = 1, kP1Scissors = 2, kP1Paper = 3;
// The same number means a different hand on each side, so a constant fits just its own player's
// buttons: number 1 is rock for player 1 and scissors for player 2.
constexpr int kP2Scissors = 1, kP2Paper = 2, kP2Rock = 3;

// One round: the two button numbers, and who should win it (0 draw, 1, 2).
struct Pick {
  int p1, p2, winner;
};
// Both players press button 1 here, and rock beats scissors.
constexpr Pick kP1Wins{kP1Rock, kP2Scissors, 1};
constexpr Pick kP2Wins{kP1Paper, kP2Scissors, 2};
// A draw needs equal hands, not equal numbers: paper is button 3 for player 1 and button 2 for
// player 2.
constexpr Pick kDraw{kP1Paper, kP2Paper, 0};

class TwoPlayers : public HandScenario {
 protected:
  void SetUp() override {
    HandScenario::SetUp();
    Load(scenes::kHandGameDuo);
    Frames(2);
    game_ = eng::World::Get().FindObjectOfType<MultiPlayers>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use game_ without
    // checking it again.
    ASSERT_NE(game_, nullptr);
  }
  // Both players tap (player 2 first, to show the order does not matter), then the round runs
  // until its buttons are back (or the final has begun).
  void Play(const Pick& p) {
    Tap("PlayerSecond", p.p2);
    Tap("PlayerFirst", p.p1);
    // The final begins 4.3 s after the second choice, so after a deciding round this returns about
    // 0.1 s into the final. The waits in the tests below build on that.
    Seconds(4.4);
  }
  static std::string Frame(const std::string& hand) {
    return Obj(hand)->GetComponent<eng::CollectionSprite>()->CurrentSprite();
  }
  // A button counts as pressable when it is interactable and its collider is enabled; either one
  // being off gives false.
  static bool Pressable(const std::string& name) {
    eng::GameObject* o = Obj(name);
    return o->GetComponent<HandSpriteButton>()->interactable() &&
           o->GetComponent<eng::BoxCollider2D>()->enabled();
  }
  // Counts gold and red stars alike, by their alpha, so each decided round adds two (one a side)
  // and a full match gives 6. The white slots are separate objects and are not counted.
  static int StarsShown() {
    int n = 0;
    for (const char* side : {"P1Star", "P2Star"})
      for (int i = 1; i <= 3; ++i) n += Alpha(side + std::to_string(i)) > 0;
    return n;
  }

  MultiPlayers* game_ = nullptr;
};

// `op` is the name handed to Tap and also selects the side to check. `choice` and `frame` are
// compared as exact text, so their spelling must stay as it is.
struct Numbering {
  const char* op;
  int num;
  const char* choice;
  const char* frame;
};
class TwoPlayersNumbering : public TwoPlayers, public ::testing::WithParamInterface<Numbering> {};

TEST_P(TwoPlayersNumbering, ButtonsNameTheirChoiceAndTheHandShowsIt) {
  const Numbering& n = GetParam();
  // `op` is a char pointer, so it is made a string first; a bare == would compare addresses
  // instead of text.
  const bool first = std::string(n.op) == "PlayerFirst";
  Tap(n.op, n.num);
  EXPECT_EQ(first ? game_->Player1Choice : game_->Player2Choice, n.choice);
  EXPECT_EQ(Alpha(first ? "Player1Ready" : "Player2Ready"), 1);
  EXPECT_FALSE(Shown(first ? "P1Rock" : "P2Rock")) << "the side's buttons hide once it chose";
  EXPECT_TRUE(Shown(first ? "P2Rock" : "P1Rock")) << "the other side still chooses";
  // The second choice starts the count. Its value is irrelevant, since the checks below read the
  // tested side's hand.
  Tap(first ? "PlayerSecond" : "PlayerFirst", 1);
  Seconds(1.7);
  EXPECT_EQ(Frame(first ? "Hand1Player" : "Hand2Player"), "left-rock") << "fists while counting";
  // The hand changes between about 1.7 s and 1.9 s after the second choice. Rock looks the same as
  // the counting fist, so the scissors and paper cases are what prove the change.
  Seconds(0.2);
  EXPECT_EQ(Frame(first ? "Hand1Player" : "Hand2Player"), n.frame);
}

INSTANTIATE_TEST_SUITE_P(BothSides, TwoPlayersNumbering,
                         ::testing::Values(Numbering{"PlayerFirst", 1, "rock", "left-rock"},
                                           Numbering{"PlayerFirst", 2, "scissor", "left-secor"},
                                           Numbering{"PlayerFirst", 3, "paper", "left-papper"},
                                           Numbering{"PlayerSecond", 1, "scissor", "left-secor"},
                                           Numbering{"PlayerSecond", 2, "paper", "left-papper"},
                                           Numbering{"PlayerSecond", 3, "rock", "left-rock"}),
                         [](const auto& info) {
                           // gtest needs a unique name per case. `op` repeats three times, so the
                           // choice is added to tell the cases apart.
                           return std::string(info.param.op) + play::NameFrom(info.param.choice);
                         });

// No record overwrites the frame number: the hands' pictures go under "picture".
TEST_F(TwoPlayers, EveryTraceRecordKeepsItsFrameNumber) {
  Play(kDraw);
  bool handPictures = false;
  for (const auto& r : eng::Trace::Captured()) {
    ASSERT_TRUE(r["frame"].is_number()) << r.dump();
    if (r["kind"] == "hand" && r.contains("picture")) handPictures = true;
  }
  // Guards against an empty pass: without a hand record that carries a picture, the loop above
  // would prove nothing about them.
  EXPECT_TRUE(handPictures);
}

TEST_F(TwoPlayers, DrawsNeverCountAndTheReadyMarksStay) {
  eng::Trace::ClearCaptured();  // the closed tutorial's sound as the screen opened
  for (int i = 0; i < 5; ++i) {
    Play(kDraw);
    ASSERT_TRUE(Shown("P1Rock") && Shown("P2Rock")) << "buttons back after draw " << i;
  }
  EXPECT_EQ(game_->RountCount, 1);
  EXPECT_EQ(game_->Player1WinCounter + game_->Player2WinCounter, 0);
  EXPECT_EQ(game_->Player1S, 0);
  EXPECT_EQ(StarsShown(), 0);
  // The whole list is compared, so a sixth picture or a win picture among the draws would fail.
  EXPECT_EQ(Pictures("FightText"), std::vector<std::string>(5, "handgame/outcome_draw.svg"));
  EXPECT_TRUE(Logs({"Player Tie"}).empty());
  EXPECT_EQ(Alpha("Player1Ready"), 1);
  EXPECT_EQ(Alpha("Player2Ready"), 1);
  EXPECT_TRUE(Shown("ResetBtn"));
  EXPECT_EQ(Alpha("PopupBox"), 0);
  for (auto& r : eng::Trace::OfKind("sound")) {
    if (r["loop"] != true) {
      EXPECT_EQ(r["clip"], "click1") << "only the taps' clicks sound";
    }
  }
}

struct Match {
  const char* label;
  std::vector<Pick> rounds;
  int winner;
};
class TwoPlayersMatch : public TwoPlayers, public ::testing::WithParamInterface<Match> {};

// Two wins do not end a match: in ThreeNil player 1 leads 2-0 and the third round is still played.
TEST_P(TwoPlayersMatch, EndsAfterExactlyThreeDecidedRounds) {
  const Match& m = GetParam();
  int decided = 0;
  for (const Pick& p : m.rounds) {
    Play(p);
    // Stars are numbered by decided rounds, not by rounds played. In OneTwoWithDraws the decided
    // rounds are the 2nd, 4th and 6th, and they fill P2Star1, P1Star2 and P2Star3 with gold.
    if (p.winner == 0) continue;
    ++decided;
    const std::string n = std::to_string(decided);
    const std::string won = p.winner == 1 ? "P1Star" : "P2Star";
    const std::string lost = p.winner == 1 ? "P2Star" : "P1Star";
    EXPECT_EQ(Pictures(won + n).back(), "ui/star_full.svg") << "round " << n;
    EXPECT_EQ(Pictures(lost + n).back(), "ui/star_red.svg") << "round " << n;
    EXPECT_EQ(StarsShown(), 2 * decided);
    EXPECT_EQ(game_->RountCount, decided + 1);
    if (decided < 3) {
      ASSERT_TRUE(Shown("P1Rock") && Shown("P2Rock")) << "the next round is played";
      EXPECT_EQ(Alpha("Player1Ready"), 0);
      EXPECT_EQ(Frame("Hand1Player"), "left-rock");
    }
  }
  // Despite its wording, this line is expected once after each decided round that leaves the match
  // open, so twice per match; the test of draws expects none.
  EXPECT_EQ(Logs({"Player Tie"}), std::vector<std::string>(2, "Player Tie"));
  EXPECT_FALSE(Shown("P1Rock") || Shown("P2Rock")) << "no fourth round";
  EXPECT_FALSE(Shown("ResetBtn"));
  EXPECT_EQ(Logs({"Player 1 Win"}).size(), m.winner == 1 ? 1u : 0u);
  EXPECT_EQ(Records("sound", "object", "well_done").size(), 1u);
  EXPECT_EQ(Records("sound", "object", "FireworksSound").size(), 1u);
  EXPECT_EQ(Records("particles", "action", "play").size(), 6u);
  // Together with the 0.1 s from Play this is about 1.3 s into the final, past the 1 s fade of the
  // winner's picture.
  Seconds(1.2);
  // The winner's picture: their colour and number on the ribbon, their crowned badge.
  EXPECT_EQ(Pictures("FinalText").back(),
            m.winner == 1 ? "handgame/final_winner1.svg" : "handgame/final_winner2.svg");
  EXPECT_EQ(Alpha("FinalText"), 1);
  // Now about 7.3 s into the final; the buttons are ready at 1 + 3 + 1.2 = 5.2 s.
  Seconds(6);
  EXPECT_EQ(Alpha("PopupBox"), 1);
  EXPECT_EQ(Alpha("FinalText"), 1) << "the winner stays named on the box";
  const eng::Vector3 box = Obj("PopupBox")->transform()->position();
  const eng::Vector3 named = Obj("FinalText")->transform()->position();
  EXPECT_FLOAT_EQ(named.x, box.x) << "the picture lies exactly over the box and its ribbon";
  EXPECT_FLOAT_EQ(named.y, box.y);
  EXPECT_TRUE(Pressable("HomeBtn") && Pressable("ReplayBtn"));
  EXPECT_EQ(game_->RountCount, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Results, TwoPlayersMatch,
    ::testing::Values(Match{"ThreeNil", {kP1Wins, kP1Wins, kP1Wins}, 1},
                      Match{"TwoOne", {kP1Wins, kP1Wins, kP2Wins}, 1},
                      Match{"OneTwoWithDraws", {kDraw, kP2Wins, kDraw, kP1Wins, kDraw, kP2Wins}, 2},
                      Match{"NilThree", {kP2Wins, kP2Wins, kP2Wins}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

// Three looks for a round star that never mix: a white empty star for a round still to play
// (on both sides), gold for a round won, red for a round lost.
TEST_F(TwoPlayers, AStarIsWhiteUntilPlayedThenGoldForTheWinnerAndRedForTheLoser) {
  auto picture = [](const std::string& name) {
    return Obj(name)->GetComponent<eng::SpriteRenderer>()->sprite->name;
  };
  for (const char* side : {"P1StarSlot", "P2StarSlot"})
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(picture(side + std::to_string(n)), "ui/star_empty.svg");
  EXPECT_EQ(StarsShown(), 0);
  Play(kP2Wins);
  EXPECT_EQ(picture("P1Star1"), "ui/star_red.svg");
  EXPECT_EQ(picture("P2Star1"), "ui/star_full.svg");
  EXPECT_EQ(Alpha("P1Star1"), 1);
  EXPECT_EQ(Alpha("P2Star1"), 1);
  for (const char* side : {"P1Star", "P2Star"})
    for (int n = 2; n <= 3; ++n) EXPECT_EQ(Alpha(side + std::to_string(n)), 0) << "not played";
}

TEST_F(TwoPlayers, TheFinalButtonsWorkOnlyOnceTheirFadeInHasEnded) {
  for (const Pick& p : {kP1Wins, kP2Wins, kP1Wins}) Play(p);
  // Now the winner's badge fades in: full after 1 s, the box 3 s later, the buttons 1.2 s later.
  const eng::Vector2 home = *ControlFor("Home")->ScreenCenter();
  // Stays -1 if the button never becomes pressable, which then fails the timing check below.
  double enabledAt = -1;
  const double start = Now();
  eng::Trace::ClearCaptured();
  while (Now() - start < 6.5) {
    // A press every few frames while the buttons are still fading in.
    if (!Pressable("HomeBtn")) {
      // Press and release each get their own frame. The presses stop once the button works, so the
      // loop itself does not leave the scene.
      eng::Input::QueuePointerMove(home);
      eng::Input::QueuePointerDown(home);
      Frames(1);
      eng::Input::QueuePointerUp();
    }
    Frames(1);
    if (enabledAt < 0 && Pressable("HomeBtn")) enabledAt = Now() - start;
  }
  EXPECT_TRUE(Loads().empty()) << "a press before the end of the fade-in did something";
  EXPECT_TRUE(Records("rating-prompt", "call", "event").empty());
  // From the second choice: the final begins at 4.3 s, the badge is full 1 s later, the box 3 s
  // after that and the buttons 1.2 s later; Play waited 4.4 s of it.
  EXPECT_NEAR(enabledAt, 4.3 + 1 + 3 + 1.2 - 4.4, 1.5 / 60);
  EXPECT_GE(Alpha("ReplayBtn"), 0.99f);

  Tap("Home");
  EXPECT_EQ(Records("rating-prompt", "call", "event").size(), 1u);
  EXPECT_EQ(LoadingController::SceneInde, 2);
  Seconds(5.5);
  // The way to scene 2 leads through scene 1; the target waits in SceneInde meanwhile.
  EXPECT_EQ(Loads(), (std::vector<int>{1, 2}));
}

TEST_F(TwoPlayers, ResetShowsBetweenRoundsAndRestartsTheMatch) {
  EXPECT_TRUE(Shown("ResetBtn"));
  Tap("PlayerFirst", kP1Rock);
  EXPECT_TRUE(Shown("ResetBtn")) << "until both have chosen";
  Tap("PlayerSecond", kP2Rock);
  EXPECT_FALSE(Shown("ResetBtn"));
  // Falls between the two moments checked in the numbering test: fists at 1.7 s, chosen hands at
  // 1.9 s.
  Seconds(1.85);
  EXPECT_TRUE(Shown("ResetBtn")) << "back at the end of the count";
  eng::Trace::ClearCaptured();
  Tap("ResetScene");
  Seconds(5.5);
  EXPECT_EQ(Loads(), (std::vector<int>{1, 10}));
}

TEST_F(TwoPlayers, ReplayCountsARatingEventAndTheFinalAsksForThePrompt) {
  // With no events required beforehand, the first request at the final is already granted.
  sdk::RatingPrompt::SetEventsBeforePrompt(0);
  for (const Pick& p : {kP2Wins, kP2Wins, kP2Wins}) Play(p);
  // Long enough for the final's buttons, which are ready about 5.1 s after Play returns.
  Seconds(6);
  auto requests = Records("rating-prompt", "call", "request");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["decision"], "shown");
  ASSERT_TRUE(sdk::RatingPrompt::showing());
  Press("Replay");
  EXPECT_EQ(Records("rating-prompt", "call", "event").size(), 1u);
  Seconds(5.5);
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 10);
  EXPECT_FALSE(sdk::RatingPrompt::showing()) << "the prompt went with its scene";
}

}  // namespace
}  // namespace handtest
