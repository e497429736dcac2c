// Scenario tests of the card match on its real scene: the stored level and its layout, the
// deal, taps that may and may not turn a card, pairs, the mismatch pause and turn-back, the
// reshuffle key, and the win with its popup, stored level and analytics. Fixed seed throughout.
#include "CardScenario.h"

#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace cardtest {
namespace {

using play::PrintTo;

constexpr double kFrame = 1.0 / 60;
constexpr double kSlack = 2 * kFrame + 1e-6;
// A point on the tray left of level 1's cards, with no UI on it.
constexpr eng::Vector2 kEmptyTray{200, 415};

class CardMatch : public CardScenario {};

TEST_F(CardMatch, FirstStartStoresLevelOneAndDealsItsSixCardsFromTheLeft) {
  FlipCardController& c = Start();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("FlipLevel"), 1);
  EXPECT_EQ(c.levelNumber, 1);
  EXPECT_EQ(c.totalNumberOfCards, 6);
  EXPECT_TRUE(Shown("Level1"));
  for (const char* other : {"Level2", "Level3", "Level4"}) EXPECT_FALSE(Shown(other)) << other;
  EXPECT_TRUE(c.stopController);

  // Six cards named in list order, three faces twice each, and the homes are the layout's
  // places in another order.
  auto deal = Events("deal");
  ASSERT_EQ(deal.size(), 6u);
  std::set<std::vector<float>> homes;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(deal[k]["card"], "L1Card" + std::to_string(k + 1));
    homes.insert(deal[k]["home"].get<std::vector<float>>());
  }
  EXPECT_EQ(homes.size(), 6u);
  for (auto& [tag, names] : ByTag()) EXPECT_EQ(names.size(), 2u) << tag;
  EXPECT_EQ(ByTag().size(), 3u);

  // The cards still to come wait off the board at x = -18, at their home's height.
  Card* last = CardNamed("L1Card6");
  EXPECT_FLOAT_EQ(last->transform()->localPosition().x, -18);
  EXPECT_FLOAT_EQ(last->transform()->localPosition().y, last->orginalPsotion.y);

  // A tap on a card that has already landed does nothing while the deal goes on.
  const int lightAtStart = Haptics("light");
  Seconds(0.25);
  TapCard("L1Card1");
  EXPECT_TRUE(Events("flip").empty());
  EXPECT_FALSE(Up("L1Card1"));

  // Every card lands with its pooled shuffle sound and a light haptic; taps are taken once the
  // last one is home, 0.1 s per card and its 0.15 s flight after the first left.
  const double started = Events("level").front()["t"].get<double>();
  WaitForDeal();
  EXPECT_NEAR(LastT("dealt") - started, 0.1 * 5 + 0.15, kSlack);
  EXPECT_FALSE(c.stopController);
  EXPECT_EQ(Count("sound", "object", "ShufleSound"), 6);
  EXPECT_EQ(Haptics("light") - lightAtStart, 6);
  for (auto& r : deal) {
    Card* card = CardNamed(r["card"]);
    const auto home = r["home"].get<std::vector<float>>();
    EXPECT_NEAR(card->transform()->localPosition().x, home[0], 1e-4) << r["card"];
    EXPECT_NEAR(card->transform()->localPosition().y, home[1], 1e-4) << r["card"];
  }
}

struct LevelCase {
  const char* label;
  int stored;
  int played;
  int cards;
  bool warned;
};

class StoredLevel : public CardScenario, public ::testing::WithParamInterface<LevelCase> {};

// The stored level decides the layout; one that is not a level (a damaged or edited file) plays
// level 1 with a warning and is put right, so the next win goes on to level 2.
TEST_P(StoredLevel, PicksTheLayoutAndItsFaces) {
  const LevelCase& lc = GetParam();
  FlipCardController& c = Start(lc.stored);
  EXPECT_EQ(c.levelNumber, lc.played);
  EXPECT_EQ(c.totalNumberOfCards, lc.cards);
  EXPECT_TRUE(Shown("Level" + std::to_string(lc.played)));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("FlipLevel"), lc.played);
  EXPECT_EQ(std::ranges::count_if(
                play::LogLines("warning"),
                [](const std::string& l) { return l.find("FlipLevel") != std::string::npos; }),
            lc.warned ? 1 : 0);

  // Faces go out in pairs in list order, type k/2 of the six, so 16 cards give the first two
  // faces four times each.
  auto deal = Events("deal");
  ASSERT_EQ(static_cast<int>(deal.size()), lc.cards);
  for (int k = 0; k < lc.cards; ++k) {
    EXPECT_EQ(deal[k]["card"], "L" + std::to_string(lc.played) + "Card" + std::to_string(k + 1));
    EXPECT_EQ(deal[k]["tag"], c.cardTypes[(k / 2) % 6].tagName) << k;
  }
  std::map<std::string, int> perTag;
  for (auto& r : deal) ++perTag[r["tag"]];
  if (lc.cards == 16) {
    EXPECT_EQ(perTag[c.cardTypes[0].tagName], 4);
    EXPECT_EQ(perTag[c.cardTypes[1].tagName], 4);
    for (int t = 2; t < 6; ++t) EXPECT_EQ(perTag[c.cardTypes[t].tagName], 2);
  }
  WaitForDeal();
  EXPECT_NEAR(LastT("dealt") - Events("level").front()["t"].get<double>(),
              0.1 * (lc.cards - 1) + 0.15, kSlack);
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredLevel,
                         ::testing::Values(LevelCase{"One", 1, 1, 6, false},
                                           LevelCase{"Two", 2, 2, 8, false},
                                           LevelCase{"Three", 3, 3, 12, false},
                                           LevelCase{"Four", 4, 4, 16, false},
                                           LevelCase{"NineIsNotALevel", 9, 1, 6, true},
                                           LevelCase{"ZeroIsNotALevel", 0, 1, 6, true},
                                           LevelCase{"NegativeIsNotALevel", -2, 1, 6, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CardMatch, TwoCardsOfOneFaceStayUpAndCannotBeTappedAgain) {
  FlipCardController& c = Start();
  WaitForDeal();
  const auto pair = ByTag().begin()->second;
  const int lightBefore = Haptics("light");

  // The first card: a light haptic for the hit and one for the turn, the sparkles over the card,
  // and the two turning sounds.
  TapCard(pair[0]);
  EXPECT_EQ(Haptics("light"), lightBefore + 2);
  EXPECT_EQ(Count("particles", "object", "ParticleTap"), 1);
  eng::Vector3 sparkle = c.particleTap->transform()->position();
  eng::Vector3 card = CardNamed(pair[0])->transform()->position();
  EXPECT_FLOAT_EQ(sparkle.x, card.x);
  EXPECT_FLOAT_EQ(sparkle.y, card.y + 1);
  EXPECT_EQ(Played("whoosh1"), 1);
  EXPECT_EQ(Played("pop3"), 1);
  EXPECT_TRUE(c.stopController) << "no tap while the card turns";
  EXPECT_EQ(c.firstCard.get(), CardNamed(pair[0])->gameObject());

  // A tap on the other card while the first is still turning does nothing.
  TapCard(pair[1]);
  EXPECT_EQ(Events("flip").size(), 1u);
  Seconds(0.3);
  EXPECT_FALSE(c.stopController);
  EXPECT_NEAR(CardNamed(pair[0])->transform()->eulerAngles().y, 180, 0.5);

  // A tap on the face-up card hits nothing: no haptic, no sparkles, no turn.
  const int lightUp = Haptics("light");
  TapCard(pair[0]);
  EXPECT_EQ(Haptics("light"), lightUp);
  EXPECT_EQ(Count("particles", "object", "ParticleTap"), 1);
  EXPECT_EQ(Events("flip").size(), 1u);

  Turn(pair[1]);
  auto match = Events("match");
  ASSERT_EQ(match.size(), 1u);
  EXPECT_EQ(match[0]["cards"], Json::array({pair[0], pair[1]}));
  EXPECT_EQ(LogCount("Card Match"), 1);
  EXPECT_EQ(Played("chime"), 1);
  EXPECT_EQ(Haptics("medium"), 1);
  EXPECT_FALSE(c.firstCard);
  EXPECT_FALSE(c.secondCard);
  EXPECT_FALSE(c.stopController);
  EXPECT_FALSE(c.isWin);
  for (const auto& name : pair) {
    EXPECT_TRUE(Up(name));
    EXPECT_FALSE(Tappable(name)) << name << " keeps its pulse and collider off";
  }
  Seconds(1);
  EXPECT_TRUE(Up(pair[0]));
  EXPECT_NEAR(CardNamed(pair[1])->transform()->eulerAngles().y, 180, 0.5);
}

TEST_F(CardMatch, TwoDifferentCardsStayUpAPauseThenTurnBackBeforeTapsReturn) {
  FlipCardController& c = Start();
  WaitForDeal();
  auto [a, b] = Different();
  Turn(a);
  TapCard(b);
  const double secondTurned = Events("flip").back()["t"].get<double>();
  ASSERT_GT(play::SecondsUntil([] { return !Events("mismatch").empty(); }, 1), 0);
  const double mismatch = LastT("mismatch");
  EXPECT_NEAR(mismatch - secondTurned, 0.3, kSlack);
  EXPECT_EQ(LogCount("Card Not Match"), 1);
  EXPECT_EQ(Played("boing"), 1);
  EXPECT_EQ(Haptics("medium"), 1);
  EXPECT_EQ(Played("chime"), 0);
  EXPECT_TRUE(c.stopController);

  // Both stay face up for the pause, and a tap on a third card meanwhile does nothing.
  Seconds(0.25);
  EXPECT_NEAR(CardNamed(a)->transform()->eulerAngles().y, 180, 0.5);
  EXPECT_NEAR(CardNamed(b)->transform()->eulerAngles().y, 180, 0.5);
  const std::string third = ByTag().rbegin()->second.back();
  TapCard(third);
  EXPECT_EQ(Events("flip").size(), 2u);

  // The turn-back takes the turn's 0.3 s; then both cards are down and tappable, and taps return.
  ASSERT_GT(play::SecondsUntil([] { return !Events("turnback").empty(); }, 1), 0);
  EXPECT_NEAR(LastT("turnback") - mismatch, 0.3 + 0.3, kSlack);
  EXPECT_EQ(Events("turnback").front()["cards"], Json::array({a, b}));
  for (const auto& name : {a, b}) {
    EXPECT_FALSE(Up(name));
    EXPECT_TRUE(Tappable(name));
    EXPECT_NEAR(std::fabs(std::remainder(CardNamed(name)->transform()->eulerAngles().y, 360)), 0,
                0.5);
  }
  EXPECT_FALSE(c.stopController);
  EXPECT_FALSE(c.firstCard);
  EXPECT_FALSE(c.secondCard);
  TapCard(a);
  EXPECT_EQ(Events("flip").size(), 3u);
}

TEST_F(CardMatch, MissesAndTapsUnderAPopupDoNothing) {
  FlipCardController& c = Start();
  WaitForDeal();
  const int light = Haptics("light");

  // A tap on the tray between the cards.
  play::TapAt(kEmptyTray);
  EXPECT_EQ(Haptics("light"), light);
  EXPECT_EQ(Count("particles", "object", "ParticleTap"), 0);
  EXPECT_TRUE(Events("flip").empty());

  // The settings popup raises the pause: a card under it is not turned.
  Tap("Open_Setting");
  ASSERT_TRUE(GameManagers::Pause);
  Seconds(0.5);
  const std::string card = Events("deal").front()["card"];
  eng::Input::QueuePointerMove(ScreenOf(card));
  eng::Input::QueuePointerDown(ScreenOf(card));
  Frames(1);
  eng::Input::QueuePointerUp();
  Frames(1);
  EXPECT_TRUE(Events("flip").empty());
  EXPECT_FALSE(Up(card));
  EXPECT_FALSE(c.stopController);
}

TEST_F(CardMatch, KeySReshufflesThePlacesAndTheFacesStayWithTheirCards) {
  Start();
  WaitForDeal();
  const auto tags = Tags();
  std::map<std::string, std::vector<float>> before;
  for (auto& r : Events("deal")) before[r["card"]] = r["home"].get<std::vector<float>>();

  PressS();
  auto shuffle = Events("shuffle");
  ASSERT_EQ(shuffle.size(), 6u);
  std::set<std::vector<float>> places, oldPlaces;
  bool moved = false;
  for (auto& r : shuffle) {
    const std::string name = r["card"];
    const auto home = r["home"].get<std::vector<float>>();
    EXPECT_EQ(r["tag"], tags.at(name));
    places.insert(home);
    oldPlaces.insert(before[name]);
    moved = moved || home != before[name];
    // The card jumps to its new place at once.
    EXPECT_NEAR(CardNamed(name)->transform()->localPosition().x, home[0], 1e-4);
  }
  EXPECT_EQ(places, oldPlaces) << "the same places, exchanged";
  EXPECT_TRUE(moved);
}

// The key is refused while cards move on their own: a reshuffle in the middle of the deal left
// landed cards off the board or sent two cards to one place, and one after the win put
// flown-off cards back on the board.
TEST_F(CardMatch, KeySWaitsWhileTheDealAndTheFlyOffMoveTheCards) {
  FlipCardController& c = Start(2);
  Seconds(0.32);  // the fourth card in flight, four still to leave
  PressS();
  EXPECT_TRUE(Events("shuffle").empty());
  WaitForDeal();
  // Places to a thousandth of a unit, as the trace writes them.
  auto mm = [](double v) { return std::lround(v * 1000); };
  std::set<std::pair<long, long>> places, layout;
  for (auto& r : Events("deal"))
    layout.insert({mm(r["home"][0].get<double>()), mm(r["home"][1].get<double>())});
  for (auto& card : c.cards)
    places.insert(
        {mm(card->transform()->localPosition().x), mm(card->transform()->localPosition().y)});
  EXPECT_EQ(places, layout) << "every card on a place of the layout, each on its own";

  PlayWholeLevel();
  ASSERT_TRUE(c.isWin);
  Seconds(0.5);
  PressS();
  EXPECT_TRUE(Events("shuffle").empty());
  Seconds(0.15 * c.totalNumberOfCards);
  for (auto& card : c.cards)
    EXPECT_FLOAT_EQ(card->transform()->localPosition().x, FlipCardController::kFlyOffX);
}

struct WinCase {
  const char* label;
  int stored;
  int next;
};

class Win : public CardScenario, public ::testing::WithParamInterface<WinCase> {};

// Playing every pair wins: the cards fly off to the right, confetti, the cheer, the next level
// stored, the level's end reported, and the level-complete popup 1 s later.
TEST_P(Win, AllPairsUpWinsAndOpensTheLevelCompletePopupASecondLater) {
  const WinCase& wc = GetParam();
  FlipCardController& c = Start(wc.stored);
  WaitForDeal();
  PlayWholeLevel();
  ASSERT_EQ(Events("win").size(), 1u);
  EXPECT_TRUE(c.isWin);
  EXPECT_TRUE(c._once);
  EXPECT_EQ(Events("match").size(), static_cast<size_t>(c.totalNumberOfCards / 2));
  EXPECT_TRUE(Events("mismatch").empty());
  EXPECT_EQ(eng::PlayerPrefs::GetInt("FlipLevel"), wc.next);
  EXPECT_EQ(Events("win").front()["next"], wc.next);
  EXPECT_EQ(LogCount("Win"), 1);
  EXPECT_EQ(Played("cheer"), 1);
  EXPECT_EQ(Count("particles", "object", "ParticleWin"), 1);

  const double won = LastT("win");
  ASSERT_GT(play::SecondsUntil([] { return Shown("LevelComplete_PopUp"); }, 2), 0);
  double shown = -1;
  for (auto& r : eng::Trace::OfKind("panel"))
    if (r["object"] == "LevelComplete_PopUp" && r["state"] == "shown") shown = r["t"];
  EXPECT_NEAR(shown - won, 1.0, kSlack);
  EXPECT_TRUE(GameManagers::Pause);

  // Every card has flown off the board, 0.15 s apart.
  Seconds(0.15 * c.totalNumberOfCards + 0.3);
  for (auto& card : c.cards)
    EXPECT_FLOAT_EQ(card->transform()->localPosition().x, FlipCardController::kFlyOffX);

  std::vector<std::string> statuses;
  for (auto& r : eng::Trace::OfKind("analytics"))
    if (r["type"] == "custom" && r.contains("params")) {
      EXPECT_EQ(r["params"]["Number"], "CardMatch");
      statuses.push_back(r["params"]["Status"]);
    }
  EXPECT_EQ(statuses, (std::vector<std::string>{"Started", "Completed"}));
}

INSTANTIATE_TEST_SUITE_P(Levels, Win,
                         ::testing::Values(WinCase{"LevelOneStoresTwo", 1, 2},
                                           WinCase{"LevelThreeStoresFour", 3, 4},
                                           WinCase{"LevelFourStoresOne", 4, 1},
                                           WinCase{"RepairedLevelStoresTwo", 9, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace cardtest
