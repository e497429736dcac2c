/*
 * Checks the process-wide services around the game: quitting, opening links, identity and data
 * path, reachability, screen settings and permissions. Their effects are read mostly from trace
 * records, so the fixture starts capturing before each test. Headless mode decides whether OpenURL
 * stops at the trace or also starts the opener program. The link tests replace that program with a
 * small shell script that leaves a file behind, and poll for the file because the child runs on
 * its own. The opener is static state, so FakeOpener puts the usual one back when it is destroyed.
 */
#include "engine/core/Application.h"

#include "engine/core/Permissions.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

#include "tests/support/Play.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Captures the trace and restores every setting these tests change.
class ApplicationTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    Trace::StartCapture();
  }
  void TearDown() override { play::FreshRun::TearDown(); }
};

// A stand-in opener program that records its arguments, one per line: the application opens
// links with it instead of the desktop's, so no test reaches a real browser.
class FakeOpener {
 public:
  FakeOpener() {
    // Unique per process: ctest runs tests side by side.
    dir_ = fs::path(::testing::TempDir()) / ("fake-opener-" + std::to_string(::getpid()));
    // A record left by an earlier process with the same id would make Launched() true without any
    // launch.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    record_ = dir_ / "args.txt";
    const fs::path script = dir_ / "record-link";
    // The script writes the argument count first, then each argument. It fills a .part file and
    // renames it, so a reader that sees args.txt sees all of it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record_.string()
                          << ".part' && mv '" << record_.string() << ".part' '" << record_.string()
                          << "'\n";
    ::chmod(script.c_str(), 0755);
    // Set last, once the script exists and may be executed.
    Application::SetUrlOpener(script.string());
  }
  ~FakeOpener() {
    Application::SetUrlOpener("xdg-open");
    fs::remove_all(dir_);
  }
  // The recorded arguments, waiting up to two seconds for the child to write them.
  std::string WaitForRecord() const {
    // If the child never runs, the loop gives up and the result is an empty string, which fails
    // the caller's comparison.
    for (int i = 0; i < 200 && !fs::exists(record_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record_);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Looks once without waiting, so a test that expects no launch has to allow time for one first.
  bool Launched() const { return fs::exists(record_); }

 private:
  fs::path dir_, record_;
};

TEST_F(ApplicationTest, QuitSetsTheFlagAndTraces) {
  EXPECT_FALSE(Application::QuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());
  ASSERT_EQ(Trace::OfKind("quit").size(), 1u);
}

TEST_F(ApplicationTest, HeadlessOpenURLOnlyTraces) {
  FakeOpener fake;
  Application::SetHeadless(true);
  Application::OpenURL("https://example.com/privacy");
  auto urls = Trace::OfKind("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "https://example.com/privacy");
  // A child started by mistake would need a moment to write its record; checking straight away
  // could miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fake.Launched());
}

// A fresh run is headless: only a window run hands links to the desktop.
TEST_F(ApplicationTest, AFreshRunIsHeadlessAndOnlyTraces) {
  FakeOpener fake;
  Application::Reset();
  EXPECT_TRUE(Application::isHeadless());
  Application::OpenURL("https://example.com/rate");
  EXPECT_EQ(Trace::OfKind("url").size(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fake.Launched());
}

TEST_F(ApplicationTest, OpenURLPassesTheLinkAsOneArgumentWithoutAShell) {
  FakeOpener fake;
  Application::SetHeadless(false);  // a window run
  // Spaces, quotes and shell syntax must arrive untouched as one argument.
  const std::string url = "https://example.com/a b?q='x'&r=$(touch /tmp/pwned);echo `id`";
  Application::OpenURL(url);
  // The leading 1 shows that the link was not split at its space, and the unchanged text shows
  // that no shell expanded the quotes, the $(...) or the backticks.
  EXPECT_EQ(fake.WaitForRecord(), "1\n" + url + "\n");
  EXPECT_EQ(Trace::OfKind("url").size(), 1u);
  EXPECT_TRUE(Trace::OfKind("log").empty());
}

// The opener gets none of the game's open files (here one opened without close-on-exec, as
// libraries do), and once it has finished it is collected within a frame, not at the next link.
TEST_F(ApplicationTest, TheOpenerInheritsNoFilesAndIsReapedAtTheNextFrame) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("opener-fds-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path record = dir / "fds.txt", script = dir / "list-fds";
  // The script lists its own descriptors through /proc, so this test needs Linux. Stripping the
  // path leaves bare numbers, one per line, and the rename again keeps half-written lists from
  // being read.
  std::ofstream(script) << "#!/bin/sh\nfor f in /proc/$$/fd/*; do echo \"${f##*/}\"; done > '"
                        << record.string() << ".part'; mv '" << record.string() << ".part' '"
                        << record.string() << "'\n";
  ::chmod(script.c_str(), 0755);
  int held = ::open((dir / "held").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  // A fixed number makes the file easy to look for in the child's list; the number open() picks
  // could also be one the shell uses for itself.
  ASSERT_EQ(::dup2(held, 77), 77);  // dup2 leaves close-on-exec off
  Application::SetUrlOpener(script.string());
  Application::SetHeadless(false);
  Application::OpenURL("https://example.org/");
  for (int i = 0; i < 300 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::vector<std::string> fds;
  for (std::string line; std::getline(in, line);) fds.push_back(line);
  // With an empty list the next check would pass without having shown anything.
  ASSERT_FALSE(fds.empty());
  EXPECT_EQ(std::count(fds.begin(), fds.end(), "77"), 0) << "the child holds the game's file";
  // The child exits right after; a frame later it is gone, not a zombie.
  int reaped = -1;
  for (int i = 0; i < 300 && reaped != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The child is collected during a frame, so frames have to keep running while the test waits.
    World::Get().Frame(1.0 / 60);
    // Looks without collecting (WNOWAIT): only the game may reap its child.
    siginfo_t info{};
    errno = 0;
    // Failure with ECHILD means that this process has no children left, which is the goal (0). A
    // child still running or finished but uncollected both give 1, and the loop goes on for up to
    // about three seconds.
    reaped =
        ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD ? 0 : 1;
  }
  EXPECT_EQ(reaped, 0) << "the opener is still waiting to be collected";
  ::close(77);
  ::close(held);
  // No FakeOpener is used here, so the opener has to be put back by hand.
  Application::SetUrlOpener("xdg-open");
  Application::SetHeadless(true);
  fs::remove_all(dir);
}

TEST_F(ApplicationTest, OpenURLWithoutXdgOpenWarnsAndCarriesOn) {
  Application::SetHeadless(false);
  Application::SetUrlOpener("duoplay-no-such-opener");
  const char* path = std::getenv("PATH");
  // Copied because setenv below may invalidate the pointer that getenv returned.
  const std::string oldPath = path ? path : "";
  // An empty directory as the whole PATH makes the lookup fail on any machine, whatever is
  // installed there.
  const fs::path empty =
      fs::path(::testing::TempDir()) / ("no-programs-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  ::setenv("PATH", empty.c_str(), 1);
  Application::OpenURL("https://example.com");
  ::setenv("PATH", oldPath.c_str(), 1);
  fs::remove_all(empty);
  // The request is traced even though starting the program fails, and the failure shows up as a
  // single warning instead of an error.
  EXPECT_EQ(Trace::OfKind("url").size(), 1u);
  auto logs = Trace::OfKind("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["level"], "warning");
}

TEST_F(ApplicationTest, OptionLikeLinkIsNotHandedToXdgOpen) {
  FakeOpener fake;
  Application::SetHeadless(false);
  // A text that begins with a dash would be read by the opener as an option, not a link, so it is
  // refused with a warning before any child is started.
  Application::OpenURL("--help");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fake.Launched());
  EXPECT_EQ(Trace::OfKind("log").size(), 1u);
}

TEST_F(ApplicationTest, IdentifierAndDataPath) {
  EXPECT_EQ(Application::identifier(), "com.duoplay.playground");
  EXPECT_NE(Application::dataPath().find("com.duoplay.playground"), std::string::npos);
  // The data path follows the identifier until a path is set explicitly; from then on that path is
  // returned as given.
  Application::SetIdentifier("com.example.other");
  EXPECT_NE(Application::dataPath().find("com.example.other"), std::string::npos);
  Application::SetDataPath("/tmp/somewhere");
  EXPECT_EQ(Application::dataPath(), "/tmp/somewhere");
}

TEST_F(ApplicationTest, ReachabilityChangesAreTracedOnce) {
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalAreaNetwork);
  Application::SetReachability(NetworkReachability::ViaLocalAreaNetwork);  // no change
  // Of the five calls, the first repeats the starting state and the third repeats the second, so
  // three records remain.
  Application::SetReachability(NetworkReachability::NotReachable);
  Application::SetReachability(NetworkReachability::NotReachable);
  Application::SetReachability(NetworkReachability::ViaCarrierDataNetwork);
  Application::SetReachability(NetworkReachability::ViaLocalAreaNetwork);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalAreaNetwork);
  auto records = Trace::OfKind("network");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["state"], "none");
  EXPECT_EQ(records[1]["state"], "mobile");
  EXPECT_EQ(records[2]["state"], "local");
}

TEST_F(ApplicationTest, ScreenSettingsTraceEachRealChange) {
  EXPECT_EQ(Screen::targetFrameRate(), 60);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  Screen::SetTargetFrameRate(60);  // already so: not traced
  Screen::SetTargetFrameRate(30);
  // Zero stands for the default, and the trace records the resulting 60, not the 0 passed in.
  Screen::SetTargetFrameRate(0);  // back to the default
  EXPECT_EQ(Screen::targetFrameRate(), 60);
  Screen::SetNeverSleep(true);
  Screen::SetOrientation(ScreenOrientation::Portrait);
  Screen::SetFullScreen(true);
  Screen::SetMultiTouch(false);
  EXPECT_TRUE(Screen::neverSleep());
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_FALSE(Screen::multiTouchEnabled());

  nlohmann::ordered_json seen = nlohmann::ordered_json::array();
  // Each record is reduced to a setting and value pair in call order, so one comparison checks the
  // names, the values, the order and that nothing extra was traced.
  for (auto& r : Trace::OfKind("screen")) seen.push_back({r["setting"], r["value"]});
  EXPECT_EQ(seen, nlohmann::ordered_json::parse(R"([["targetFrameRate", 30],
      ["targetFrameRate", 60], ["neverSleep", true], ["orientation", "Portrait"],
      ["fullScreen", true], ["multiTouch", false]])"));
}

TEST_F(ApplicationTest, PermissionsGrantedUnlessConfiguredDenied) {
  const std::string read = Permissions::kExternalStorageRead;
  const std::string write = Permissions::kExternalStorageWrite;
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(write));

  // Only the listed names are denied; read is not in the list and stays granted.
  Permissions::Configure(nlohmann::json::parse(R"({"denied": [")" + write + R"("]})"));
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(write));
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(read));
  // A request only traces the configured answer. It shows no dialog to wait for and grants
  // nothing.
  Permissions::RequestUserPermission(write);
  Permissions::RequestUserPermission(read);
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(write)) << "asking does not change it";
  auto asked = Trace::OfKind("permission");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0]["name"], write);
  EXPECT_EQ(asked[0]["result"], "denied");
  EXPECT_EQ(asked[1]["name"], read);
  EXPECT_EQ(asked[1]["result"], "granted");

  // A malformed setting replaces the old one too: warn and grant everything.
  for (const char* bad : {R"({"denied": "x"})", R"({"denied": [3]})", R"([1])"}) {
    SCOPED_TRACE(bad);
    // The denial is put back for each case. Without it the permission would already be granted,
    // and the check below could not tell whether the malformed setting had replaced anything.
    Permissions::Configure(nlohmann::json::parse(R"({"denied": [")" + write + R"("]})"));
    Trace::ClearCaptured();
    // The three shapes are a string where a list belongs, a list holding a number, and a top level
    // that is not an object. Each gives exactly one warning.
    Permissions::Configure(nlohmann::json::parse(bad));
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(write));
    EXPECT_EQ(Trace::OfKind("log").size(), 1u);
  }
}

}  // namespace
}  // namespace eng
