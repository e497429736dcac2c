// Scenario tests of the hand game against the computer (build index 9).
#include "HandScenario.h"

#include "engine/core/Transform.h"
#include "engine/render/CollectionSprite.h"
#include "engine/ui/Button.h"
#include "games/handgame/GameManager.h"
#include "games/handgame/GamePlay.h"

#include <map>

namespace handtest {
namespace {

using play::PrintTo;

class VsComputer : public HandScenario {
 protected:
  void SetUp() override {
    HandScenario::SetUp();
    Load(scenes::kHandGameSolo);
    Frames(2);
    game_ = eng::World::Get().FindObjectOfType<GamePlay>();
    ASSERT_NE(game_, nullptr);
  }
  // Seeds the random source so that the next draw of the computer is `index`.
  static void SeedForComputerIndex(int index) {
    for (uint64_t s = 1;; ++s) {
      eng::Random::Seed(s);
      if (eng::Random::Range(0, 5) == index) {
        eng::Random::Seed(s);
        return;
      }
    }
  }
  static std::string Frame(const std::string& hand) {
    return Obj(hand)->GetComponent<eng::CollectionSprite>()->CurrentSprite();
  }
  // The time of the first log line with that text after `from`, or -1.
  static double LogTime(const std::string& text) {
    for (auto& r : eng::Trace::OfKind("log"))
      if (r["text"] == text) return r["t"].get<double>();
    return -1;
  }

  // Objects of the sounds played besides the taps' clicks and the background music.
  static std::vector<std::string> RoundSounds() {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("sound"))
      if (r["clip"] != "click1" && r["loop"] != true) out.push_back(r["object"]);
    return out;
  }

  GamePlay* game_ = nullptr;
};

TEST_F(VsComputer, ComputerPlaysRockAndScissorsTwiceAsOftenAsPaper) {
  std::map<std::string, int> counts;
  std::map<int, int> indices;
  constexpr int kRounds = 10000;
  for (int i = 0; i < kRounds; ++i) {
    ++counts[game_->PickComputerChoice()];
    ++indices[game_->RandomNmbr];
  }
  // Binomial spread for 10,000 draws is about 50 (rock, scissors) and 40 (paper); allow 5x.
  EXPECT_NEAR(counts["rock"], 4000, 250);
  EXPECT_NEAR(counts["scissor"], 4000, 250);
  EXPECT_NEAR(counts["paper"], 2000, 200);
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_EQ(indices.count(5), 0u) << "the sixth entry is never drawn";
  EXPECT_EQ(indices.size(), 5u);
}

struct Round {
  int button;         // 1 rock, 2 scissors, 3 paper
  int computerIndex;  // into ComputerChoice
  const char* playerFrame;
  const char* computerFrame;
  const char* outcome;  // FightText's picture
  const char* winner;   // FinalText's picture (a computer win: "again", no crown); empty for a draw
  const char* sound;    // object of the sound played; empty for none
};

// The six decided pairs and the three draws. Computer indices: 0 rock, 1 paper, 2 scissor.
const Round kRounds[] = {
    {1, 2, "left-rock", "left-secor", "RockVSSessore", "handgame/winner_player1.svg", "well_done"},
    {1, 1, "left-rock", "left-papper", "PaperVSRock", "handgame/pc_won_again.svg", "LoseSound"},
    {3, 0, "left-papper", "left-rock", "PaperVSRock", "handgame/winner_player1.svg", "well_done"},
    {3, 2, "left-papper", "left-secor", "SessoreVSPaper", "handgame/pc_won_again.svg", "LoseSound"},
    {2, 1, "left-secor", "left-papper", "SessoreVSPaper", "handgame/winner_player1.svg",
     "well_done"},
    {2, 0, "left-secor", "left-rock", "RockVSSessore", "handgame/pc_won_again.svg", "LoseSound"},
    {1, 0, "left-rock", "left-rock", "handgame/outcome_draw.svg", "", ""},
    {3, 1, "left-papper", "left-papper", "handgame/outcome_draw.svg", "", ""},
    {2, 2, "left-secor", "left-secor", "handgame/outcome_draw.svg", "", ""},
};

class VsComputerRound : public VsComputer, public ::testing::WithParamInterface<Round> {};

TEST_P(VsComputerRound, ShowsItsPicturesSoundAndTimingAndGivesTheButtonsBack) {
  const Round& r = GetParam();
  const bool draw = *r.winner == 0;
  SeedForComputerIndex(r.computerIndex);
  eng::Trace::ClearCaptured();
  const double tap = Now();  // the tap lands in the next frame, as a real one would
  Press("Rock", r.button);
  EXPECT_EQ(PlayedBy("sound", "clip"), std::vector<std::string>{"click1"}) << "the tap's click";
  EXPECT_FALSE(Shown("ChoiceButtons"));
  EXPECT_EQ(Alpha("ReadyPlayer"), 1);

  // The count: both hands stay fists throughout, whatever was chosen.
  for (int f = 0; f < 107; ++f) {
    Frames(1);
    ASSERT_EQ(Frame("HandPlayer"), "left-rock") << "frame " << f;
    ASSERT_EQ(Frame("PCPlayer"), "left-rock") << "frame " << f;
  }
  Seconds(6);

  EXPECT_EQ(Frame("HandPlayer"), r.playerFrame);
  EXPECT_EQ(Frame("PCPlayer"), r.computerFrame);
  EXPECT_EQ(Pictures("Counting"),
            (std::vector<std::string>{"handgame/count_1.svg", "handgame/count_2.svg",
                                      "handgame/count_3.svg"}));
  EXPECT_EQ(Alpha("Counting"), 0);
  EXPECT_EQ(Obj("Counting")->transform()->localScale(), (eng::Vector3{0, 0, 0}));

  EXPECT_EQ(Pictures("FightText"), std::vector<std::string>{r.outcome});
  if (draw) {
    EXPECT_TRUE(Pictures("FinalText").empty());
    EXPECT_EQ(Logs({"1", "2", "3", "4"}), (std::vector<std::string>{"3", "4"}));
    EXPECT_TRUE(RoundSounds().empty()) << "a draw plays no sound";
  } else {
    EXPECT_EQ(Pictures("FinalText"), std::vector<std::string>{r.winner});
    EXPECT_EQ(Logs({"1", "2", "3", "4"}), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(RoundSounds(), std::vector<std::string>{r.sound});
  }
  const bool playerWon = std::string(r.sound) == "well_done";
  std::vector<std::string> played;
  for (auto& p : Records("particles", "action", "play")) played.push_back(p["object"]);
  const std::vector<std::string> burst = {"par_main",  "par1_sub1", "par1_sub2",
                                          "par2_sub1", "par_tail1", "par_flash"};
  EXPECT_EQ(played, playerWon ? burst : std::vector<std::string>{});

  // 1.8 s of count, the outcome 1.5 s later, the winner 1 s after that, gone 1 s later.
  const double back = LogTime("4") - tap;
  EXPECT_NEAR(back, draw ? 4.3 : 5.3, 1.5 / 60) << "buttons back after " << back << " s";
  EXPECT_TRUE(Shown("ChoiceButtons"));
  EXPECT_EQ(Alpha("ReadyPlayer"), 0);
  EXPECT_EQ(Alpha("FightText"), 0);
  EXPECT_EQ(Alpha("FinalText"), 0);
}

void PrintTo(const Round& r, std::ostream* os) {
  *os << "button " << r.button << ", computer " << r.computerIndex;
}

std::string RoundName(const ::testing::TestParamInfo<Round>& info) {
  static const char* const kButton[] = {"", "Rock", "Scissors", "Paper"};
  static const char* const kComputer[] = {"Rock", "Paper", "Scissors"};
  return std::string(kButton[info.param.button]) + "Vs" + kComputer[info.param.computerIndex];
}

INSTANTIATE_TEST_SUITE_P(EveryPair, VsComputerRound, ::testing::ValuesIn(kRounds), RoundName);

TEST_F(VsComputer, ATapStartsOneRoundAndTheHiddenButtonsIgnoreMoreTaps) {
  eng::PlayerPrefs::SetString("VibratVoul", "on");
  eng::Trace::ClearCaptured();
  Tap("Rock", 3);
  ASSERT_EQ(Records("handgame", "event", "round").size(), 1u);
  EXPECT_EQ(PlayedBy("sound", "clip"), std::vector<std::string>{"click1"});
  EXPECT_EQ(PlayedBy("haptic", "preset"), std::vector<std::string>{"light"});
  EXPECT_EQ(GameManager::Instance().Btns, 3);
  // The buttons are gone while the round runs: a tap where paper was starts nothing.
  eng::Vector2 paper{130 + 348, 720 - 30 - 65};
  TapAt(paper);
  Seconds(2);
  TapAt(paper);
  EXPECT_EQ(Records("handgame", "event", "round").size(), 1u);
  Seconds(4);
  Tap("Rock", 2);
  EXPECT_EQ(Records("handgame", "event", "round").size(), 2u);
  EXPECT_EQ(game_->PlayerChice, "paper") << "keeps its value until the hands open";
}

TEST_F(VsComputer, AMissingNamedObjectStopsTheRoundWithTheButtonsHidden) {
  Obj("FightText")->SetActive(false);
  Press("Rock", 1);
  Seconds(7);
  EXPECT_FALSE(Shown("ChoiceButtons"));
  EXPECT_TRUE(Logs({"1", "2", "3", "4"}).empty());
  EXPECT_EQ(eng::NamedTween::Count(), 0);
}

struct Way {
  const char* op;
  int target;
};
class VsComputerLeaves : public VsComputer, public ::testing::WithParamInterface<Way> {};

TEST_P(VsComputerLeaves, ThroughTheLoadingScreen) {
  eng::Trace::ClearCaptured();
  Tap(GetParam().op);
  EXPECT_EQ(LoadingController::SceneInde, GetParam().target);
  Seconds(5.5);
  EXPECT_EQ(Loads(), (std::vector<int>{1, GetParam().target}));
}

INSTANTIATE_TEST_SUITE_P(SelectionAndMenu, VsComputerLeaves,
                         ::testing::Values(Way{"SelectionBtns", scenes::kHandGameModes},
                                           Way{"MenuBtns", scenes::kMainMenu}),
                         play::ByLabel());

}  // namespace
}  // namespace handtest
