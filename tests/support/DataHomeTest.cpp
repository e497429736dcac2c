// Test processes side by side never share the game's files: a fresh run writes to a private,
// empty data directory, so the analytics events another test left pending are not delivered
// as this test's own (they were, now and then, when the suite ran on a loaded machine).
#include "tests/support/DataHome.h"
#include "tests/support/Play.h"

#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "sdk/analytics/Analytics.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class DataHome : public play::FreshRun {};

TEST_F(DataHome, AFreshRunKeepsItsFilesInAnEmptyPrivateFolder) {
  const std::string data = eng::Application::dataPath();
  ASSERT_EQ(data.rfind(testdata::Home() + "/", 0), 0u) << data;
  if (const char* home = std::getenv("HOME"); home && *home) {
    EXPECT_NE(data.rfind(std::string(home) + "/", 0), 0u) << "never in the user's home";
  }

  // What an earlier test left behind: an event still waiting for the analytics start.
  fs::create_directories(data);
  std::ofstream(fs::path(data) / sdk::Analytics::kPendingFile)
      << R"({"type":"custom","name":"SomeoneElsesEvent"})"
      << "\n";

  play::FreshStart();
  eng::Settings::Set({{"analytics", {{"initSeconds", 0.1}, {"fetchSeconds", 100.0}}}});
  sdk::Analytics::Initialize();
  sdk::Analytics::CustomEvent("MyEvent");
  play::Seconds(0.5);
  ASSERT_TRUE(sdk::Analytics::IsInitialized());
  auto delivered = eng::Trace::OfKind("analytics");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0]["name"], "MyEvent");
}

}  // namespace
