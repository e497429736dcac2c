// The trace: one JSON line per observable event (log line, scene load, sound, ...).
// Tests and people read it to see what happened; its format is documented in the README.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Trace {
 public:
  // Writes to `path` from now on (empty closes the file).
  // False when the file cannot be created; the reason is in WriteError().
  static bool Open(const std::string& path);
  // A write to the open trace file failed (a full disk, /dev/full); the first failure is
  // logged with its reason in `WriteError`.
  static bool WriteFailed();
  static std::string WriteError();
  static void Close();
  // Appends {"t": real clock, "frame": n, "kind": kind, ...fields} to the file and, while
  // capturing, to the in-memory list.
  static void Emit(std::string_view kind,
                   nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  // In-memory capture for tests.
  static void StartCapture();
  static void StopCapture();
  static const std::vector<nlohmann::ordered_json>& Captured();
  // Captured records of one kind.
  static std::vector<nlohmann::ordered_json> OfKind(std::string_view kind);
  static void ClearCaptured();
};

// The engine console: info, warning and error lines to stderr and to the trace.
// Colour markup inside messages passes through unchanged.
class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  // Silences stderr (the trace still gets every line); tests use it to keep output short.
  static void SetQuiet(bool quiet);
};

}  // namespace eng
