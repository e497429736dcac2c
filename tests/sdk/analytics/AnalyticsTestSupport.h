// Shared set-up of the analytics tests: an empty world and clock, a fresh data directory per
// test, a fresh analytics service, quiet console and a captured trace.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "sdk/analytics/Analytics.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace analytics_test {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class AnalyticsEnv : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    eng::Time::Reset(1766491200.0);  // 2025-12-23T12:00:00Z
    eng::Settings::Set({{"analytics", {{"initSeconds", 0.5}, {"fetchSeconds", 1.0}}}});
    // One directory per test and process: ctest runs tests side by side.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ =
        fs::path(::testing::TempDir()) / ("analytics-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::Application::SetDataPath(dir_.string());
    eng::Trace::StartCapture();
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Frames of 1/60 s until `seconds` of real time have passed since the clock was reset.
  void RunUntil(double seconds) {
    while (eng::Time::realtimeExact() + 1e-9 < seconds) eng::World::Get().Frame(1.0 / 60);
  }
  void RunFor(double seconds) { RunUntil(eng::Time::realtimeExact() + seconds); }

  std::string PathOf(const char* file) const { return (dir_ / file).string(); }
  void WriteFile(const char* file, const std::string& content) const {
    std::ofstream(dir_ / file, std::ios::binary) << content;
  }
  std::string ReadFile(const char* file) const {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<Json> FileLines(const char* file = sdk::Analytics::kEventsFile) const {
    std::vector<Json> out;
    std::ifstream in(dir_ / file);
    std::string line;
    while (std::getline(in, line)) out.push_back(Json::parse(line));
    return out;
  }
  // Trace records of one kind whose field `key` equals `value` (all when key is empty).
  static std::vector<Json> Records(const char* kind, const char* key = "", const char* value = "") {
    std::vector<Json> out;
    for (auto& r : eng::Trace::OfKind(kind))
      if (!*key || (r.contains(key) && r[key] == value)) out.push_back(r);
    return out;
  }
  // Log lines of a level ("info", "warning", "error") that contain `part`.
  static int LogCount(const char* level, const std::string& part) {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("log"))
      if (r["level"] == level && r["text"].get<std::string>().find(part) != std::string::npos) ++n;
    return n;
  }
  // An event record without the fields that differ from run to run (and the trace's own).
  static Json Stable(Json r) {
    for (const char* k : {"t", "frame", "kind", "ts", "session"}) r.erase(k);
    return r;
  }

  fs::path dir_;
};

}  // namespace analytics_test
