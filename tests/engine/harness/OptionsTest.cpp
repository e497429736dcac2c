/*
 * Checks how a command line becomes options, how faults in it are worded, and where data goes by
 * default. Good lines are compared field by field with a default Options object that the case's
 * lambda has adjusted; bad lines are matched against a fragment of the error text. The default
 * data directory depends on the environment, so the fixture pins one variable for its whole life
 * and the directory tests pin theirs in nested scopes.
 */
#include "engine/harness/Options.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace eng {
namespace {

// Pins the environment DefaultDataDir() reads and puts it back afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable. The name is kept as a pointer, so it must outlive the
  // object, as the string literals used here do. The old value is copied before the change,
  // because setenv may invalidate what getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Objects for the same variable must go in the reverse order of their creation, as locals do;
  // otherwise an inner value would be put back last.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable was not set at all, which is restored differently from a variable set
  // to an empty string.
  std::optional<std::string> old_;
};

class OptionsTest : public play::FreshRun {
 protected:
  static OptionsParseResult Parse(std::vector<std::string> args) {
    // The program name takes the first slot, so a case with no arguments still passes a count of
    // 1. The other pointers borrow from args, which lives until the call returns.
    std::vector<const char*> argv = {"duoplay"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
  }
  // Makes the default data directory /xdg/duoplay whatever the machine's own environment holds.
  ScopedEnv xdg_{"XDG_DATA_HOME", "/xdg"};
};

// Labels a case in failure output. An empty argument shows up as a trailing space.
std::string Join(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) out += (out.empty() ? "" : " ") + a;
  return out;
}

TEST_F(OptionsTest, GoodCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::function<void(Options&)> expect;  // turns the defaults into the expected options
  };
  // Covers both spellings, "--name value" and "--name=value", and the ends of the ranges: 1 and
  // 1000 for the frame rate, 0 and the largest 64-bit number for the seed. A value that starts
  // with two dashes is accepted after '=', while a lone "-" also works as a separate argument.
  const std::vector<Case> cases = {
      {{}, [](Options&) {}},
      {{"--headless", "--offline"},
       [](Options& o) {
         o.headless = true;
         o.offline = true;
       }},
      {{"--script", "run.txt", "--trace=out/trace.jsonl"},
       [](Options& o) {
         o.script = "run.txt";
         o.trace = "out/trace.jsonl";
       }},
      {{"--seconds", "2.5"}, [](Options& o) { o.seconds = 2.5; }},
      {{"--seconds=10"}, [](Options& o) { o.seconds = 10; }},
      {{"--fps", "1"}, [](Options& o) { o.fps = 1; }},
      {{"--fps=1000"}, [](Options& o) { o.fps = 1000; }},
      {{"--seed", "0"}, [](Options& o) { o.seed = 0; }},
      {{"--seed=18446744073709551615"}, [](Options& o) { o.seed = UINT64_MAX; }},
      {{"--data-dir", "/tmp/d"}, [](Options& o) { o.dataDir = "/tmp/d"; }},
      {{"--data-dir=a=b"}, [](Options& o) { o.dataDir = "a=b"; }},  // only the first '=' splits
      {{"--scene", "3"}, [](Options& o) { o.scene = "3"; }},
      {{"--scene=Main Menu"}, [](Options& o) { o.scene = "Main Menu"; }},
      {{"--config", "settings.json"}, [](Options& o) { o.config = "settings.json"; }},
      {{"--script=--odd"}, [](Options& o) { o.script = "--odd"; }},
      {{"--script", "-"}, [](Options& o) { o.script = "-"; }},
      {{"--fps", "30", "--fps", "90"}, [](Options& o) { o.fps = 90; }},  // last one wins
      {{"analytics", "summary", "--data-dir", "/d"},
       [](Options& o) {
         o.command = {"analytics", "summary"};
         o.dataDir = "/d";
       }},
      {{"--headless", "analytics", "--fps=30", "summary", "extra"},
       [](Options& o) {
         o.headless = true;
         o.fps = 30;
         // Plain words are gathered in their order even when options stand between them.
         o.command = {"analytics", "summary", "extra"};
       }},
      {{"--", "--fps", "x"},
       [](Options& o) {
         // After "--" even words that look like options belong to the command, and the "--" itself
         // is dropped.
         o.command = {"--fps", "x"};
       }},
      // --help wins over whatever else is wrong on the line.
      {{"--help"}, [](Options& o) { o.help = true; }},
      {{"--bogus", "--help", "--fps=0"}, [](Options& o) { o.help = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.args));
    OptionsParseResult result = Parse(c.args);
    ASSERT_TRUE(result.ok()) << result.error;
    Options expected;
    // Set apart from the other defaults because it comes from the environment, and before the
    // lambda runs, so that a case with --data-dir can override it.
    expected.dataDir = "/xdg/duoplay";
    c.expect(expected);
    const Options& o = result.options;
    // Comparing the whole set also catches an option that disturbs an unrelated field. A new field
    // in Options needs its own line here to be covered.
    EXPECT_EQ(o.headless, expected.headless);
    EXPECT_EQ(o.script, expected.script);
    EXPECT_EQ(o.seconds, expected.seconds);
    EXPECT_EQ(o.fps, expected.fps);
    EXPECT_EQ(o.seed, expected.seed);
    EXPECT_EQ(o.dataDir, expected.dataDir);
    EXPECT_EQ(o.scene, expected.scene);
    EXPECT_EQ(o.trace, expected.trace);
    EXPECT_EQ(o.offline, expected.offline);
    EXPECT_EQ(o.config, expected.config);
    EXPECT_EQ(o.help, expected.help);
    EXPECT_EQ(o.command, expected.command);
  }
}

TEST_F(OptionsTest, BadCommandLinesNameTheFault) {
  struct Case {
    std::vector<std::string> args;
    // A part of the expected error; many rows give just the quoted value.
    std::string message;
  };
  // Several rows sit one step past a limit: 1001 for the frame rate, 1000000.5 for the seconds,
  // and 18446744073709551616, one more than a 64-bit seed can hold. An empty value counts as a
  // missing one in both spellings. An unknown option is named without its "=1" part.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--window-scale", "2"}, "unknown option '--window-scale'"},
      {{"--Headless"}, "unknown option '--Headless'"},
      {{"--fps"}, "--fps needs a value"},
      {{"--fps="}, "--fps needs a value"},
      {{"--script", "--headless"}, "--script needs a value"},
      {{"--scene", ""}, "--scene needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--trace"}, "--trace needs a value"},
      {{"--config"}, "--config needs a value"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seed"}, "--seed needs a value"},
      {{"--fps", "0"}, "--fps needs a whole number from 1 to 1000, got '0'"},
      {{"--fps", "1001"}, "got '1001'"},
      {{"--fps", "-5"}, "got '-5'"},
      {{"--fps", "60.5"}, "got '60.5'"},
      {{"--fps", "sixty"}, "got 'sixty'"},
      {{"--fps", "99999999999"}, "got '99999999999'"},
      {{"--seconds", "0"},
       "--seconds needs a number of seconds above 0 and at most 1000000, got '0'"},
      {{"--seconds", "nan"}, "got 'nan'"},
      {{"--seconds", "NaN"}, "got 'NaN'"},
      {{"--seconds", "1000000.5"}, "got '1000000.5'"},
      {{"--seconds", "99999999999999999999"}, "at most 1000000"},
      {{"--fps", "1e9"}, "got '1e9'"},
      {{"--fps", "-1"}, "got '-1'"},
      {{"--fps", "1000000000"}, "got '1000000000'"},
      {{"--fps", "6\x1b[2J"}, "got '6\\x1b[2J'"},  // a terminal's control bytes are not echoed
      {{"--bo\x07gus"}, "unknown option '--bo\\x07gus'"},
      {{"--seconds", "-1"}, "got '-1'"},
      {{"--seconds", "1e3"}, "got '1e3'"},
      {{"--seconds", "inf"}, "got 'inf'"},
      {{"--seconds", "1.2.3"}, "got '1.2.3'"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--seed", "+1"}, "got '+1'"},
      {{"--seed", "1.5"}, "got '1.5'"},
      {{"--seed", "18446744073709551616"}, "got '18446744073709551616'"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"--fps", "0", "--bogus"}, "--fps needs"},  // the first fault is the one reported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.args));
    OptionsParseResult result = Parse(c.args);
    // Stops here on a line that parsed, since there would be no error text to search.
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
}

TEST_F(OptionsTest, UsageListsEveryOptionOnItsOwnLine) {
  std::string usage = UsageText();
  for (const char* option :
       {"--help", "--headless", "--script FILE", "--seconds N", "--fps N", "--seed N",
        "--data-dir DIR", "--scene INDEX|NAME", "--trace FILE", "--offline", "--config FILE"}) {
    // The newline and two spaces in front require the option to begin a line of its own, so a
    // mention inside another option's description does not count.
    EXPECT_NE(usage.find(std::string("\n  ") + option), std::string::npos) << option;
  }
  EXPECT_NE(usage.find("analytics summary"), std::string::npos);
}

// A fresh run for every case (play::FreshRun).
using DefaultDataDirTest = play::FreshRun;

TEST_F(DefaultDataDirTest, FollowsXdgThenHome) {
  ScopedEnv home("HOME", "/home/kid");
  {
    // HOME is set as well, so this shows which of the two wins. The block's end puts the old value
    // back.
    ScopedEnv xdg("XDG_DATA_HOME", "/data");
    EXPECT_EQ(DefaultDataDir(), "/data/duoplay");
  }
  // The cast gives the three items one type; a bare nullptr beside string literals would not
  // compile in this list. Unset, empty and relative values are all passed over in favour of HOME.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(DefaultDataDir(), "/home/kid/.local/share/duoplay") << (ignored ? ignored : "unset");
  }
  ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  // With neither variable set the result is a relative path, so it depends on the working
  // directory.
  EXPECT_EQ(DefaultDataDir(), "duoplay-data");
}

}  // namespace
}  // namespace eng
