// The duoplay binary given hostile command lines, paths and files: each gets one clear line on
// stderr and exit code 2, nothing hangs or crashes, and nothing the player had is lost.
#include "tests/support/Play.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each test writes its input into a fresh directory, starts the binary through the shell and
// judges it from outside, by exit code, stderr and the files it leaves. The fixture owns the
// directory and builds the paths in it, so the test and the command line name the same files. Run
// sends stderr to a file there, overwritten by each run, and ReadAll brings it back for the
// checks.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class HostileRunTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    // The process id and the test name keep the directories of test processes running side by side
    // apart.
    dir_ = fs::temp_directory_path() /
           ("duoplay-hostile-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs the binary (with a time limit, so a hang fails instead of blocking the suite).
  int Run(const std::string& args, std::string* err = nullptr) {
    fs::path errFile = dir_ / "stderr.txt";
    // The shell splits this line without any quoting, so arguments and paths must be free of
    // spaces and shell characters. With stdin on /dev/null a read sees end of file instead of
    // waiting on a terminal. When the limit is hit, timeout exits with 124, which matches neither
    // 0 nor 2.
    std::string cmd = "timeout 20 " + std::string(DUOPLAY_BINARY) + " " + args + " >/dev/null 2>" +
                      errFile.string() + " </dev/null";
    int rc = std::system(cmd.c_str());
    if (err) *err = ReadAll(errFile);
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2. An end without an exit code becomes -1, which no
    // test accepts.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string P(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(HostileRunTest, BadValuesAndUnusablePathsExitWithTwoAndOneLine) {
  std::ofstream(P("file")) << "not a directory";
  std::ofstream(P("empty.json")) << "";
  std::ofstream(P("truncated.json")) << R"({"rating": {"events)";
  // The length is given because the literal starts with a zero byte; without it the string would
  // end there and the file would be empty.
  std::ofstream(P("binary.json"), std::ios::binary) << std::string("\0\x01\x02\xff\xfe", 5);
  // This is well-formed JSON, but the number is beyond the range of a double, which ends near
  // 1.8e308.
  std::ofstream(P("overflow.json")) << R"({"a": 1e400})";
  // A parser that calls itself for each bracket would go 100000 levels deep here, so the reader
  // has to stop at a depth limit.
  std::ofstream(P("deep.json")) << std::string(100000, '[');
  std::ofstream(P("huge.json")) << "{}";
  // Growing the file fills it with zero bytes after the "{}", without the test having to write 100
  // MB itself.
  fs::resize_file(P("huge.json"), 100u * 1024u * 1024u);
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does, so a
  // program that simply opened it would run into the time limit.
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
  std::ofstream(P("unknown.txt")) << "0 dance\n";
  std::ofstream(P("far.txt")) << "0 tap 1e9 1e9\n";
  std::ofstream(P("late.txt")) << "99999999999 quit\n";
  // The escape byte starts a terminal colour sequence. The matching row expects it spelled out as
  // the text \x1b in the message.
  std::ofstream(P("controls.txt")) << "0 \x1b[31mred\n";
  // The leading space lets this be appended to any row's arguments. The two rows about the data
  // directory itself pass their own instead.
  const std::string data = " --headless --data-dir " + P("data");
  struct Case {
    const char* label;
    std::string args;
    const char* errorPart;
  };
  // /dev/full can be opened but refuses every write for lack of space, so that fault shows only
  // once something is written. /dev/zero never ends, so reading it to the end would never finish.
  const Case cases[] = {
      {"--fps 0", "--fps 0" + data, "--fps"},
      {"--fps -1", "--fps -1" + data, "--fps"},
      {"--fps 1e9", "--fps 1e9" + data, "--fps"},
      {"--seconds -1", "--seconds -1" + data, "--seconds"},
      {"--seconds NaN", "--seconds NaN" + data, "--seconds"},
      {"--seconds huge", "--seconds 99999999999" + data, "--seconds"},
      {"trace to a directory", "--trace " + dir_.string() + data, "--trace"},
      {"trace to /dev/full", "--trace /dev/full --seconds 0.2" + data, "--trace"},
      {"trace in a missing directory", "--trace " + P("no/such/trace") + data, "--trace"},
      {"data dir is a file", "--headless --data-dir " + P("file"), "--data-dir"},
      {"data dir under a file", "--headless --data-dir " + P("file") + "/d", "--data-dir"},
      {"empty settings", "--config " + P("empty.json") + data, "settings file"},
      {"truncated settings", "--config " + P("truncated.json") + data, "settings file"},
      {"binary settings", "--config " + P("binary.json") + data, "settings file"},
      {"overflowing settings", "--config " + P("overflow.json") + data, "settings file"},
      {"deep settings", "--config " + P("deep.json") + data, "nested deeper"},
      {"100 MB settings", "--config " + P("huge.json") + data, "larger than"},
      {"FIFO settings", "--config " + P("fifo") + data, "not a regular file"},
      {"missing settings", "--config " + P("none.json") + data, "no such file"},
      {"/dev/zero settings", "--config /dev/zero" + data, "not a regular file"},
      {"unknown command", "--script " + P("unknown.txt") + data, "unknown command 'dance'"},
      {"huge coordinates", "--script " + P("far.txt") + data, "bad x '1e9'"},
      {"absurd time", "--script " + P("late.txt") + data, "above the limit"},
      {"control bytes", "--script " + P("controls.txt") + data, "\\x1b[31mred"},
      {"/dev/zero script", "--script /dev/zero" + data, "not a regular file"},
      {"FIFO script", "--script " + P("fifo") + data, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string err;
    // EXPECT rather than ASSERT lets the remaining rows run after one has failed.
    EXPECT_EQ(Run(c.args, &err), 2) << err;
    EXPECT_NE(err.find(c.errorPart), std::string::npos) << err;
    // Exactly one newline means one finished line: silence, an unended message and a second line
    // all fail.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << "control bytes reach the terminal";
  }
  EXPECT_EQ(ReadAll(P("file")), "not a directory") << "a data dir that is a file is left alone";
}

TEST_F(HostileRunTest, AMissingDataDirIsCreatedAndAReadOnlyOneIsRefused) {
  // Neither "new" nor "deeper" exists yet, so both levels have to be created.
  EXPECT_EQ(Run("--headless --seconds 0.2 --data-dir " + P("new/deeper")), 0);
  EXPECT_TRUE(fs::is_directory(P("new/deeper")));
  // Permission bits do not stop root, so the refusal cannot be provoked there. The creation checks
  // above have already run by then.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  fs::create_directories(P("ro"));
  // Read and execute stay on, so the directory can still be listed and entered and only writing
  // fails.
  fs::permissions(P("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  std::string err;
  EXPECT_EQ(Run("--headless --seconds 0.2 --data-dir " + P("ro"), &err), 2);
  EXPECT_NE(err.find("cannot write there"), std::string::npos) << err;
  // Write permission is given back so that TearDown can delete whatever is inside.
  fs::permissions(P("ro"), fs::perms::owner_all);
}

// A screenshot that cannot be written is an error in the trace, not a "screenshot" record.
TEST_F(HostileRunTest, AFailedScreenshotIsReportedNotTracedAsWritten) {
  // The good screenshot comes after the failing one, so its file and its record show that the run
  // carried on.
  std::ofstream(P("shot.txt")) << "0.1 screenshot /dev/full\n0.2 screenshot " << P("ok.png")
                               << "\n0.3 quit\n";
  ASSERT_EQ(Run("--headless --script " + P("shot.txt") + " --trace " + P("trace.jsonl") +
                " --data-dir " + P("data")),
            0);
  std::ifstream in(P("trace.jsonl"));
  std::vector<std::string> shots;
  int errors = 0;
  for (std::string line; std::getline(in, line);) {
    // Each trace line must be a complete JSON object on its own; parse throws on a damaged one,
    // which fails the test.
    auto rec = nlohmann::json::parse(line);
    if (rec["kind"] == "screenshot") shots.push_back(rec["path"]);
    if (rec["kind"] == "log" && rec["level"] == "error" &&
        rec["text"].get<std::string>().find("/dev/full") != std::string::npos)
      ++errors;
  }
  // Comparing the whole list also fails if /dev/full was recorded as a screenshot.
  EXPECT_EQ(shots, std::vector<std::string>{P("ok.png")});
  EXPECT_GE(errors, 1);
  EXPECT_TRUE(fs::file_size(P("ok.png")) > 100);
}

}  // namespace
