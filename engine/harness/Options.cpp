/*
 * Turns the command line into an options struct, and prints the usage text from the same table, so
 * an option added there is both parsed and documented. The parser looks each name up in the table,
 * then either sets a bool through a member pointer or hands the value to the entry's setter.
 * Setters report a bad value as a message, and parsing goes on to the end of the arguments with
 * the first message kept. The data directory falls back to the environment only after the loop,
 * when no argument has set it.
 */
#include "engine/harness/Options.h"

#include "engine/harness/Script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace eng {

namespace {

// Returns an error message, or an empty string when the value was taken.
using Setter = std::function<std::string(Options&, const std::string&)>;

// An entry is either a flag, with `flag` set and no setter, or takes a value, with `flag` null and
// a callable `set`. The parser tells them apart by `flag` alone, so an entry with neither would
// call an empty function.
struct OptionDef {
  std::string_view name;   // without the leading "--"
  std::string_view value;  // placeholder for the usage text; empty for a flag
  std::string_view help;
  Setter set;  // unused for flags
  bool Options::*flag = nullptr;
};

template <typename T>
std::optional<T> ParseWhole(const std::string& s) {
  T value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The number must fill the whole string: "60x" stops before the end, " 60" and "+60" do not
  // start as numbers, and an out-of-range value sets `ec`. For an unsigned type "-1" fails too
  // instead of wrapping round.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Plain decimal seconds such as "10" or "2.5"; no exponent, inf or nan.
std::optional<double> ParseSeconds(const std::string& s) {
  size_t digits = 0, dots = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++dots;
    else
      return std::nullopt;
  }
  // At least one digit rules out "" and "."; the dot limit rules out "1.2.3". Forms such as ".5"
  // and "5." pass.
  if (digits == 0 || dots > 1) return std::nullopt;
  return ParseWhole<double>(s);
}

std::string Text(std::string Options::*field, Options& o, const std::string& v) {
  o.*field = v;
  return {};
}

const std::vector<OptionDef>& Definitions() {
  // Built once on the first call and kept until exit, so the pointers that Find returns into it
  // stay valid.
  static const std::vector<OptionDef> defs = {
      {"help", "", "print this help and exit", {}, &Options::help},
      {"version", "", "print the version and exit", {}, &Options::version},
      {"headless",
       "",
       "run without a window, one fixed clock step per frame",
       {},
       &Options::headless},
      {"script", "FILE", "play the input script in FILE",
       [](Options& o, const std::string& v) { return Text(&Options::script, o, v); }},
      {"seconds", "N", "stop after N seconds of real clock",
       [](Options& o, const std::string& v) -> std::string {
         std::optional<double> n = ParseSeconds(v);
         if (!n || !std::isfinite(*n) || *n <= 0 || *n > kScriptMaxSeconds) {
           return "--seconds needs a number of seconds above 0 and at most " +
                  std::to_string(static_cast<long long>(kScriptMaxSeconds)) + ", got '" +
                  Printable(v) + "'";
         }
         o.seconds = *n;
         return {};
       }},
      {"fps", "N", "frames per second, 1..1000 (default 60)",
       [](Options& o, const std::string& v) -> std::string {
         std::optional<int> n = ParseWhole<int>(v);
         if (!n || *n < 1 || *n > 1000) {
           return "--fps needs a whole number from 1 to 1000, got '" + Printable(v) + "'";
         }
         o.fps = *n;
         return {};
       }},
      {"seed", "N", "seed for the random numbers, a whole number >= 0",
       [](Options& o, const std::string& v) -> std::string {
         std::optional<uint64_t> n = ParseWhole<uint64_t>(v);
         if (!n)
           return "--seed needs a whole number from 0 to 18446744073709551615, got '" +
                  Printable(v) + "'";
         o.seed = *n;
         return {};
       }},
      {"data-dir", "DIR",
       "preferences and every written file (default $XDG_DATA_HOME/duoplay, "
       "~/.local/share/duoplay)",
       [](Options& o, const std::string& v) { return Text(&Options::dataDir, o, v); }},
      {"scene", "INDEX|NAME", "start scene, by build index or name (default 0)",
       [](Options& o, const std::string& v) { return Text(&Options::scene, o, v); }},
      {"trace", "FILE", "write the trace of the run to FILE",
       [](Options& o, const std::string& v) { return Text(&Options::trace, o, v); }},
      {"offline", "", "start with the network unreachable", {}, &Options::offline},
      {"config", "FILE", "read settings from FILE",
       [](Options& o, const std::string& v) { return Text(&Options::config, o, v); }},
  };
  return defs;
}

const OptionDef* Find(std::string_view name) {
  for (const OptionDef& def : Definitions()) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

}  // namespace

OptionsParseResult ParseOptions(int argc, const char* const* argv) {
  OptionsParseResult result;
  Options& options = result.options;
  bool dataDirGiven = false;
  bool onlyWords = false;  // after "--"
  // Keeps the first error only; later ones are dropped, so the message names the leftmost mistake.
  auto fail = [&](std::string message) {
    if (result.error.empty()) result.error = std::move(message) + " (see duoplay --help)";
  };

  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    // An empty argument and a lone "-" count as words, as does everything after "--", even if it
    // looks like an option.
    if (onlyWords || arg.size() < 2 || arg[0] != '-') {
      options.command.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyWords = true;
      continue;
    }
    if (!arg.starts_with("--")) {
      fail("unknown option '" + Printable(std::string(arg)) + "'");
      continue;
    }
    std::string_view body = arg.substr(2);
    size_t equals = body.find('=');
    // Without '=' `equals` is npos and substr takes the whole body as the name.
    std::string_view name = body.substr(0, equals);
    const OptionDef* def = Find(name);
    if (!def) {
      fail("unknown option '--" + Printable(std::string(name)) + "'");
      continue;
    }
    std::string option = "--" + std::string(name);
    if (def->flag) {
      if (equals != std::string_view::npos) {
        fail(option + " takes no value");
        continue;
      }
      options.*(def->flag) = true;
      continue;
    }
    std::string value;
    // "--opt=VALUE" splits at the first '=', so the value may hold more of them or begin with
    // "--". The separate form refuses a next argument that begins with "--" but takes a single
    // dash: "--fps -5" reaches the setter and gets its range error.
    if (equals != std::string_view::npos) {
      value = std::string(body.substr(equals + 1));
    } else if (i + 1 < argc && argv[i + 1] && !std::string_view(argv[i + 1]).starts_with("--")) {
      value = argv[++i];
    }
    // Reached by "--fps=" and by "--fps --offline"; in the second case `i` has not moved, so
    // --offline is still parsed next.
    if (value.empty()) {
      fail(option + " needs a value");
      continue;
    }
    std::string error = def->set(options, value);
    if (!error.empty()) {
      fail(error);
      continue;
    }
    if (def->name == "data-dir") dataDirGiven = true;
  }

  // Help wins over a bad argument before or after it, which works because the loop never stops at
  // an error.
  if (options.help) result.error.clear();
  if (!dataDirGiven) options.dataDir = DefaultDataDir();
  return result;
}

std::string UsageText() {
  std::string text =
      "Usage: duoplay [OPTIONS]\n"
      "       duoplay analytics summary [--data-dir DIR]\n"
      "\n"
      "Options (--opt VALUE or --opt=VALUE):\n";
  for (const OptionDef& def : Definitions()) {
    std::string left = "  --" + std::string(def.name);
    if (!def.value.empty()) left += " " + std::string(def.value);
    // Pads the left column to 24 characters: "  --fps N" has 9 and gets 15 spaces. A longer entry
    // keeps two spaces before its help text.
    if (left.size() < 24)
      left.resize(24, ' ');
    else
      left += "  ";
    text += left + std::string(def.help) + "\n";
  }
  text += "\nBad options or values exit with code 2.\n";
  return text;
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored and HOME is tried next.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/duoplay";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/duoplay";
  // With neither variable usable the path is relative, so it depends on the working directory.
  return "duoplay-data";
}

}  // namespace eng
