/*
 * Runs the analytics sender on the start-up scene's own objects and compares the records it sends
 * with exact expected ones, in the trace and in the log file. The fixture swaps a shared static
 * hook for an empty one and puts it back afterwards, and its Started helper builds the objects and
 * runs time until the service is initialised. A table pairs operations with their expected JSON
 * and is run once for each game type, because the type changes the words used. The remaining tests
 * cover calls by name, a repeated start-up scene, a missing sender and reports made offline.
 */
#include "analytics/ByteBrewAnalytics.h"

#include "analytics/ByteBrewConnection.h"
#include "analytics/UserPropertySet.h"
#include "scenes/AnalyticsObjects.h"
#include "tests/sdk/analytics/AnalyticsTestSupport.h"

#include <functional>

namespace analytics_test {
namespace {

// Two static members of UserPropertySet outlive a single test, so this fixture isolates them: the
// flag is cleared before and after, and the hook is saved, replaced and restored.
class ByteBrewAnalyticsTest : public AnalyticsEnv {
 protected:
  void SetUp() override {
    AnalyticsEnv::SetUp();
    // The hook must be saved before it is replaced below; in the other order TearDown would
    // restore the empty function and later tests would run without the real one.
    savedSetUp_ = UserPropertySet::SetElementsOfRandomBunbers;
    UserPropertySet::AticeOnce = false;
    // An empty function rather than an unset one: calling an empty std::function would throw,
    // while this does nothing.
    UserPropertySet::SetElementsOfRandomBunbers = [] {};
  }
  // Restores the statics first and leaves the base class's teardown to the end, the reverse of
  // SetUp.
  void TearDown() override {
    UserPropertySet::SetElementsOfRandomBunbers = savedSetUp_;
    UserPropertySet::AticeOnce = false;
    AnalyticsEnv::TearDown();
  }
  // The start-up scene's analytics objects, started and initialised.
  ByteBrewAnalytics& Started(GameType type) {
    // All the objects are created between BeginBuild and EndBuild, and only then is time driven.
    eng::World::Get().BeginBuild();
    scenes::CreateAnalyticsObjects({.gameType = type});
    eng::World::Get().EndBuild();
    RunFor(0.6);
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a reference. A failed start is therefore reported, but the function
    // still goes on to the next line.
    EXPECT_TRUE(sdk::Analytics::IsInitialized());
    // Dereferences the shared instance, so a sender must have registered itself by now. The
    // reference is valid only until the world is cleared.
    return *ByteBrewAnalytics::instance;
  }
  std::function<void()> savedSetUp_;
};

struct Row {
  const char* label;
  // The row is run only under this game type. It matters for the level operations, whose records
  // say Scene in 2D and Level in 3D.
  GameType type;
  // Takes the sender as an argument, so the table can be built before any sender exists and used
  // with both of the ones the test creates.
  std::function<void(ByteBrewAnalytics&)> call;
  const char* sent;  // the records sent, in order, without ts and session
};

// Every operation of the event table, with the names, fields and values it must send.
const Row kRows[] = {
    {"PlayBtnPress", GameType::Game2D, [](auto& a) { a.PlayBtnPress(); },
     R"([{"type":"custom","name":"PlayBtnPressed"}])"},
    {"RateUs", GameType::Game2D, [](auto& a) { a.RateUs(); },
     R"([{"type":"custom","name":"RateUsBtnPressed"}])"},
    {"RateUs(scene)", GameType::Game2D, [](auto& a) { a.RateUs("MainMenu"); },
     R"([{"type":"custom","name":"MainMenu_RateUsBtnPressed"}])"},
    {"ApplicationQuit", GameType::Game2D, [](auto& a) { a.ApplicationQuit("Cards"); },
     R"([{"type":"custom","name":"Cards_GameQuit"}])"},
    {"ExtraCustomEvent", GameType::Game2D,
     [](auto& a) { a.ExtraCustomEvent("HomeBtnPress_Cards"); },
     R"([{"type":"custom","name":"HomeBtnPress_Cards"}])"},
    {"LevelStarted 2D", GameType::Game2D, [](auto& a) { a.LevelStarted("Cards"); },
     R"([{"type":"progression","status":0,"environment":"Scene","stage":"Cards"},
         {"type":"custom","name":"Scene","params":{"Number":"Cards","Status":"Started"}}])"},
    {"LevelStarted 3D", GameType::Game3D, [](auto& a) { a.LevelStarted("Cards"); },
     R"([{"type":"progression","status":0,"environment":"Level","stage":"Cards"},
         {"type":"custom","name":"Level","params":{"Number":"Cards","Status":"Started"}}])"},
    {"LevelStarted(mode)", GameType::Game2D, [](auto& a) { a.LevelStarted("Easy", "3"); },
     R"([{"type":"progression","status":0,"environment":"Easy","stage":"Scene","value":"3"},
         {"type":"custom","name":"Scene","params":{"Mode":"Easy","Number":"3","Status":"Started"}}])"},
    {"LevelCompleted", GameType::Game2D, [](auto& a) { a.LevelCompleted("Slap"); },
     R"([{"type":"progression","status":1,"environment":"Scene","stage":"Slap"},
         {"type":"custom","name":"Scene","params":{"Number":"Slap","Status":"Completed"}}])"},
    {"LevelCompleted(mode)", GameType::Game3D, [](auto& a) { a.LevelCompleted("Hard", "2"); },
     R"([{"type":"progression","status":1,"environment":"Hard","stage":"Level","value":"2"},
         {"type":"custom","name":"Level","params":{"Mode":"Hard","Number":"2","Status":"Completed"}}])"},
    {"LevelFailed", GameType::Game2D, [](auto& a) { a.LevelFailed("PaperToss"); },
     R"([{"type":"progression","status":2,"environment":"Scene","stage":"PaperToss"},
         {"type":"custom","name":"Scene","params":{"Number":"PaperToss","Status":"Failed"}}])"},
    {"LevelFailed(mode)", GameType::Game2D, [](auto& a) { a.LevelFailed("Easy", "1"); },
     R"([{"type":"progression","status":2,"environment":"Easy","stage":"Scene","value":"1"},
         {"type":"custom","name":"Scene","params":{"Mode":"Easy","Number":"1","Status":"Failed"}}])"},
    {"LevelRestarted", GameType::Game2D, [](auto& a) { a.LevelRestarted("Cards"); },
     R"([{"type":"custom","name":"Scene","params":{"Number":"Cards","Status":"Restarted"}}])"},
    {"LevelRestarted(mode)", GameType::Game3D, [](auto& a) { a.LevelRestarted("Easy", "4"); },
     R"([{"type":"custom","name":"Level","params":{"Mode":"Easy","Number":"4","Status":"Restarted"}}])"},
    {"AdmobOpenAppShown", GameType::Game2D, [](auto& a) { a.AdmobOpenAppShown(); },
     R"([{"type":"custom","name":"Admob_AppOpen_Displayed"}])"},
    {"ApplovinOpenAdShown", GameType::Game2D, [](auto& a) { a.ApplovinOpenAdShown(); },
     R"([{"type":"custom","name":"Applovin_AppOpen_Displayed"}])"},
    {"AdmobIntersititalShown", GameType::Game2D, [](auto& a) { a.AdmobIntersititalShown("Menu"); },
     R"([{"type":"ad","adType":0,"location":"Menu","id":"0","provider":"Admob"}])"},
    {"AdmobIntersititalShown(unit)", GameType::Game2D,
     [](auto& a) { a.AdmobIntersititalShown("Menu", "unit-7"); },
     R"([{"type":"ad","adType":0,"location":"Menu","id":"unit-7","provider":"Admob"}])"},
    {"VornelIntersititalShown", GameType::Game2D, [](auto& a) { a.VornelIntersititalShown("Sel"); },
     R"([{"type":"ad","adType":0,"location":"Sel","id":"0","provider":"Vornel"}])"},
    {"ApplovinIntersititalShown", GameType::Game2D,
     [](auto& a) { a.ApplovinIntersititalShown("Sel"); },
     R"([{"type":"ad","adType":0,"location":"Sel","id":"0","provider":"Applovin"}])"},
    {"AdmobRewardedShown", GameType::Game2D, [](auto& a) { a.AdmobRewardedShown("Unlock"); },
     R"([{"type":"ad","adType":1,"location":"Unlock","id":"0","provider":"Admob"}])"},
    {"AdmobRewardedShown(type)", GameType::Game2D,
     [](auto& a) { a.AdmobRewardedShown("Unlock", "inter"); },
     R"([{"type":"ad","adType":1,"location":"Unlock","id":"inter","provider":"Admob"}])"},
    {"VornelRewardedShown", GameType::Game2D, [](auto& a) { a.VornelRewardedShown("Unlock"); },
     R"([{"type":"ad","adType":1,"location":"Unlock","id":"0","provider":"Vornel"}])"},
    {"ApplovinRewardedShown", GameType::Game2D, [](auto& a) { a.ApplovinRewardedShown("Unlock"); },
     R"([{"type":"ad","adType":1,"location":"Unlock","id":"0","provider":"Applovin"}])"},
    {"IAPTrackingEvent", GameType::Game2D, [](auto& a) { a.IAPTrackingEvent(); },
     R"([{"type":"purchase","store":"Apple App Store","currency":"USD","amount":5.99,
          "item":"currencyPack01","category":"Currencies"}])"},
    // Texts pass as they come: an empty scene name is an empty stage, an ad break's empty
    // location an empty location.
    {"empty scene name", GameType::Game2D, [](auto& a) { a.LevelStarted(""); },
     R"([{"type":"progression","status":0,"environment":"Scene","stage":""},
         {"type":"custom","name":"Scene","params":{"Number":"","Status":"Started"}}])"},
    {"empty ad location", GameType::Game2D, [](auto& a) { a.AdmobIntersititalShown(""); },
     R"([{"type":"ad","adType":0,"location":"","id":"0","provider":"Admob"}])"},
};

// The table is walked twice, once with a 2D and once with a 3D sender. A new row is picked up
// without further code, as long as its type is one of these two.
TEST_F(ByteBrewAnalyticsTest, EveryOperationSendsItsEventsWithTheirExactNamesFieldsAndValues) {
  for (GameType type : {GameType::Game2D, GameType::Game3D}) {
    // Removes the sender of the previous round. If it stayed, the new one would count as a
    // duplicate and destroy itself, and the 3D rows would run against the 2D sender.
    eng::World::Get().Clear();
    ByteBrewAnalytics& a = Started(type);
    EXPECT_EQ(a.eventName, type == GameType::Game3D ? "Level" : "Scene");
    for (const Row& row : kRows) {
      if (row.type != type) continue;
      // Adds the row's label to each failure message inside the loop, since the line number is the
      // same for all rows.
      SCOPED_TRACE(row.label);
      eng::Trace::ClearCaptured();
      // The trace is cleared for each row but the log file keeps growing, so its length is noted
      // here and only the lines after it belong to this row.
      const size_t linesBefore = FileLines().size();
      row.call(a);
      Json sent = Json::array();
      // Stable drops the parts that change from run to run, the time stamp and session, so that
      // the rest can be compared exactly.
      for (auto& r : Records("analytics")) sent.push_back(Stable(r));
      // The expected text is parsed and written out again, so line breaks and spaces in the table
      // do not matter. Comparing whole arrays also catches an extra record or a wrong order.
      EXPECT_EQ(sent.dump(), Json::parse(row.sent).dump());
      // The log file got the same records.
      auto lines = FileLines();
      ASSERT_EQ(lines.size(), linesBefore + sent.size());
      for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(Stable(lines[linesBefore + i]).dump(), sent[i].dump());
    }
  }
}

// CallOp finds an operation by its name alone. Some names, such as RateUs, also have a form with
// an argument, and the call by name has to reach the one without.
TEST_F(ByteBrewAnalyticsTest, NamedOperationsReachThePlainForms) {
  ByteBrewAnalytics& a = Started(GameType::Game2D);
  eng::Trace::ClearCaptured();
  for (const char* op :
       {"PlayBtnPress", "RateUs", "AdmobOpenAppShown", "ApplovinOpenAdShown", "IAPTrackingEvent"})
    EXPECT_TRUE(a.CallOp(op)) << op;
  EXPECT_EQ(Records("analytics").size(), 5u);
  // Each of the five operations sends one record, so index 1 belongs to RateUs. The name without a
  // scene prefix shows that the plain form ran.
  EXPECT_EQ(Records("analytics")[1]["name"], "RateUsBtnPressed");
}

TEST_F(ByteBrewAnalyticsTest, ASecondSenderDestroysItselfAndEventsGoThroughTheFirst) {
  // Scene 0 builds the analytics objects each time it is entered, and scene 2 is empty. Going 0,
  // 2, 0 therefore creates a second set while the first is still alive.
  eng::SceneManager::Register(0, "StartUp", [] { scenes::CreateAnalyticsObjects(); });
  eng::SceneManager::Register(2, "MainMenu", [] {});
  eng::SceneManager::LoadImmediately(0);
  RunFor(0.6);
  ByteBrewAnalytics* first = ByteBrewAnalytics::instance.get();
  // Without this a null pointer on both sides would satisfy the later comparison of instances.
  ASSERT_NE(first, nullptr);
  eng::SceneManager::LoadImmediately(2);
  eng::SceneManager::LoadImmediately(0);  // the start-up scene entered again
  RunFor(0.1);
  EXPECT_EQ(ByteBrewAnalytics::instance.get(), first);
  EXPECT_EQ(eng::World::Get().FindObjectsOfType<ByteBrewAnalytics>().size(), 1u);
  EXPECT_EQ(eng::World::Get().FindObjectsOfType<ByteBrewConnection>().size(), 1u);
  // One record comes from the second sender and one from the second connection.
  EXPECT_EQ(Records("bytebrew", "what", "duplicate-destroyed").size(), 2u);
  eng::Trace::ClearCaptured();
  ByteBrewAnalytics::instance->LevelStarted("Cards");
  // One LevelStarted gives a progression record and a custom record. Four would mean that a second
  // sender had also handled the call.
  EXPECT_EQ(Records("analytics").size(), 2u);
}

// With runs the given function only when a sender exists and tells the caller which case it was.
// The same helper is tried before and after the sender is created.
TEST_F(ByteBrewAnalyticsTest, WithoutTheSenderTheSafeHelperLogsAndSendsNothing) {
  bool called = false;
  EXPECT_FALSE(ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) {
    called = true;
    a.PlayBtnPress();
  }));
  EXPECT_FALSE(called);
  EXPECT_EQ(LogCount("warning", "ByteBrewAnalytics is not in this run"), 1);
  Started(GameType::Game2D);
  EXPECT_TRUE(ByteBrewAnalytics::With([](ByteBrewAnalytics& a) { a.PlayBtnPress(); }));
  // The trace is not cleared after Started, so a total of one also shows that starting up sends no
  // analytics record of its own.
  EXPECT_EQ(Records("analytics").size(), 1u);
}

// Level reports made before the service is up (offline start) wait and arrive in order.
TEST_F(ByteBrewAnalyticsTest, AReportMadeOfflineArrivesOnceTheServiceIsInitialised) {
  // The network is switched off before the objects are built, so the service cannot initialise
  // during their start.
  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  eng::World::Get().BeginBuild();
  scenes::CreateAnalyticsObjects();
  eng::World::Get().EndBuild();
  RunUntil(2);
  // The sender already exists although the service is not up, so the call is accepted and its two
  // records have to be held back.
  ByteBrewAnalytics::instance->LevelStarted("Cards");
  RunUntil(40);
  // A long offline stretch must neither send the waiting records nor write them to the file.
  EXPECT_TRUE(Records("analytics").empty());
  EXPECT_TRUE(FileLines().empty());
  eng::Application::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  RunFor(0.6);
  auto lines = FileLines();
  // Exactly two lines: the report was neither lost nor written twice. The check also guards the
  // indexing that follows.
  ASSERT_EQ(lines.size(), 2u);
  // The order of the call is kept through the wait, the progression record first and the custom
  // one second.
  EXPECT_EQ(lines[0]["type"], "progression");
  EXPECT_EQ(lines[1]["params"]["Status"], "Started");
}

}  // namespace
}  // namespace analytics_test
