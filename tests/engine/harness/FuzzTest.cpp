// Seeded, bounded fuzzing of the readers of outside input: the script parser, the settings
// loader and the preferences reader. Each must answer every input without crashing, with
// messages that are safe to print, and without losing anything (a damaged preferences file
// is kept aside byte for byte).
#include "engine/core/Prefs.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/harness/Script.h"

#include "tests/support/Fuzz.h"
#include "tests/support/Play.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each test mutates one valid sample over and over and hands the result to one reader, checking
// rules that hold for good and damaged input alike, since no case knows what its mutation broke.
// The script parser is fed strings in memory, while the settings loader and the preferences reader
// get files in a directory that the fixture makes and removes. Each test seeds its own mutator
// from kSeed plus an offset, and its SCOPED_TRACE names the seed and case. One mutator serves a
// whole loop, so a reported case is found again by repeating the Mutate calls in order.
constexpr uint64_t kSeed = 21;

// Binary mode keeps the bytes as they are on disk, so a comparison with the written text is exact.
// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The cast matters where char is signed: a byte such as 0xc3 would be negative there, fall below
// 0x20 and make ordinary UTF-8 text count as control bytes. A newline passes, so the settings test
// looks for it separately.
bool HasControlBytes(const std::string& s) {
  for (char c : s)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) return true;
  return false;
}

class FuzzTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    dir_ = fs::temp_directory_path() /
           ("duoplay-fuzz-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // An ASSERT that fails leaves the test body at once and skips its own Close, so the store is
    // closed here before its directory is removed.
    eng::PlayerPrefs::Close();
    play::FreshRun::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(FuzzTest, TheScriptParserAnswersEveryInputWithLinesOrErrors) {
  const std::string sample =
      "# a sample\n0 tap 640 360\n0.5 tap \"PlayBtn\"\n1 tap @Select(2)\n1.5 press 10 20\n"
      "1.6 move 30.5 40\n1.7 release\n2 hold 100 100 0.5\n3 drag 0 0 1280 720 1.5\n"
      "4 key escape\n4.1 key enter\n5 background 30\n6 network off\n7 network on\n"
      "8 screenshot \"out dir/a.png\"\n9 set ads.fill false\n9.5 set consent.error \"a "
      "\\\"b\\\"\"\n"
      "10 quit\n";
  fuzz::Mutator mutator(kSeed);
  for (int i = 0; i < 20000; ++i) {
    std::string text = mutator.Mutate(sample);
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", case " + std::to_string(i));
    eng::ScriptParseResult result = eng::ParseScript(text);
    for (const std::string& e : result.errors) {
      // Searching backwards from position 0 can match only at the very start, so this is a "starts
      // with" test.
      ASSERT_EQ(e.rfind("line ", 0), 0u) << e;
      ASSERT_FALSE(HasControlBytes(e)) << e;
    }
    for (const eng::ScriptCommand& c : result.commands) {
      // A NaN time fails here too, because comparisons with NaN are false.
      ASSERT_GE(c.time, 0);
      ASSERT_LE(c.time, eng::kScriptMaxSeconds);
      ASSERT_LE(c.seconds, eng::kScriptMaxSeconds);
      ASSERT_TRUE(c.x >= 0 && c.x <= eng::kScriptScreenWidth && c.y >= 0 &&
                  c.y <= eng::kScriptScreenHeight);
      // What the log says of a command reads back as the same command.
      eng::ScriptParseResult again = eng::ParseScript("0 " + eng::DescribeCommand(c));
      // The "0 " put in front supplies the time a script line begins with, which is why time is
      // not among the values compared.
      ASSERT_TRUE(again.ok()) << eng::DescribeCommand(c);
      ASSERT_EQ(again.commands[0].kind, c.kind);
      ASSERT_EQ(again.commands[0].text, c.text);
      // The comparison is exact, so DescribeCommand has to print numbers with enough digits to
      // read back as the same value.
      ASSERT_EQ(again.commands[0].seconds, c.seconds);
      ASSERT_EQ(again.commands[0].x, c.x);
    }
  }
}

TEST_F(FuzzTest, TheSettingsLoaderTakesAnObjectOrSaysWhyInOneLine) {
  const std::string sample =
      R"({"ads": {"fill": true, "loadSeconds": 2.5, "errors": ["no fill", 3]},)"
      R"( "rating": {"eventsBeforePrompt": 3}, "consent": {"status": 1, "required": false}})";
  const fs::path file = dir_ / "settings.json";
  fuzz::Mutator mutator(kSeed + 1);
  for (int i = 0; i < 600; ++i) {
    std::string text = mutator.Mutate(sample);
    SCOPED_TRACE("seed " + std::to_string(kSeed + 1) + ", case " + std::to_string(i));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    std::string error;
    bool ok = eng::Settings::Load(file.string(), &error);
    if (ok) {
      ASSERT_TRUE(eng::Settings::Root().is_object());
      // Every number a service may read comes through the range check without harm.
      eng::Settings::GetWhole("rating.eventsBeforePrompt", 3, 1, 1000);
      eng::Settings::GetWhole("consent.status", 1, 0, 3);
    } else {
      ASSERT_FALSE(error.empty());
      ASSERT_EQ(error.find('\n'), std::string::npos) << error;
      ASSERT_FALSE(HasControlBytes(error)) << error;
    }
  }
}

TEST_F(FuzzTest, ThePreferencesReaderLoadsOrKeepsTheDamagedFileAside) {
  const std::string sample =
      R"({"Coins": {"type": "int", "value": 12}, "Music": {"type": "float", "value": 0.5},)"
      R"( "Name": {"type": "string", "value": "Ada \"A\""}, "Odd": {"type": "float", "value": "NaN"}})";
  const fs::path file = dir_ / "prefs.json";
  fuzz::Mutator mutator(kSeed + 2);
  for (int i = 0; i < 300; ++i) {
    std::string text = mutator.Mutate(sample);
    SCOPED_TRACE("seed " + std::to_string(kSeed + 2) + ", case " + std::to_string(i));
    // Starting each case from an empty directory is what lets the check below expect the suffix -1
    // every time.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(file, std::ios::binary) << text;
    // Log records left from an earlier case would fail the check that nothing was logged.
    eng::Trace::ClearCaptured();
    eng::PlayerPrefs::Open(dir_.string());
    // Whether prefs.json is still in place after Open tells the two accepted outcomes apart.
    if (fs::exists(file)) {
      // Taken as it is: nothing was logged and the file is untouched.
      ASSERT_TRUE(eng::Trace::OfKind("log").empty());
      ASSERT_EQ(ReadAll(file), text);
    } else {
      ASSERT_EQ(ReadAll(dir_ / "prefs.json.corrupt-1"), text) << "the damaged file is kept";
      // The default -7 coming back shows that no Coins value was taken from the damaged file.
      ASSERT_TRUE(eng::PlayerPrefs::GetInt("Coins", -7) == -7);
    }
    // Both outcomes must leave a store that can save. The sample holds 12, so 13 after closing and
    // reopening points to this write.
    eng::PlayerPrefs::SetInt("Coins", 13);
    eng::PlayerPrefs::Close();
    eng::PlayerPrefs::Open(dir_.string());
    ASSERT_EQ(eng::PlayerPrefs::GetInt("Coins"), 13) << "what is saved afterwards reads back";
    eng::PlayerPrefs::Close();
  }
}

}  // namespace
