// Reading JSON that the game does not control: files a crash, a full disk or a curious user
// may have damaged, and configuration from outside. Only regular files are read (a FIFO or a
// device would block or never end), never more than a size limit, and nesting is bounded
// before the parser sees the text, so no input can exhaust the stack or the memory. A number
// the parser cannot hold (1e400) is a parse error like any other, never an exception.
//
// Messages name the file and a byte position, never the content: the path may name anything.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng::jsonfile {

inline constexpr size_t kMaxBytes = 8u * 1024u * 1024u;  // settings, preferences, remote values
inline constexpr int kMaxDepth = 64;                     // objects and arrays inside each other

struct FileText {
  bool missing = false;  // no file at the path (not an error for optional files)
  std::string text;
  std::string error;  // why it could not be read; empty when read (or missing)
  bool ok() const { return !missing && error.empty(); }
};

// Reads a whole regular file of at most `maxBytes` bytes without blocking on special files.
FileText ReadRegularFile(const std::string& path, size_t maxBytes = kMaxBytes);

// The deepest nesting of objects and arrays in `text`, counted outside strings; stops
// counting (and returns maxDepth + 1) as soon as the limit is passed.
int NestingDepth(std::string_view text, int maxDepth = kMaxDepth);

// Parses `text`; on failure returns nothing and says why in `error` ("not valid JSON at byte
// 12", "nested deeper than 64 levels", "a number out of range near byte 8").
template <typename J = nlohmann::json>
std::optional<J> Parse(std::string_view text, std::string& error, int maxDepth = kMaxDepth) {
  if (NestingDepth(text, maxDepth) > maxDepth) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return J::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = "not valid JSON at byte " + std::to_string(e.byte);
  } catch (const nlohmann::json::exception& e) {
    // out_of_range (a number too large for a double) and any other library complaint.
    error = "not usable JSON (error " + std::to_string(e.id) + ")";
  }
  return std::nullopt;
}

}  // namespace eng::jsonfile
