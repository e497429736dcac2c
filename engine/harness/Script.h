// The input script that drives a run of duoplay (`--script FILE`): a list of timed pointer,
// key and app events. This file only parses text into commands; the frame loop plays them.
//
// One command per line; `#` starts a comment to the end of the line (but not inside a quoted
// name); blank lines are ignored. Every command starts with its time T: seconds of real clock
// since start, a non-negative decimal such as `0`, `1.5` or `.25` (no signs, exponents, inf
// or nan). A command runs on the first frame at or after its time. Lines need not be sorted:
// the result is sorted stably by time, so equal times keep their file order.
//
// X and Y are logical pixels of the 1280x720 screen, origin top left, y downwards; decimals
// are allowed and each must lie within 0..1280 and 0..720 (both ends included). SECONDS is a
// non-negative decimal like T.
//
//   T tap X Y                 press and release at a point
//   T tap "Name"              the centre of the first active object of that name
//   T tap @Operation          the first active, interactable control bound to that operation
//   T tap @Operation(N)       ... bound with the integer argument N (may be negative)
//   T press X Y               pointer down
//   T move X Y                pointer moves (while pressed: a drag step)
//   T release                 pointer up where it is
//   T hold X Y SECONDS        press, keep down for SECONDS, release
//   T drag X1 Y1 X2 Y2 SECONDS  press at 1, move to 2 over SECONDS, release
//   T key NAME                press and release a key; NAME is one of ScriptKeyNames()
//   T pad N BUTTON            press and release a button of game controller N (1..4); BUTTON
//                             is one of ScriptPadButtonNames()
//   T background SECONDS      the app goes to the background; the real clock jumps by SECONDS
//   T network on|off          network reachability
//   T screenshot PATH         save the frame (PATH bare, or quoted when it holds spaces)
//   T set KEY VALUE           change a setting of the --config file while the game runs: KEY
//                             is a dotted path ("ads.fill"), VALUE true, false, a number or
//                             text (quoted when it holds spaces; "" is the empty text)
//   T quit                    end the run
//
// Quoted text takes `\"` for a quote and `\\` for a backslash. Operation names are
// identifiers (letters, digits, `_`) and `@Name(N)` is written without spaces.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ScriptCommand {
  enum class Kind {
    TapPoint,
    TapName,
    TapOperation,
    Press,
    Move,
    Release,
    Hold,
    Drag,
    Key,
    Pad,
    Background,
    Network,
    Screenshot,
    Set,
    Quit
  };

  double time = 0;  // seconds of real clock since start
  Kind kind = Kind::Quit;
  int line = 0;  // 1-based line in the script, for messages
  float x = 0, y = 0, x2 = 0, y2 = 0;
  double seconds = 0;  // hold, drag and background durations
  std::string text;    // object name, operation, key name, screenshot path or setting key
  std::string value;   // set: the value as written (bare or quoted text)
  bool valueQuoted = false;
  std::optional<int> arg;  // the N of @Operation(N), or the pad of `pad N`
  bool on = false;         // network on/off
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;  // sorted stably by time
  std::vector<std::string> errors;      // each "line N: message"; empty when the script is good
  bool ok() const { return errors.empty(); }
};

// The longest time a script, a duration or --seconds may name (about 11.6 days): anything
// above is a typo, and would make a run that never ends.
inline constexpr double kScriptMaxSeconds = 1000000.0;

// The largest script file read (a long generated run fits many times over).
inline constexpr size_t kScriptMaxBytes = 64u * 1024u * 1024u;

// Text from a script or the command line made safe to print: control bytes (a terminal would
// obey them) and bytes above 127 that are not UTF-8 are written as \xNN.
std::string Printable(std::string_view text);

// The screen the coordinates refer to.
inline constexpr float kScriptScreenWidth = 1280.0f;
inline constexpr float kScriptScreenHeight = 720.0f;

// Parses a whole script. On any bad line, `errors` lists every bad line and the caller runs
// nothing; `commands` then holds only the good lines.
ScriptParseResult ParseScript(std::string_view text);

// Reads and parses a script file; an unreadable file gives one error naming the path.
ScriptParseResult LoadScriptFile(const std::string& path);

// One line of text for logs, without the time, e.g. `tap @Rock(2)` or `drag 10 20 300 20 0.5`.
std::string DescribeCommand(const ScriptCommand& command);

// The key names `key` accepts: exactly the keys the game knows (Input::KeyNames()).
std::span<const std::string_view> ScriptKeyNames();
bool IsScriptKeyName(std::string_view name);

// The pad buttons `pad` accepts: a, b, x, y, back, start, up, down, left, right, leftshoulder,
// rightshoulder, lefttrigger and righttrigger.
std::span<const std::string_view> ScriptPadButtonNames();

}  // namespace eng
