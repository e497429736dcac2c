/*
 * Checks the script language that drives a headless run: which lines parse, what they turn into,
 * how faults are reported and in what order commands come out. Good lines go through a round trip,
 * from text to command to description and back to a command, so parser and describer are held to
 * the same grammar. Bad lines are parsed together as one long script to show that a fault does not
 * stop the parser. The remaining tests cover comments and line endings, stable sorting, agreement
 * with the game's key and button names, and loading from disk.
 */
#include "engine/harness/Script.h"

#include "engine/core/Input.h"

#include "tests/support/Play.h"

#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {

using Kind = ScriptCommand::Kind;

struct GoodCase {
  std::string line;
  ScriptCommand expected;  // line number is checked separately
  // The command as DescribeCommand() writes it: without the time, and in one standard spelling
  // that may differ from the line.
  std::string description;
};

// The other fields keep their defaults, so a comparison with the result also shows that the parser
// left them alone.
ScriptCommand Make(double time, Kind kind) {
  ScriptCommand c;
  c.time = time;
  c.kind = kind;
  return c;
}

// Leaves out the line number, which differs between a script and its round trip. A field added to
// ScriptCommand needs a line here, or the tests will not notice it.
void ExpectSame(const ScriptCommand& actual, const ScriptCommand& expected) {
  EXPECT_EQ(actual.kind, expected.kind);
  EXPECT_DOUBLE_EQ(actual.time, expected.time);
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.x2, expected.x2);
  EXPECT_FLOAT_EQ(actual.y2, expected.y2);
  EXPECT_DOUBLE_EQ(actual.seconds, expected.seconds);
  EXPECT_EQ(actual.text, expected.text);
  EXPECT_EQ(actual.arg, expected.arg);
  EXPECT_EQ(actual.on, expected.on);
  EXPECT_EQ(actual.value, expected.value);
  EXPECT_EQ(actual.valueQuoted, expected.valueQuoted);
}

// Each entry starts from a new Make(), so nothing set for one case leaks into the next although
// they share one variable.
std::vector<GoodCase> GoodCases() {
  std::vector<GoodCase> cases;
  auto add = [&](std::string line, ScriptCommand c, std::string description) {
    cases.push_back({std::move(line), std::move(c), std::move(description)});
  };
  ScriptCommand c = Make(0, Kind::TapPoint);
  c.x = 640, c.y = 360;
  add("0 tap 640 360", c, "tap 640 360");
  c = Make(1.25, Kind::TapPoint);
  c.x = 1280, c.y = 720;  // both screen edges are inside
  add("1.25 tap 1280 720", c, "tap 1280 720");
  c = Make(0.5, Kind::TapPoint);
  // A number may start with a dot in a script; the description puts the leading zero back.
  c.x = 0.5f, c.y = 12.75f;
  add(".5 tap .5 12.75", c, "tap 0.5 12.75");
  c = Make(2, Kind::TapName);
  c.text = "Play Button #1";  // spaces and '#' inside quotes belong to the name
  add("2 tap \"Play Button #1\"", c, "tap \"Play Button #1\"");
  c = Make(2, Kind::TapName);
  // In a quoted name a backslash escapes a quote or another backslash. The script's "say \"hi\"\\"
  // therefore stands for the text say "hi" with one backslash after it, and the description must
  // escape both again.
  c.text = "say \"hi\"\\";
  add(R"(2 tap "say \"hi\"\\")", c, R"(tap "say \"hi\"\\")");
  c = Make(3, Kind::TapOperation);
  // No brackets means arg keeps its default, which the description shows by leaving the brackets
  // out.
  c.text = "OnPlay";
  add("3 tap @OnPlay", c, "tap @OnPlay");
  c = Make(3, Kind::TapOperation);
  c.text = "Rock", c.arg = 2;
  add("3 tap @Rock(2)", c, "tap @Rock(2)");
  c = Make(3, Kind::TapOperation);
  // The argument may be negative, and an operation name may hold underscores.
  c.text = "State_Move", c.arg = -1;
  add("3 tap @State_Move(-1)", c, "tap @State_Move(-1)");
  c = Make(4, Kind::Press);
  c.x = 10, c.y = 20;
  add("4 press 10 20", c, "press 10 20");
  c = Make(4.1, Kind::Move);
  c.x = 30.5f, c.y = 40;
  add("4.1 move 30.5 40", c, "move 30.5 40");
  add("4.2 release", Make(4.2, Kind::Release), "release");
  c = Make(5, Kind::Hold);
  c.x = 100, c.y = 200, c.seconds = 1.5;
  add("5 hold 100 200 1.5", c, "hold 100 200 1.5");
  c = Make(6, Kind::Drag);
  c.x = 10, c.y = 20, c.x2 = 1200, c.y2 = 700, c.seconds = 0.25;
  add("6 drag 10 20 1200 700 0.25", c, "drag 10 20 1200 700 0.25");
  c = Make(7, Kind::Key);
  c.text = "escape";
  add("7 key escape", c, "key escape");
  c = Make(7, Kind::Key);
  c.text = "7";
  add("7 key 7", c, "key 7");
  c = Make(7.5, Kind::Pad);
  // For a pad command arg carries the pad number and text the button name.
  c.arg = 2, c.text = "lefttrigger";
  add("7.5 pad 2 lefttrigger", c, "pad 2 lefttrigger");
  c = Make(8, Kind::Background);
  c.seconds = 3600;
  add("8 background 3600", c, "background 3600");
  // The default of the on field stands for "off", so nothing is set for this case.
  add("9 network off", Make(9, Kind::Network), "network off");
  c = Make(9, Kind::Network);
  c.on = true;
  add("9 network on", c, "network on");
  c = Make(10, Kind::Screenshot);
  c.text = "out/menu.png";
  add("10 screenshot out/menu.png", c, "screenshot out/menu.png");
  c = Make(10, Kind::Screenshot);
  // A path with a space needs quotes to be one argument, and the description puts them back; the
  // plain path above stays bare.
  c.text = "my shots/menu.png";
  add("10 screenshot \"my shots/menu.png\"", c, "screenshot \"my shots/menu.png\"");
  c = Make(10, Kind::Set);
  c.text = "ads.fill";
  // The value is kept as text; it is not turned into a boolean at this stage.
  c.value = "false";
  add("10 set ads.fill false", c, "set ads.fill false");
  c = Make(10, Kind::Set);
  c.text = "consent.error";
  c.value = "no service";
  // Records that the value stood in quotes, so that the description can restore them and the round
  // trip gives the same command.
  c.valueQuoted = true;
  add("10 set consent.error \"no service\"", c, "set consent.error \"no service\"");
  add("11 quit", Make(11, Kind::Quit), "quit");
  // A leading tab, repeated spaces and trailing spaces make no difference.
  add("\t11   quit   ", Make(11, Kind::Quit), "quit");
  return cases;
}

// A fresh run for every case (play::FreshRun).
using ScriptTest = play::FreshRun;

TEST_F(ScriptTest, EveryCommandFormParsesAndDescribesItself) {
  for (const GoodCase& gc : GoodCases()) {
    SCOPED_TRACE(gc.line);
    ScriptParseResult result = ParseScript(gc.line);
    // Checked before the first command is used; on a failure errors[0] says why.
    ASSERT_TRUE(result.ok()) << result.errors[0];
    ASSERT_EQ(result.commands.size(), 1u);
    ExpectSame(result.commands[0], gc.expected);
    EXPECT_EQ(result.commands[0].line, 1);
    EXPECT_EQ(DescribeCommand(result.commands[0]), gc.description);

    // The description is script text again: logs can be pasted back into a script.
    ScriptParseResult again = ParseScript("0 " + gc.description);
    // Quotes and escapes survive only if the describer writes them as the parser reads them, so a
    // change to one usually needs a change to the other.
    ASSERT_TRUE(again.ok()) << again.errors[0];
    ScriptCommand expected = gc.expected;
    // The description holds no time, so the round trip was given 0 in front and the expected
    // command must match that.
    expected.time = 0;
    ExpectSame(again.commands[0], expected);
  }
}

TEST_F(ScriptTest, BadLinesAreAllReportedWithTheirLineNumbers) {
  struct BadCase {
    std::string line;
    std::string message;  // expected part of the error
  };
  // Each row must be a single line with exactly one reported error, because its place in the table
  // is its line number in the joined script. Neighbouring rows separate faults of form from faults
  // of range: "1e3" is a bad time, since exponents are not read, while 99999999999 is read and
  // then refused as above the limit. Coordinates run from 0 to 1280 and 0 to 720, and rows such as
  // 1280.5 and 721 lie just outside.
  const std::vector<BadCase> cases = {
      {"1 jump 10 10", "unknown command 'jump'"},
      {"1 Tap 10 10", "unknown command 'Tap'"},
      {"1", "missing command"},
      {"tap 10 10", "bad time 'tap'"},
      {"-1 tap 10 10", "time -1 must not be negative"},
      {"1e3 quit", "bad time '1e3'"},
      {"inf quit", "bad time 'inf'"},
      {"1.2.3 quit", "bad time"},
      {"1 tap", "tap needs X Y, \"Name\" or @Operation"},
      {"1 tap 10", "tap needs X Y"},
      {"1 tap PlayButton", "quote object names"},
      {"1 tap 10 20 30", "tap takes X Y; unexpected '30'"},
      {"1 tap 10 abc", "bad y 'abc'"},
      {"1 tap 0x10 5", "bad x '0x10'"},
      {"1 tap 1280.5 10", "x 1280.5 is outside 0..1280"},
      {"1 tap -1 10", "x -1 is outside 0..1280"},
      {"1 tap 10 721", "y 721 is outside 0..720"},
      {"1 drag 0 0 10 800 1", "y 800 is outside 0..720"},
      {"1 tap \"Play", "unterminated quote"},
      {"1 tap \"Play\"x", "after closing quote"},
      {"1 tap Pl\"ay\"", "stray quote"},
      {"1 tap \"\"", "non-empty name"},
      {"1 tap \"A\" 10", "unexpected '10'"},
      {"1 tap @", "bad operation name"},
      {"1 tap @9Lives", "bad operation name"},
      {"1 tap @Rock-Paper", "bad operation name"},
      {"1 tap @Rock(2", "missing ')'"},
      {"1 tap @Rock( 2 )", "missing ')'"},
      {"1 tap @Rock()", "expected an integer"},
      {"1 tap @Rock(1.5)", "expected an integer"},
      {"1 tap @Rock(99999999999)", "expected an integer"},
      {"1 press 10", "press needs X Y"},
      {"1 move", "move needs X Y"},
      {"1 release 10 10", "release takes no arguments; unexpected '10'"},
      {"1 hold 10 10", "hold needs X Y SECONDS"},
      {"1 hold 10 10 -2", "seconds -2 must not be negative"},
      {"1 drag 0 0 10 10", "drag needs X1 Y1 X2 Y2 SECONDS"},
      {"1 drag 0 0 10 10 fast", "bad seconds 'fast'"},
      {"1 key", "key needs NAME"},
      {"1 key Escape", "key names are lower case"},
      {"1 key esc", "unknown key 'esc'"},
      {"1 key f13", "unknown key 'f13'"},
      {"1 key f1", "unknown key 'f1'"},  // the game has no such keys: one list of names
      {"1 key home", "unknown key 'home'"},
      {"1 key pageup", "unknown key 'pageup'"},
      {"99999999999 quit", "time 99999999999 is above the limit of 1000000 seconds"},
      {"1 background 1000001", "seconds 1000001 is above the limit"},
      {"1 hold 10 10 99999999999", "above the limit"},
      {"1 tap 99999999999999999999 5", "x 99999999999999999999 is outside 0..1280"},
      {"1 drag 0 0 5 1e30 1", "bad y '1e30'"},
      {"1 \x1b]0;owned\x07", "unknown command '\\x1b]0;owned\\x07'"},
      {"1 key \xff", "unknown key '\\xff'"},
      {"1 pad 1", "pad needs N BUTTON"},
      {"1 pad 0 a", "bad pad '0' (pads are 1 to 4)"},
      {"1 pad 5 a", "bad pad '5'"},
      {"1 pad 1 A", "unknown pad button 'A'"},
      {"1 pad 1 guide", "unknown pad button 'guide'"},
      {"1 key \"a\"", "unknown key"},
      {"1 background", "background needs SECONDS"},
      {"1 background soon", "bad seconds 'soon'"},
      {"1 network", "network needs on|off"},
      {"1 network yes", "network needs on or off, got 'yes'"},
      {"1 network on off", "unexpected 'off'"},
      {"1 screenshot", "screenshot needs PATH"},
      {"1 screenshot \"\"", "non-empty path"},
      {"1 quit now", "quit takes no arguments; unexpected 'now'"},
      {"1 set ads.fill", "set needs KEY VALUE"},
      {"1 set ads..fill true", "bad setting key 'ads..fill'"},
      {"1 set \"ads.fill\" true", "bad setting key"},
  };
  std::string script;
  // Joined into one script, so each later row also proves that the parser carried on after the
  // earlier faults.
  for (const BadCase& bc : cases) script += bc.line + "\n";
  ScriptParseResult result = ParseScript(script);
  // One error for each line, no more and no fewer. This has to stop the test on a mismatch, as the
  // loop below uses the same index for both lists.
  ASSERT_EQ(result.errors.size(), cases.size());
  EXPECT_TRUE(result.commands.empty());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].line);
    std::string prefix = "line " + std::to_string(i + 1) + ": ";
    EXPECT_EQ(result.errors[i].rfind(prefix, 0), 0u) << result.errors[i];
    EXPECT_NE(result.errors[i].find(cases[i].message), std::string::npos) << result.errors[i];
  }
}

TEST_F(ScriptTest, CommentsBlanksAndLineEndings) {
  // The three bytes in front are the UTF-8 byte order mark, which must be skipped for the first
  // line to be seen as a comment. A '#' inside quotes belongs to the name; outside them it starts
  // a comment even without a space before it.
  const std::string script =
      "\xEF\xBB\xBF# a whole-line comment\n"
      "\n"
      "   \t  \n"
      "1 tap \"Menu#Obj\" # tap the menu\r\n"
      "2 quit#no space needed\n"
      "   # indented comment\n"
      "3 bogus\n"
      "4 key a";  // no final newline
  ScriptParseResult result = ParseScript(script);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0], "line 7: unknown command 'bogus'");
  // The bad line is left out, but the good lines before and after it are still returned.
  ASSERT_EQ(result.commands.size(), 3u);
  EXPECT_EQ(result.commands[0].text, "Menu#Obj");
  // This line ended in a carriage return and a newline, which must neither disturb the command nor
  // count as two lines.
  EXPECT_EQ(result.commands[0].line, 4);
  EXPECT_EQ(result.commands[1].kind, Kind::Quit);
  EXPECT_EQ(result.commands[1].line, 5);
  EXPECT_EQ(result.commands[2].text, "a");
  EXPECT_EQ(result.commands[2].line, 8);

  // A script with nothing in it is valid and gives no commands.
  EXPECT_TRUE(ParseScript("").ok());
  EXPECT_TRUE(ParseScript("").commands.empty());
  EXPECT_TRUE(ParseScript("\n\n# only comments\n").commands.empty());
}

TEST_F(ScriptTest, SortsByTimeKeepingFileOrderForEqualTimes) {
  // The times 1 and 1.0 are spelled differently but equal, so the press, move and release must
  // keep their file order.
  ScriptParseResult result = ParseScript(
      "5 quit\n"
      "1 press 10 10\n"
      "3 key a\n"
      "1 move 20 20\n"
      "1.0 release\n"
      "0.5 network off\n"
      "3 key b\n");
  ASSERT_TRUE(result.ok());
  std::vector<int> lines;
  for (const ScriptCommand& c : result.commands) lines.push_back(c.line);
  EXPECT_EQ(lines, (std::vector<int>{6, 2, 4, 5, 3, 7, 1}));

  // Long enough that an unstable sort would reorder ties.
  std::string many;
  // The times cycle through 0, 1, 2, so each of the three is shared by 20 lines spread over the
  // whole script.
  for (int i = 0; i < 60; ++i) many += std::to_string((7 * i) % 3) + " key a\n";
  result = ParseScript(many);
  ASSERT_TRUE(result.ok());
  for (size_t i = 1; i < result.commands.size(); ++i) {
    const ScriptCommand& a = result.commands[i - 1];
    const ScriptCommand& b = result.commands[i];
    // Among equal times the line numbers must rise strictly, which is just what a stable sort
    // leaves.
    ASSERT_TRUE(a.time < b.time || (a.time == b.time && a.line < b.line)) << "at " << i;
  }
}

TEST_F(ScriptTest, EveryListedKeyNameParses) {
  ASSERT_TRUE(IsScriptKeyName("escape"));
  // Walks the script's own list, so a name added there is tested without a change here. Each name
  // has to be known to the parser and to the game's input code as well.
  for (std::string_view key : ScriptKeyNames()) {
    SCOPED_TRACE(std::string(key));
    ScriptParseResult result = ParseScript("0 key " + std::string(key));
    ASSERT_TRUE(result.ok()) << result.errors[0];
    EXPECT_EQ(result.commands[0].text, key);
    EXPECT_TRUE(Input::KeyFromName(key)) << "the script accepts a key the game does not know";
  }
  // Names a few keys outright, so that losing them from the list is noticed; the loop above would
  // pass with a shorter list.
  for (std::string_view key :
       {"a", "z", "0", "9", "space", "return", "enter", "left", "down", "d", "s"}) {
    EXPECT_TRUE(IsScriptKeyName(key)) << key;
  }
}

TEST_F(ScriptTest, EveryListedPadButtonParsesAndIsAGameButton) {
  for (std::string_view b : ScriptPadButtonNames()) {
    SCOPED_TRACE(std::string(b));
    // Uses pad 4, the highest number allowed, and the check on arg below shows that the button
    // name does not disturb it.
    ScriptParseResult result = ParseScript("0 pad 4 " + std::string(b));
    ASSERT_TRUE(result.ok()) << result.errors[0];
    EXPECT_EQ(result.commands[0].arg, 4);
    EXPECT_TRUE(eng::Input::PadButtonFromName(b).has_value());
  }
}

// Gives each test a directory on disk for script files and removes it with everything in it
// afterwards.
class ScriptFileTest : public play::FreshRun {
 protected:
  // Overrides the base class, so its own SetUp() has to be called by hand; the same goes for
  // TearDown().
  void SetUp() override {
    play::FreshRun::SetUp();
    // The process id in the name keeps test processes that run at once out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("duoplay-script-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(ScriptFileTest, LoadsAFileAndReportsUnreadableOnes) {
  std::string path = (dir_ / "run.txt").string();
  // The temporary stream is closed when the statement ends, so the loader sees the whole file.
  std::ofstream(path) << "2 quit\n1 tap @Paper(1)\n1 nope\n";
  ScriptParseResult result = LoadScriptFile(path);
  // Faults in a loaded file are worded and numbered just as they are for text parsed directly.
  ASSERT_EQ(result.errors, std::vector<std::string>{"line 3: unknown command 'nope'"});
  ASSERT_EQ(result.commands.size(), 2u);
  // The tap stands second in the file but is due at 1, before the quit at 2, so loading sorts too.
  EXPECT_EQ(DescribeCommand(result.commands[0]), "tap @Paper(1)");

  // A missing file and a directory fail in different ways: on Linux a directory can often be
  // opened for reading, and the failure comes only with the first read.
  for (std::string bad : {(dir_ / "missing.txt").string(), dir_.string()}) {
    SCOPED_TRACE(bad);
    ScriptParseResult missing = LoadScriptFile(bad);
    ASSERT_EQ(missing.errors.size(), 1u);
    // There is no line to point at here, so the message must name the path instead.
    EXPECT_NE(missing.errors[0].find(bad), std::string::npos) << missing.errors[0];
    EXPECT_TRUE(missing.commands.empty());
  }
}

}  // namespace
}  // namespace eng
