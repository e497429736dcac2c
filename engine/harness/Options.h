// The command line of duoplay. Parsing only: files are not checked here and nothing runs;
// the caller prints `error` and exits with code 2 when the parse fails, and prints
// UsageText() and exits 0 for --help, and prints the version and exits 0 for --version.
//
// Options take `--opt value` or `--opt=value` and may appear anywhere, also after a
// sub-command. A value that starts with `--` is not taken as the next option's value
// (`--script --headless` is an error), but `--script=--odd` works. Words that are not
// options (and everything after `--`) are collected in order into `command`, e.g.
// `duoplay analytics summary --data-dir DIR`; the caller checks which commands exist.
// Repeating an option keeps the last value. --help anywhere wins over any other error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Options {
  bool headless = false;
  std::string script;             // input script file, empty when none
  std::optional<double> seconds;  // stop after this many seconds of real clock
  int fps = 60;                   // 1..1000
  std::optional<uint64_t> seed;
  std::string dataDir;      // filled with DefaultDataDir() when not given
  std::string scene = "0";  // start scene: a build index or a scene name
  std::string trace;        // trace file, empty when none
  bool offline = false;
  std::string config;  // settings file, empty when none
  bool help = false;
  bool version = false;              // print the version and exit
  std::vector<std::string> command;  // sub-command words, e.g. {"analytics", "summary"}
};

struct OptionsParseResult {
  Options options;
  std::string error;  // one message naming the option at fault; empty when ok
  bool ok() const { return error.empty(); }
};

OptionsParseResult ParseOptions(int argc, const char* const* argv);

// The --help text: a usage line and one line per option.
std::string UsageText();

// Where preferences and every other file the game writes go: $XDG_DATA_HOME/duoplay when
// that is set to an absolute path, else $HOME/.local/share/duoplay, else duoplay-data in the
// working directory.
std::string DefaultDataDir();

}  // namespace eng
