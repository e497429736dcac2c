#include "engine/core/Trace.h"

#include "engine/core/RunState.h"
#include "engine/core/Time.h"

#include <cstdio>
#include <iostream>

namespace eng {
namespace {

struct TraceState {
  FILE* file = nullptr;
  bool capturing = false;
  std::vector<nlohmann::ordered_json> captured;
  bool quiet = false;
};

TraceState& S() {
  static TraceState s;
  return s;
}

// The capture goes; an open trace file and the quiet console are the run's set-up and stay.
[[maybe_unused]] const bool kReset = RunState::Register(
    "Trace",
    [] {
      S().capturing = false;
      S().captured.clear();
    },
    RunState::Phase::Engine);

void LogLine(const char* level, std::string_view text) {
  if (!S().quiet) {
    std::cerr << "[" << level << "] " << text << "\n";
  }
  Trace::Emit("log", {{"level", level}, {"text", std::string(text)}});
}

}  // namespace

void Trace::Open(const std::string& path) {
  Close();
  if (path.empty()) return;
  S().file = std::fopen(path.c_str(), "w");
  if (!S().file) Debug::LogError("Cannot open the trace file " + path);
}

void Trace::Close() {
  if (S().file) std::fclose(S().file);
  S().file = nullptr;
}

void Trace::Emit(std::string_view kind, nlohmann::ordered_json fields) {
  auto& s = S();
  if (!s.file && !s.capturing) return;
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
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);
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
