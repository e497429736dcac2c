#include "engine/core/Prefs.h"

#include "engine/core/JsonFile.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <variant>

namespace eng {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;
using Store = std::map<std::string, Value>;  // sorted, so the file is stable between writes

struct PrefsState {
  Store values;
  fs::path dir;  // empty: in memory only
  bool dirty = false;
  bool lastWriteFailed = false;  // logs a failing disk once, not every frame
  int writes = 0;
};

PrefsState& S() {
  static PrefsState s;
  return s;
}

// Writes what is pending to the open data directory, then forgets it: in memory only, empty.
void ResetPrefs();
[[maybe_unused]] const bool kPrefsReset = RunState::Register(
    "PlayerPrefs", [] { ResetPrefs(); }, RunState::Phase::Engine);

fs::path FilePath() { return S().dir / "prefs.json"; }
fs::path TmpPath() { return S().dir / "prefs.json.tmp"; }

// JSON has no NaN or infinities; spell them so a stray one cannot corrupt the file.
nlohmann::json FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

bool FloatFromJson(const nlohmann::json& j, float& out) {
  if (j.is_number()) {
    out = static_cast<float>(j.get<double>());
    return true;
  }
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "NaN")
    out = std::nanf("");
  else if (s == "Infinity")
    out = INFINITY;
  else if (s == "-Infinity")
    out = -INFINITY;
  else
    return false;
  return true;
}

nlohmann::json ToJson(const Store& values) {
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, v] : values) {
    if (auto* i = std::get_if<int>(&v))
      root[key] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v))
      root[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
    else
      root[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
  }
  return root;
}

// Fills `out` from the file text; on failure returns false with a short reason.
bool Parse(const std::string& text, Store& out, std::string& reason) {
  std::optional<nlohmann::json> parsed = jsonfile::Parse(text, reason);
  if (!parsed) return false;
  const nlohmann::json& root = *parsed;
  if (!root.is_object()) {
    reason = "not a JSON object";
    return false;
  }
  for (const auto& [key, entry] : root.items()) {
    auto bad = [&](const char* why) {
      reason = "key \"" + key + "\": " + why;
      return false;
    };
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
      return bad("expected {\"type\": ..., \"value\": ...}");
    const auto& type = entry["type"];
    const auto& value = entry["value"];
    if (type == "int") {
      if (!value.is_number_integer()) return bad("int value is not an integer");
      if (value.is_number_unsigned()
              ? value.get<uint64_t>() > INT_MAX
              : (value.get<int64_t>() < INT_MIN || value.get<int64_t>() > INT_MAX))
        return bad("int value out of range");
      out[key] = static_cast<int>(value.get<int64_t>());
    } else if (type == "float") {
      float f = 0;
      if (!FloatFromJson(value, f)) return bad("float value is not a number");
      out[key] = f;
    } else if (type == "string") {
      if (!value.is_string()) return bad("string value is not a string");
      out[key] = value.get<std::string>();
    } else {
      return bad("unknown type");
    }
  }
  return true;
}

// Moves an unreadable file out of the way so nothing overwrites it and someone can look.
void MoveAside(const fs::path& file, const std::string& reason) {
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = file;
    aside += ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec)) break;
  }
  fs::rename(file, aside, ec);
  if (ec) {
    Debug::LogError("Preferences file " + file.string() + " is unreadable (" + reason +
                    ") and could not be moved to " + aside.string() + " (" + ec.message() +
                    "); starting with empty preferences");
  } else {
    Debug::LogWarning("Preferences file " + file.string() + " is unreadable (" + reason +
                      "); moved it to " + aside.string() + " and starting with empty preferences");
  }
}

void Load() {
  auto& s = S();
  std::error_code ec;
  // An unfinished write from a run that died before its rename; prefs.json is still intact.
  if (fs::exists(TmpPath(), ec)) fs::remove(TmpPath(), ec);

  const fs::path file = FilePath();
  jsonfile::FileText read = jsonfile::ReadRegularFile(file.string());
  if (read.missing) return;
  std::string reason = read.error;
  Store loaded;
  if (read.ok()) {
    if (Parse(read.text, loaded, reason)) {
      s.values = std::move(loaded);
      return;
    }
  }
  MoveAside(file, reason);
}

bool WriteAll(FILE* f, const std::string& data) {
  return std::fwrite(data.data(), 1, data.size(), f) == data.size() && std::fflush(f) == 0 &&
         ::fsync(fileno(f)) == 0;
}

// Writes the temp file, syncs it, then renames it over prefs.json: a crash at any point
// leaves either the old file or the new one, never a half-written one. Touches nothing but the
// files, so the writer thread can run it.
bool WriteFile(const fs::path& dir, const std::string& data, std::string& error) {
  const fs::path tmp = dir / "prefs.json.tmp", file = dir / "prefs.json";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(f, data);
  int savedErrno = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    error = "cannot write " + file.string() + ": " + std::strerror(savedErrno);
    std::remove(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::string FileText() { return ToJson(S().values).dump(2) + "\n"; }

// The writer thread of a window's frames: a write and its syncs take 10 to 100 ms of a frame
// on a busy disk, so the frame only hands the file's new text over. Writes run in order, and
// a text handed over while one is being written replaces any older one still waiting. The
// results come back to the main thread, which logs and counts them.
struct Writer {
  std::mutex m;
  std::condition_variable wake, idle;
  std::thread thread;
  bool stopping = false, busy = false;
  std::optional<std::pair<fs::path, std::string>> waiting;
  int succeeded = 0;                  // since the main thread last looked
  std::optional<std::string> failed;  // the last failure since then

  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(m);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

  void Hand(fs::path dir, std::string text) {
    std::lock_guard<std::mutex> lock(m);
    waiting.emplace(std::move(dir), std::move(text));
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    wake.notify_one();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(m);
    while (true) {
      wake.wait(lock, [this] { return stopping || waiting; });
      if (!waiting) return;  // stopping with nothing left to write
      auto [dir, text] = std::move(*waiting);
      waiting.reset();
      busy = true;
      lock.unlock();
      std::string error;
      const bool ok = WriteFile(dir, text, error);
      lock.lock();
      busy = false;
      if (ok) {
        ++succeeded;
      } else {
        failed = std::move(error);
      }
      idle.notify_all();
    }
  }

  void Drain() {
    std::unique_lock<std::mutex> lock(m);
    idle.wait(lock, [this] { return !busy && !waiting; });
  }
};

Writer& W() {
  static Writer w;
  return w;
}

bool gWriteBehind = false;

// What the writer did since the last look: counted, and a failure logged once and retried.
void CollectWrites() {
  int done = 0;
  std::optional<std::string> failure;
  {
    Writer& w = W();
    std::lock_guard<std::mutex> lock(w.m);
    done = std::exchange(w.succeeded, 0);
    failure = std::move(w.failed);
    w.failed.reset();
  }
  auto& s = S();
  s.writes += done;
  if (failure) {
    if (!s.lastWriteFailed) Debug::LogError("Preferences not saved: " + *failure);
    s.lastWriteFailed = true;
    s.dirty = true;  // the next frame hands the values over again
  } else if (done > 0) {
    s.lastWriteFailed = false;
  }
}

void Put(const std::string& key, Value v) {
  auto& values = S().values;
  auto it = values.find(key);
  if (it != values.end() && it->second == v) return;  // unchanged: no write needed
  values[key] = std::move(v);
  S().dirty = true;
}

template <typename T>
T Get(const std::string& key, const T& def) {
  auto it = S().values.find(key);
  if (it == S().values.end()) return def;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : def;
}

}  // namespace

void PlayerPrefs::Open(const std::string& dataDir) {
  Close();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir, ec)) {
    Debug::LogError("Cannot create the data directory " + dataDir +
                    "; preferences will not be saved this run");
    return;
  }
  S().dir = dataDir;
  Load();
}

void PlayerPrefs::Close() {
  // The last write is made now, after any the writer still has.
  W().Drain();
  CollectWrites();
  if (S().dirty) Save();
  auto& s = S();
  s.values.clear();
  s.dir.clear();
  s.dirty = false;
  s.lastWriteFailed = false;
}

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.count(key) != 0; }
int PlayerPrefs::GetInt(const std::string& key, int def) { return Get<int>(key, def); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return Get<float>(key, def); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  return Get<std::string>(key, def);
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  // NaN never equals itself, so compare bits to keep "unchanged" meaning unchanged.
  auto it = S().values.find(key);
  if (it != S().values.end()) {
    if (const float* old = std::get_if<float>(&it->second)) {
      if (std::memcmp(old, &value, sizeof value) == 0) return;
    }
  }
  S().values[key] = value;
  S().dirty = true;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  if (S().values.erase(key)) S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
  if (S().values.empty()) return;
  S().values.clear();
  S().dirty = true;
}

void PlayerPrefs::Save() {
  auto& s = S();
  W().Drain();
  CollectWrites();
  if (s.dir.empty()) {
    s.dirty = false;  // in memory only: nothing to write
    return;
  }
  std::string error;
  if (WriteFile(s.dir, FileText(), error)) {
    s.dirty = false;
    s.lastWriteFailed = false;
    ++s.writes;
    return;
  }
  // Stay dirty so the next frame retries; say so once.
  if (!s.lastWriteFailed) Debug::LogError("Preferences not saved: " + error);
  s.lastWriteFailed = true;
  s.dirty = true;
}

void PlayerPrefs::FlushIfDirty() {
  auto& s = S();
  if (!gWriteBehind) {
    if (s.dirty) Save();
    return;
  }
  CollectWrites();
  if (!s.dirty) return;
  s.dirty = false;
  if (!s.dir.empty()) W().Hand(s.dir, FileText());
}

void PlayerPrefs::SetWriteBehind(bool behind) {
  if (!behind) {
    W().Drain();
    CollectWrites();
  }
  gWriteBehind = behind;
}

int PlayerPrefs::WriteCount() { return S().writes; }

namespace {
void ResetPrefs() {
  PlayerPrefs::Close();
  S() = PrefsState{};
  gWriteBehind = false;
}
}  // namespace

}  // namespace eng
