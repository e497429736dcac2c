/*
 * Turns script text into a time-ordered command list, and turns single commands back into text.
 * ParseScript cuts the text into lines, Tokenize splits each line into words, and ParseLine builds
 * one command from them. The helpers report a fault by throwing LineError, which the loop in
 * ParseScript catches per line, so one bad line does not keep later ones from being checked.
 * DescribeCommand goes the other way and quotes text by the rules Tokenize reads, so a change to
 * one side needs the same change on the other.
 */
#include "engine/harness/Script.h"

#include "engine/core/Input.h"
#include "engine/core/JsonFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

// The flag keeps `"5"` apart from `5` once the quotes are stripped: numbers and key names must be
// bare, while tap takes a quoted word as an object name.
struct Token {
  std::string text;
  bool quoted = false;
};

// Thrown inside one line's parse; the line loop turns it into "line N: message".
struct LineError {
  std::string message;
};

// '\r' counts as a space, so lines ending in CRLF parse like the others. '\n' is not listed
// because ParseScript has already cut the text there.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Text of a script quoted for a message, printable whatever bytes it holds.
std::string Quote(std::string_view s) { return "'" + Printable(s) + "'"; }

// Splits a line into words and quoted texts, stopping at a `#` outside quotes.
std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    // A `#` needs no space before it: `5#note` is read as the word 5, since the bare-word loop
    // below stops at the same character.
    if (c == '#') break;
    Token token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        // Only `\"` and `\\` are escapes. Any other backslash stays as written, so `"a\n"` holds
        // three characters: a, backslash and n.
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
        token.text += q;
      }
      if (!closed) throw LineError{"unterminated quote"};
      // A closing quote must end the word. `"Rock"5` is refused rather than read as two words,
      // while `"Rock"#note` is fine.
      if (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
        throw LineError{"unexpected text after closing quote"};
      }
    } else {
      while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
        if (line[i] == '"') throw LineError{"stray quote inside " + Quote(token.text)};
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// Plain decimals only ("12", "0.5", ".5", "3.", "-2"): no exponents, hex, inf or nan, so a
// typo is never read as a surprising number. The minus sign is accepted so that range
// checks can name a negative value instead of calling it malformed.
std::optional<double> ParseDecimal(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  // Digits on both sides of the point go into one count, so ".5" and "3." pass while ".", "-" and
  // the empty text fail with a count of 0.
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != s.size()) return std::nullopt;
  // The scan above has settled the shape, so the conversion can now fail only on size, such as a
  // number of 400 digits.
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A quoted number is malformed even if its digits are good. Zero and the limit itself are
// accepted, and the three messages tell a malformed, a negative and a too large value apart.
double NonNegative(const Token& token, const char* what) {
  std::optional<double> value = token.quoted ? std::nullopt : ParseDecimal(token.text);
  if (!value) throw LineError{std::string("bad ") + what + " " + Quote(token.text)};
  if (*value < 0) throw LineError{std::string(what) + " " + token.text + " must not be negative"};
  if (*value > kScriptMaxSeconds)
    throw LineError{std::string(what) + " " + token.text + " is above the limit of " +
                    std::to_string(static_cast<long long>(kScriptMaxSeconds)) + " seconds"};
  return *value;
}

float Coordinate(const Token& token, const char* what, float limit) {
  std::optional<double> value = token.quoted ? std::nullopt : ParseDecimal(token.text);
  if (!value) throw LineError{std::string("bad ") + what + " " + Quote(token.text)};
  // The range is checked on the double, before narrowing: 1280.00001 is refused here, though as a
  // float it would round to 1280 and pass.
  if (*value < 0 || *value > limit) {
    throw LineError{std::string(what) + " " + token.text + " is outside 0.." +
                    std::to_string(static_cast<int>(limit))};
  }
  return static_cast<float>(*value);
}

// Call this before indexing args, as the branches of ParseLine rely on it for their bounds. With
// too many words, args[count] is the first surplus one and is quoted in the message.
void ExpectCount(const std::vector<Token>& args, size_t count, const std::string& command,
                 const char* usage) {
  if (args.size() < count) throw LineError{command + " needs " + usage};
  if (args.size() > count) {
    std::string expected =
        count == 0 ? command + " takes no arguments" : command + " takes " + usage;
    throw LineError{expected + "; unexpected " + Quote(args[count].text)};
  }
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "@Name" or "@Name(N)" into the command's text and arg.
void ParseOperation(std::string_view s, ScriptCommand& command) {
  // The caller has checked that the text starts with '@', so there is a character to drop. Without
  // a '(' the search gives npos, and the name is then the whole rest.
  std::string_view body = s.substr(1);
  size_t open = body.find('(');
  std::string_view name = body.substr(0, open);
  if (name.empty() || (name[0] >= '0' && name[0] <= '9') ||
      !std::all_of(name.begin(), name.end(), IsIdentifierChar)) {
    throw LineError{"bad operation name " + Quote(s) + " (expected @Name or @Name(N))"};
  }
  command.text = std::string(name);
  // The argument stays unset here, which keeps `@Rock` distinct from `@Rock(0)`.
  if (open == std::string_view::npos) return;
  std::string_view rest = body.substr(open + 1);
  // Words are split at spaces first, so `@Rock( 2 )` arrives as `@Rock(` with nothing after the
  // bracket; hence the hint about spaces.
  if (rest.empty() || rest.back() != ')') {
    throw LineError{"bad operation " + Quote(s) + ": missing ')' (write @Name(N) without spaces)"};
  }
  std::string_view number = rest.substr(0, rest.size() - 1);
  int value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The number must be used up to its last character and fit an int: "-3" passes, while "2x",
  // "+2", "" and 99999999999 fail.
  if (number.empty() || ec != std::errc() || end != number.data() + number.size()) {
    throw LineError{"bad operation argument " + Quote(number) + " in " + Quote(s) +
                    " (expected an integer)"};
  }
  command.arg = value;
}

// Needs at least one word; ParseScript skips blank and comment-only lines before calling.
ScriptCommand ParseLine(const std::vector<Token>& tokens) {
  ScriptCommand command;
  // Text that is no number gets the message with an example here, which leaves NonNegative to
  // complain only about the sign or the limit.
  if (tokens[0].quoted || !ParseDecimal(tokens[0].text)) {
    throw LineError{"bad time " + Quote(tokens[0].text) + " (expected seconds, e.g. 1.5)"};
  }
  command.time = NonNegative(tokens[0], "time");
  if (tokens.size() < 2) throw LineError{"missing command after the time"};
  // A quoted command word becomes the empty name, which matches no branch and so ends in the
  // unknown command error: `1 "quit"` does not quit.
  const std::string name = tokens[1].quoted ? std::string() : tokens[1].text;
  std::vector<Token> args(tokens.begin() + 2, tokens.end());
  using Kind = ScriptCommand::Kind;

  // Reads two words starting at `first` without a bounds check, so each branch calls ExpectCount
  // before it. Drag uses it twice, at 0 and at 2.
  auto point = [&](size_t first, float& x, float& y) {
    x = Coordinate(args[first], "x", kScriptScreenWidth);
    y = Coordinate(args[first + 1], "y", kScriptScreenHeight);
  };

  if (name == "tap") {
    if (args.empty()) throw LineError{"tap needs X Y, \"Name\" or @Operation"};
    if (args[0].quoted) {
      ExpectCount(args, 1, name, "\"Name\"");
      if (args[0].text.empty()) throw LineError{"tap needs a non-empty name"};
      command.kind = Kind::TapName;
      command.text = args[0].text;
    } else if (args[0].text.starts_with('@')) {
      command.kind = Kind::TapOperation;
      ParseOperation(args[0].text, command);  // first, so "@Rock( 2 )" gets the spacing hint
      ExpectCount(args, 1, name, "@Operation");
    } else {
      // A single bare word that is not a number is probably a name without its quotes, so `tap
      // Rock` gets that hint. `tap 100` falls through to the count check, which asks for X Y.
      if (args.size() == 1 && !ParseDecimal(args[0].text)) {
        throw LineError{"tap needs X Y, \"Name\" or @Operation; got " + Quote(args[0].text) +
                        " (quote object names)"};
      }
      ExpectCount(args, 2, name, "X Y");
      command.kind = Kind::TapPoint;
      point(0, command.x, command.y);
    }
  } else if (name == "press" || name == "move") {
    ExpectCount(args, 2, name, "X Y");
    command.kind = name == "press" ? Kind::Press : Kind::Move;
    point(0, command.x, command.y);
  } else if (name == "release") {
    ExpectCount(args, 0, name, "");
    command.kind = Kind::Release;
  } else if (name == "hold") {
    ExpectCount(args, 3, name, "X Y SECONDS");
    command.kind = Kind::Hold;
    point(0, command.x, command.y);
    command.seconds = NonNegative(args[2], "seconds");
  } else if (name == "drag") {
    ExpectCount(args, 5, name, "X1 Y1 X2 Y2 SECONDS");
    command.kind = Kind::Drag;
    point(0, command.x, command.y);
    point(2, command.x2, command.y2);
    command.seconds = NonNegative(args[4], "seconds");
  } else if (name == "key") {
    ExpectCount(args, 1, name, "NAME");
    if (args[0].quoted || !IsScriptKeyName(args[0].text)) {
      std::string hint = std::any_of(args[0].text.begin(), args[0].text.end(),
                                     [](char c) { return c >= 'A' && c <= 'Z'; })
                             ? " (key names are lower case)"
                             : " (e.g. escape, return, space, a-z, 0-9, left)";
      throw LineError{"unknown key " + Quote(args[0].text) + hint};
    }
    command.kind = Kind::Key;
    command.text = args[0].text;
  } else if (name == "pad") {
    ExpectCount(args, 2, name, "N BUTTON");
    const auto& pads = ScriptPadButtonNames();
    // Exactly one character from '1' to '4' is allowed, so "01" and "12" fail, and subtracting '0'
    // below gives the pad number directly.
    if (args[0].quoted || args[0].text.size() != 1 || args[0].text[0] < '1' ||
        args[0].text[0] > '4') {
      throw LineError{"bad pad " + Quote(args[0].text) + " (pads are 1 to 4)"};
    }
    if (args[1].quoted || std::find(pads.begin(), pads.end(), args[1].text) == pads.end())
      throw LineError{"unknown pad button " + Quote(args[1].text) +
                      " (e.g. a, b, x, y, up, down, left, right, start, lefttrigger)"};
    command.kind = Kind::Pad;
    command.arg = args[0].text[0] - '0';
    command.text = args[1].text;
  } else if (name == "background") {
    ExpectCount(args, 1, name, "SECONDS");
    command.kind = Kind::Background;
    command.seconds = NonNegative(args[0], "seconds");
  } else if (name == "network") {
    ExpectCount(args, 1, name, "on|off");
    if (args[0].quoted || (args[0].text != "on" && args[0].text != "off")) {
      throw LineError{"network needs on or off, got " + Quote(args[0].text)};
    }
    command.kind = Kind::Network;
    command.on = args[0].text == "on";
  } else if (name == "screenshot") {
    ExpectCount(args, 1, name, "PATH");
    // Only a quoted `""` can get here empty, since a bare word has at least one character.
    if (args[0].text.empty()) throw LineError{"screenshot needs a non-empty path"};
    command.kind = Kind::Screenshot;
    command.text = args[0].text;
  } else if (name == "set") {
    ExpectCount(args, 2, name, "KEY VALUE");
    const std::string& key = args[0].text;
    // The empty check comes before front() and back(), which need a character. `ads.fill` passes;
    // `.ads`, `ads.` and `ads..fill` would leave an empty part between dots and are refused.
    bool goodKey =
        !args[0].quoted && !key.empty() && key.front() != '.' && key.back() != '.' &&
        key.find("..") == std::string::npos &&
        std::all_of(key.begin(), key.end(), [](char c) { return IsIdentifierChar(c) || c == '.'; });
    if (!goodKey)
      throw LineError{"bad setting key " + Quote(key) + " (expected a dotted name like ads.fill)"};
    command.kind = Kind::Set;
    command.text = key;
    // The value is not interpreted here. Keeping the quoted flag beside it lets a later reader
    // tell the text `"true"` from a bare `true`.
    command.value = args[1].text;
    command.valueQuoted = args[1].quoted;
  } else if (name == "quit") {
    ExpectCount(args, 0, name, "");
    command.kind = Kind::Quit;
  } else {
    throw LineError{"unknown command " + Quote(tokens[1].text)};
  }
  return command;
}

std::string Number(double value) {
  // Fixed notation, as the parser reads numbers (5e-74 would not read back); the shortest
  // that gives the same value. Times and coordinates are bounded, so it stays short enough.
  std::array<char, 400> buffer{};
  auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::to_string(value);
}

// A separate overload for float, because the shortest digits depend on the type: 0.1f is written
// as 0.1, but widened to double first it would come out as 0.10000000149011612.
std::string Number(float value) {
  std::array<char, 400> buffer{};
  auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::to_string(value);
}

// Quotes text the way the parser reads it back.
std::string QuotedText(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // The backslash must be escaped as well as the quote. Otherwise a text ending in a backslash
    // would turn the closing quote into an escaped one and leave the text open.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Finds text that would not survive as a bare word: empty text would vanish, a space would split
// it, a `#` would cut it off and a quote would be an error.
bool NeedsQuotes(std::string_view s) {
  return s.empty() || s[0] == '"' ||
         std::any_of(s.begin(), s.end(), [](char c) { return IsSpace(c) || c == '#' || c == '"'; });
}

}  // namespace

// Meant for display, not for reading back: a backslash already in the text passes unchanged, so it
// looks the same as one written for an escaped byte.
std::string Printable(std::string_view text) {
  std::string out;
  auto hex = [&](unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  };
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      hex(c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A whole UTF-8 sequence passes (names may hold letters of any language).
      size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
      // The length comes from the lead byte alone, so a sequence cut off by the end of the text
      // must be ruled out before the loop reads the bytes after it.
      bool whole = len > 0 && i + len <= text.size();
      for (size_t k = 1; whole && k < len; ++k)
        whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      // Only the lead byte is escaped, and the scan resumes at the next one. A 0xC3 followed by A
      // prints as `\xc3A`, so the A is kept.
      if (!whole) {
        hex(c);
        continue;
      }
      out.append(text.substr(i, len));
      // The loop's own ++i adds the last step, so a three-byte letter advances i by 2 here.
      i += len - 1;
    }
  }
  return out;
}

std::span<const std::string_view> ScriptPadButtonNames() {
  // Static, because the returned span only points at the array and must stay valid after the
  // return.
  static constexpr std::string_view names[] = {
      "a",           "b",           "x",    "y",     "back",         "start",
      "up",          "down",        "left", "right", "leftshoulder", "rightshoulder",
      "lefttrigger", "righttrigger"};
  return names;
}

std::span<const std::string_view> ScriptKeyNames() { return Input::KeyNames(); }

bool IsScriptKeyName(std::string_view name) { return Input::KeyFromName(name).has_value(); }

ScriptParseResult ParseScript(std::string_view text) {
  ScriptParseResult result;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // editors may add a BOM
  int lineNumber = 0;
  size_t start = 0;
  // The test is `<=` so that empty text and the part after a final newline still count as a line.
  // Such a line has no words and adds nothing, and start then moves past the size and ends the
  // loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Counted before parsing, blank and bad lines included, so the numbers in messages match those
    // an editor shows.
    ++lineNumber;
    try {
      std::vector<Token> tokens = Tokenize(line);
      if (!tokens.empty()) {
        ScriptCommand command = ParseLine(tokens);
        command.line = lineNumber;
        result.commands.push_back(std::move(command));
      }
    } catch (const LineError& error) {
      result.errors.push_back("line " + std::to_string(lineNumber) + ": " + error.message);
    }
    start = end + 1;
  }
  // The sort must be stable: a press and a release both at time 1 have to stay in file order. The
  // comparison is sound because the parser lets no NaN through as a time.
  std::stable_sort(result.commands.begin(), result.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
  return result;
}

ScriptParseResult LoadScriptFile(const std::string& path) {
  // Regular files only (a FIFO or /dev/zero would never end), and no larger than any script
  // a person or a generator would write.
  jsonfile::FileText read = jsonfile::ReadRegularFile(path, kScriptMaxBytes);
  // A failed read comes back as an ordinary parse error with no commands, so a caller needs to
  // check only ok().
  if (!read.ok()) {
    return {{},
            {"cannot read script " + Quote(path) + ": " +
             (read.missing ? std::string("no such file") : read.error)}};
  }
  return ParseScript(read.text);
}

std::string DescribeCommand(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  auto point = [](float x, float y) { return Number(x) + " " + Number(y); };
  switch (c.kind) {
    case Kind::TapPoint:
      return "tap " + point(c.x, c.y);
    case Kind::TapName:
      return "tap " + QuotedText(c.text);
    case Kind::TapOperation:
      // Tests whether the argument is set, not its value, so an argument of 0 is still written as
      // `(0)`.
      return "tap @" + c.text + (c.arg ? "(" + std::to_string(*c.arg) + ")" : "");
    case Kind::Press:
      return "press " + point(c.x, c.y);
    case Kind::Move:
      return "move " + point(c.x, c.y);
    case Kind::Release:
      return "release";
    case Kind::Hold:
      return "hold " + point(c.x, c.y) + " " + Number(c.seconds);
    case Kind::Drag:
      return "drag " + point(c.x, c.y) + " " + point(c.x2, c.y2) + " " + Number(c.seconds);
    case Kind::Key:
      return "key " + c.text;
    case Kind::Pad:
      return "pad " + std::to_string(c.arg.value_or(1)) + " " + c.text;
    case Kind::Background:
      return "background " + Number(c.seconds);
    case Kind::Network:
      return c.on ? "network on" : "network off";
    case Kind::Screenshot:
      return "screenshot " + (NeedsQuotes(c.text) ? QuotedText(c.text) : c.text);
    case Kind::Set:
      return "set " + c.text + " " +
             (c.valueQuoted || NeedsQuotes(c.value) ? QuotedText(c.value) : c.value);
    case Kind::Quit:
      return "quit";
  }
  // Reached only if kind holds a value outside the enum. The switch has no default, which lets
  // compilers warn when a new kind is not handled.
  return "unknown";
}

}  // namespace eng
