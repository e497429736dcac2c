// Scenario tests of find the objects on the real scene: the stored level and its rules, finds,
// decoys and hearts, the bar entries, the win and the loss with their popups, console lines and
// analytics.
#include "FindScenario.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "games/findobjects/AssinTag.h"
#include "games/findobjects/ItemInfo.h"

#include <algorithm>

namespace findtest {
namespace {

using play::PrintTo;

using Find = FindScenario;

TEST_F(Find, FirstStartStoresLevelOneAndStartsIt) {
  ASSERT_FALSE(eng::PlayerPrefs::HasKey("ObjectFindLevel"));
  FindObject& game = Start();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ObjectFindLevel"), 1);
  EXPECT_EQ(game.levelSelected, 1);
  EXPECT_TRUE(Shown("Level1"));
  EXPECT_FALSE(Shown("Level2"));
  EXPECT_FALSE(Shown("Level3"));
  EXPECT_TRUE(Shown("ItemBar1"));
  EXPECT_FALSE(Shown("ItemBar2"));
  EXPECT_EQ(game.totalItems, static_cast<int>(Findables().size()));
  const auto start = Events("start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["level"], 1);
  Seconds(0.3);
  EXPECT_EQ(LevelStatuses(), (std::vector<std::string>{"Started"}));
}

// A stored level the scene does not have plays level 1 with a warning, and is put right so the
// next win moves on to level 2.
struct BadLevel {
  const char* label;
  int stored;
};
class FindBadLevel : public FindScenario, public ::testing::WithParamInterface<BadLevel> {};

TEST_P(FindBadLevel, PlaysLevelOneAndMendsTheStoredValue) {
  FindObject& game = Start(GetParam().stored);
  EXPECT_EQ(game.levelSelected, 1);
  EXPECT_TRUE(Shown("Level1"));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ObjectFindLevel"), 1);
  const auto warnings = play::LogLines("warning");
  EXPECT_TRUE(std::ranges::any_of(warnings, [](const std::string& w) {
    return w.find("ObjectFindLevel") != std::string::npos;
  }));
  EXPECT_TRUE(play::LogLines("error").empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, FindBadLevel,
                         ::testing::Values(BadLevel{"Zero", 0}, BadLevel{"Four", 4},
                                           BadLevel{"Negative", -2}, BadLevel{"Huge", 99}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Find, AStoredLevelOfAnotherTypePlaysLevelOne) {
  eng::PlayerPrefs::SetString("ObjectFindLevel", "two");
  FindObject& game = Start();
  EXPECT_EQ(game.levelSelected, 1);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ObjectFindLevel"), 1);
}

// Winning moves the stored level on, from the last back to the first.
struct WinCase {
  const char* label;
  int level, next;
};
class FindWin : public FindScenario, public ::testing::WithParamInterface<WinCase> {};

TEST_P(FindWin, FindingEverythingWinsOnceAndStoresTheNextLevel) {
  FindObject& game = Start(GetParam().level);
  ASSERT_EQ(game.levelSelected, GetParam().level);
  EXPECT_TRUE(Shown("Level" + std::to_string(GetParam().level)));
  const size_t kinds = game.levels[static_cast<size_t>(GetParam().level - 1)].items.size();
  const auto all = Findables();
  ASSERT_FALSE(all.empty());
  for (const std::string& name : all) {
    TapObject(name);
    Frames(2);
  }
  EXPECT_EQ(Events("find").size(), all.size());
  EXPECT_TRUE(Events("wrong").empty());
  EXPECT_EQ(std::ranges::count(Lines(), "Win"), 1);
  EXPECT_FALSE(game.allowToPick);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ObjectFindLevel"), GetParam().next);
  EXPECT_EQ(Events("entry-removed").size(), kinds);

  // The popup opens 1 s after the win; meanwhile the camera glides back to the middle.
  EXPECT_FALSE(Shown("LevelComplete_PopUp"));
  Seconds(0.8);
  EXPECT_FALSE(Shown("LevelComplete_PopUp"));
  Seconds(0.4);
  EXPECT_TRUE(Shown("LevelComplete_PopUp"));
  Seconds(0.3);
  EXPECT_NEAR(Cam()->transform()->position().x, 0, 1e-3);
  EXPECT_EQ(LevelStatuses(), (std::vector<std::string>{"Started", "Completed"}));
  EXPECT_EQ(Events("win").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, FindWin,
                         ::testing::Values(WinCase{"Level1", 1, 2}, WinCase{"Level2", 2, 3},
                                           WinCase{"Level3", 3, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Find, ThreeDecoyTapsLoseAndTheFailedPopupFollowsHalfASecondLater) {
  FindObject& game = Start(2);
  ASSERT_EQ(game.levels[1].tries, 3);
  EXPECT_EQ(FullHearts(), 3);
  for (int i = 1; i <= 3; ++i) {
    TapObject("Decoy" + std::to_string(i));
    EXPECT_EQ(FullHearts(), 3 - i);
    EXPECT_TRUE(Shown("RedLight")) << "the red light answers every wrong tap";
    if (i < 3) {
      Seconds(0.6);
      EXPECT_FALSE(Shown("RedLight")) << "and fades away";
    }
  }
  // The loss runs in the frame after the last tap's release; the popup 0.5 s after that.
  EXPECT_TRUE(Events("loss").empty());
  Frames(1);
  ASSERT_EQ(Events("loss").size(), 1u);
  EXPECT_EQ(std::ranges::count(Lines(), "Failed"), 1);
  EXPECT_EQ(std::ranges::count(Lines(), "Wrong Item Tap"), 3);
  EXPECT_FALSE(game.allowToPick);
  Seconds(0.45);
  EXPECT_FALSE(Shown("LevelFailed_PopUp"));
  Seconds(0.1);
  EXPECT_TRUE(Shown("LevelFailed_PopUp"));
  EXPECT_FALSE(Shown("LevelComplete_PopUp"));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ObjectFindLevel"), 2) << "losing keeps the level";
  EXPECT_EQ(LevelStatuses(), (std::vector<std::string>{"Started", "Failed"}));

  // Input has stopped: even with the popup's pause lifted a tap on an apple finds nothing.
  GameManagers::SetPause(false);
  TapObject("Apple1");
  EXPECT_TRUE(Events("find").empty());
}

TEST_F(Find, AFindLogsItsLinesCountsDownAndCannotBePickedAgain) {
  FindObject& game = Start(1);
  const int before = game.totalItems;
  TapObject("Duck1");
  EXPECT_EQ(game.totalItems, before - 1);
  const std::vector<std::string> want = {"<color=yellow>HitItem Duck1</color>", "Item Found",
                                         "Item Found Name Duck"};
  EXPECT_EQ(Lines(), want);
  auto* entry = Obj("DuckEntry")->GetComponent<ItemInfo>();
  EXPECT_EQ(entry->itemQuantyCount, entry->itemTotalQuanty - 1);
  Frames(1);
  EXPECT_EQ(entry->txShowNumbers->text, std::to_string(entry->itemQuantyCount));
  EXPECT_FALSE(Obj("Duck1")->GetComponent<eng::Collider2D>()->enabled());
  EXPECT_EQ(game.totalTries, 3) << "a find costs nothing";

  // The duck has shrunk away; a second tap on its place hits no pickable object.
  Seconds(0.5);
  EXPECT_NEAR(Obj("Duck1")->transform()->localScale().x, 0, 1e-3);
  TapObject("Duck1");
  EXPECT_EQ(Events("find").size(), 1u);
  EXPECT_EQ(Events("touch").back()["hit"], "");
}

TEST_F(Find, TheLastOfAKindFadesItsEntryAwayAndLaterOnesAreIgnored) {
  FindObject& game = Start(1);
  TapObject("Duck1");
  Frames(2);
  TapObject("Duck2");
  Frames(1);
  const auto removed = Events("entry-removed");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0]["item"], "Duck");
  EXPECT_EQ(game.levels[0].items.size(), 2u);
  // The entry pulses, fades over 0.3 s and goes.
  eng::GameObject* entry = Obj("DuckEntry");
  Seconds(0.3);
  ASSERT_TRUE(entry->GetComponent<eng::Image>());
  EXPECT_LT(entry->GetComponent<eng::Image>()->color().a, 1.0f);
  Seconds(0.4);
  EXPECT_EQ(eng::GameObject::Find("DuckEntry"), nullptr);

  // A third duck, tagged like the others, finds nothing and costs nothing.
  eng::GameObject* third = eng::GameObject::Create("Duck3", Obj("Level1"));
  third->layer = Obj("Duck1")->layer;
  third->transform()->setPosition(Obj("Ball1")->transform()->position() + eng::Vector3{2, 0, 0});
  third->AddComponent<eng::BoxCollider2D>();
  third->AddComponent<AssinTag>()->tagIs = "Duck";
  Frames(1);
  TapObject("Duck3");
  EXPECT_EQ(Events("find").size(), 2u);
  EXPECT_EQ(game.totalTries, 3);
  EXPECT_EQ(Events("unlisted").size(), 1u);
  EXPECT_EQ(std::ranges::count(Lines(), "<color=yellow>HitItem Duck3</color>"), 1);
}

}  // namespace
}  // namespace findtest
