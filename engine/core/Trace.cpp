#include "engine/core/Trace.h"

#include "engine/core/RunState.h"
#include "engine/core/Time.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace eng {
namespace {

struct TraceState {
  FILE* file = nullptr;
  bool capturing = false;
  std::vector<nlohmann::ordered_json> captured;
  bool quiet = false;
  std::string writeError;  // the first failed write to `file`
};

TraceState& S() {
  static TraceState s;
  return s;
}

// The capture goes; an open trace file and the quiet console are the run's set-up and stay.
[[maybe_unused]] const bool kTraceReset = RunState::Register(
    "Trace",
    [] {
      S().capturing = false;
      S().captured.clear();
    },
    RunState::Phase::Engine);

// Whether a record goes anywhere: a trace file or a test's capture.
bool Taken() { return S().file || S().capturing; }

void LogLine(const char* level, std::string_view text) {
  if (!S().quiet) {
    std::cerr << "[" << level << "] " << text << "\n";
  }
  // The record is built only for a trace that takes it: a game that logs every frame costs no
  // memory otherwise.
  if (Taken()) Trace::Emit("log", {{"level", level}, {"text", std::string(text)}});
}

}  // namespace

bool Trace::Open(const std::string& path) {
  Close();
  S().writeError.clear();
  if (path.empty()) return true;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    S().writeError = "it is a directory";
  } else {
    S().file = std::fopen(path.c_str(), "we");
    if (!S().file) S().writeError = std::strerror(errno);
  }
  return S().file != nullptr;  // the caller reports it: there is no trace to log to
}

bool Trace::WriteFailed() { return !S().writeError.empty(); }
std::string Trace::WriteError() { return S().writeError; }

void Trace::Close() {
  if (S().file) std::fclose(S().file);
  S().file = nullptr;
}

void Trace::Emit(std::string_view kind, nlohmann::ordered_json fields) {
  if (!Taken()) return;
  auto& s = S();
  nlohmann::ordered_json rec;
  rec["t"] = std::round(Time::realtimeSinceStartup() * 10000.0) / 10000.0;
  rec["frame"] = Time::frameCount();
  rec["kind"] = std::string(kind);
  if (fields.is_object()) {
    for (auto& [k, v] : fields.items()) rec[k] = v;
  }
  if (s.file) {
    std::string line = rec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    bool ok = std::fwrite(line.data(), 1, line.size(), s.file) == line.size();
    if (std::fflush(s.file) != 0) ok = false;
    // Kept for the end of the run, which reports it once and exits 2.
    if (!ok && s.writeError.empty()) s.writeError = std::strerror(errno);
  }
  if (s.capturing) s.captured.push_back(std::move(rec));
}

void Trace::StartCapture() {
  S().capturing = true;
  S().captured.clear();
}
void Trace::StopCapture() { S().capturing = false; }
const std::vector<nlohmann::ordered_json>& Trace::Captured() { return S().captured; }
void Trace::ClearCaptured() { S().captured.clear(); }

std::vector<nlohmann::ordered_json> Trace::OfKind(std::string_view kind) {
  std::vector<nlohmann::ordered_json> out;
  for (auto& r : S().captured)
    if (r["kind"] == kind) out.push_back(r);
  return out;
}

void Debug::Log(std::string_view text) { LogLine("info", text); }
void Debug::LogWarning(std::string_view text) { LogLine("warning", text); }
void Debug::LogError(std::string_view text) { LogLine("error", text); }
void Debug::SetQuiet(bool quiet) { S().quiet = quiet; }

}  // namespace eng
