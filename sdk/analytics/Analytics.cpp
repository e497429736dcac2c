#include "sdk/analytics/Analytics.h"

#include "engine/core/Application.h"
#include "engine/core/JsonFile.h"
#include "engine/core/RunState.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace sdk {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr double kEps = 1e-6;

struct State {
  bool started = false;
  std::string dataDir;
  std::string session;
  bool initialized = false;
  bool initPending = false;
  std::optional<double> initAt;   // real time at which the pending initialisation completes
  std::optional<double> fetchAt;  // real time of the next remote-config fetch
  std::deque<Json> queue;         // events waiting for initialisation, oldest first
  // For each queued event, where its line ends in the pending file (0: not in the file).
  std::deque<uint64_t> queueEnds;
  std::vector<std::function<void()>> listeners;
  std::map<std::string, std::string> remote;
  bool remoteSet = false;
  std::set<std::string> writeWarned;  // files whose write failure has been reported
};

State& S() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kAnalyticsReset =
    eng::RunState::Register("sdk::Analytics", [] { Analytics::Reset(); });

bool g_ticking = false;

void TraceSdk(const std::string& event, Json fields = Json::object()) {
  Json rec;
  rec["event"] = event;
  for (auto& [k, v] : fields.items()) rec[k] = v;
  eng::Trace::Emit("analytics-sdk", std::move(rec));
}

bool Reachable() {
  return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}

double Seconds(const char* path, double def) {
  double v = eng::Settings::GetNumber(path, def);
  return v > 0 ? v : 0;
}
double InitSeconds() { return Seconds("analytics.initSeconds", 0.5); }
double FetchSeconds() { return Seconds("analytics.fetchSeconds", 1.0); }

std::string PathIn(const char* file) { return (fs::path(S().dataDir) / file).string(); }

// The setting's path; else the data directory's file where there is one; else the
// configuration the game ships with (every switch on).
std::string RemoteConfigPath() {
  std::string p = eng::Settings::GetString("analytics.remoteConfigPath");
  if (!p.empty()) return p;
  std::string local = PathIn(Analytics::kRemoteConfigFile);
  std::error_code ec;
  if (fs::exists(local, ec)) return local;
  return eng::Graphics::AssetRoot() + "/" + Analytics::kShippedRemoteConfig;
}

std::string NewSessionId() {
  std::string fixed = eng::Settings::GetString("analytics.sessionId");
  if (!fixed.empty()) return fixed;
  uint64_t bits = 0;
  try {
    std::random_device rd;
    bits = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  } catch (...) {
    bits = static_cast<uint64_t>(eng::Time::utcNow() * 1000.0) ^ reinterpret_cast<uintptr_t>(&S());
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits));
  return buf;
}

std::string Dump(const Json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Appends one whole line with a single write, so a crash can tear at most the last line. A
// write cut short (a full disk) is undone by cutting the file back to its old size, so the
// next line does not start in the middle of a torn one. `end` receives the offset just after
// the line.
bool AppendLine(const std::string& path, const Json& record, uint64_t* end = nullptr) {
  std::string line = Dump(record) + "\n";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  int err = ok ? 0 : errno;
  off_t before = ok ? ::lseek(fd, 0, SEEK_END) : -1;
  size_t done = 0;
  while (ok && done < line.size()) {
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (!ok && done > 0 && before >= 0 && ::ftruncate(fd, before) != 0)
    eng::Debug::LogWarning("Analytics: " + path + " keeps a torn line after a failed write (" +
                           std::strerror(errno) + ")");
  if (ok && end) {
    off_t after = ::lseek(fd, 0, SEEK_CUR);
    *end = after > 0 ? static_cast<uint64_t>(after) : 0;
  }
  if (fd >= 0) ::close(fd);
  if (!ok && S().writeWarned.insert(path).second)
    eng::Debug::LogWarning("Analytics: cannot write " + path + " (" + std::strerror(err) +
                           "); its events are only traced");
  return ok;
}

// A run that ended in the middle of a write leaves a last line without its newline. Drops
// that part (everything after the last newline); the lines before it stay.
void DropTornTail(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  auto size = fs::file_size(path, ec);
  if (ec || size == 0) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  char last = 0;
  in.seekg(static_cast<std::streamoff>(size - 1));
  in.get(last);
  if (last == '\n') return;
  // Scan backwards for the last newline.
  uintmax_t keep = 0;
  constexpr uintmax_t kChunk = 4096;
  uintmax_t end = size;
  std::string buf;
  while (end > 0 && keep == 0) {
    uintmax_t begin = end > kChunk ? end - kChunk : 0;
    buf.resize(static_cast<size_t>(end - begin));
    in.seekg(static_cast<std::streamoff>(begin));
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    auto pos = buf.rfind('\n');
    if (pos != std::string::npos) keep = begin + pos + 1;
    end = begin;
  }
  in.close();
  fs::resize_file(path, keep, ec);
  std::string name = fs::path(path).filename().string();
  if (ec) {
    eng::Debug::LogWarning("Analytics: " + name +
                           " ends in a torn line that could not be removed (" + ec.message() + ")");
    return;
  }
  eng::Debug::LogWarning("Analytics: dropped a torn last line (" + std::to_string(size - keep) +
                         " bytes) from " + name + " left by an interrupted run; " +
                         std::to_string(keep) + " bytes before it are kept");
  TraceSdk("torn-line-dropped", {{"file", name}, {"bytes", size - keep}});
}

// Keeps a file nobody can use out of the way under a new name, so nothing is lost.
void MoveAside(const std::string& path, const std::string& reason) {
  std::error_code ec;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec)) break;
  }
  fs::rename(path, aside, ec);
  eng::Debug::LogWarning(
      "Analytics: cannot read " + path + " (" + reason + "); " +
      (ec ? "could not move it aside (" + ec.message() + ")" : "moved it to " + aside));
}

// How far a delivery that was cut off got: the byte offset in the pending file after the last
// delivered line, written in place (a fixed width, one write) after every line.
uint64_t ReadProgress(const std::string& path) {
  eng::jsonfile::FileText read = eng::jsonfile::ReadRegularFile(path, 64);
  uint64_t offset = 0;
  if (!read.ok()) return 0;
  std::string_view text = read.text;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), offset);
  return ec == std::errc() && p == text.data() + text.size() ? offset : 0;
}

// Events a previous run could not deliver. Lines a cut-off delivery already handed over are
// skipped; a line that is too long, too deeply nested or not an object is dropped with a
// warning.
void LoadPending() {
  std::string path = PathIn(Analytics::kPendingFile);
  std::string progressPath = PathIn(Analytics::kPendingProgressFile);
  eng::jsonfile::FileText read = eng::jsonfile::ReadRegularFile(path, Analytics::kMaxPendingBytes);
  std::error_code ec;
  if (read.missing) {
    fs::remove(progressPath, ec);  // a delivery that finished all but this clean-up
    return;
  }
  if (!read.ok()) {
    MoveAside(path, read.error);
    fs::remove(progressPath, ec);
    return;
  }
  uint64_t delivered = ReadProgress(progressPath);
  if (delivered > read.text.size()) delivered = 0;  // belongs to some other file
  int bad = 0;
  size_t start = 0;
  const std::string& text = read.text;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string::npos ? text.size() : nl + 1;
    std::string_view line(text.data() + start,
                          (nl == std::string::npos ? text.size() : nl) - start);
    if (end > delivered && !line.empty()) {
      std::string problem;
      std::optional<Json> j;
      if (line.size() <= Analytics::kMaxEventBytes) j = eng::jsonfile::Parse<Json>(line, problem);
      if (!j || !j->is_object()) {
        ++bad;
      } else {
        S().queue.push_back(std::move(*j));
        S().queueEnds.push_back(end);
      }
    }
    start = end;
  }
  if (bad > 0)
    eng::Debug::LogWarning("Analytics: skipped " + std::to_string(bad) + " unreadable line(s) of " +
                           std::string(Analytics::kPendingFile));
}

void EnsureStarted() {
  auto& s = S();
  if (s.started) return;
  s.started = true;
  if (!g_ticking) {
    g_ticking = true;
    eng::World::Get().AddSystem(eng::World::Phase::Input, [] { Analytics::Tick(); });
  }
  s.dataDir = eng::Application::dataPath();
  std::error_code ec;
  fs::create_directories(s.dataDir, ec);
  if (ec)
    eng::Debug::LogWarning("Analytics: cannot create the data directory " + s.dataDir + " (" +
                           ec.message() + ")");
  s.session = NewSessionId();
  DropTornTail(PathIn(Analytics::kEventsFile));
  DropTornTail(PathIn(Analytics::kPendingFile));
  LoadPending();
  TraceSdk("session", {{"session", s.session}, {"pending", s.queue.size()}});
}

void Deliver(const Json& record) {
  AppendLine(PathIn(Analytics::kEventsFile), record);
  eng::Trace::Emit("analytics", record);
}

void CompleteInitialization() {
  auto& s = S();
  s.initialized = true;
  s.initPending = false;
  s.initAt.reset();
  size_t delivered = s.queue.size();
  // Taken out first: a write failure must not leave the queue half delivered.
  auto queue = std::move(s.queue);
  auto ends = std::move(s.queueEnds);
  s.queue.clear();
  s.queueEnds.clear();
  // Progress is noted after every line, so a run killed here repeats at most the line that
  // was being written when it died.
  std::string progressPath = PathIn(Analytics::kPendingProgressFile);
  int progress = -1;
  if (delivered > 0) progress = ::open(progressPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  for (size_t i = 0; i < queue.size(); ++i) {
    Deliver(queue[i]);
    if (progress >= 0 && i < ends.size() && ends[i] > 0) {
      char buf[24];
      std::snprintf(buf, sizeof buf, "%020llu\n", static_cast<unsigned long long>(ends[i]));
      [[maybe_unused]] ssize_t n = ::pwrite(progress, buf, 21, 0);
    }
  }
  if (progress >= 0) ::close(progress);
  std::error_code ec;
  if (delivered > 0) {
    // The pending file first: progress without its file is cleared at the next start.
    fs::remove(PathIn(Analytics::kPendingFile), ec);
    fs::remove(progressPath, ec);
  }
  s.fetchAt = eng::Time::realtimeExact() + FetchSeconds();
  TraceSdk("initialised", {{"delivered", delivered}});
}

std::string ValueText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return v.dump();
}

void Fetch() {
  auto& s = S();
  s.fetchAt.reset();
  std::string path = RemoteConfigPath();
  if (!Reachable()) {
    // Asked again once the network may be back.
    s.fetchAt = eng::Time::realtimeExact() + FetchSeconds();
    TraceSdk("remote-fetch", {{"result", "offline"}});
    return;
  }
  eng::jsonfile::FileText read = eng::jsonfile::ReadRegularFile(path);
  if (read.missing) {
    eng::Debug::Log("Analytics remote config: no file at " + path + "; no remote values");
    TraceSdk("remote-fetch", {{"result", "missing"}});
    return;
  }
  // The message names the path and a position only: the path may name any file, and its
  // content has no place in the log.
  std::string problem = read.error;
  nlohmann::json j;
  if (problem.empty()) {
    std::string why;
    if (auto parsed = eng::jsonfile::Parse(read.text, why)) {
      j = std::move(*parsed);
      if (!j.is_object()) problem = "it is not a JSON object of keys and values";
    } else {
      problem = "it is " + why;
    }
  }
  if (!problem.empty()) {
    eng::Debug::LogError("Analytics remote config: cannot read " + path + ": " + problem +
                         (s.remoteSet
                              ? "; the earlier remote values stay"
                              : "; remote values stay unset and every switch keeps its default"));
    TraceSdk("remote-fetch", {{"result", "malformed"}});
    return;
  }
  s.remote.clear();
  for (auto& [k, v] : j.items())
    if (!v.is_null()) s.remote[k] = ValueText(v);
  s.remoteSet = true;
  TraceSdk("remote-fetch", {{"result", "ok"}, {"keys", s.remote.size()}});
  auto listeners = s.listeners;  // a callback may register another
  for (auto& fn : listeners)
    if (fn) fn();
}

Json Record(const char* type) {
  Json rec;
  rec["ts"] = eng::Time::utcNowIso8601();
  rec["session"] = S().session;
  rec["type"] = type;
  return rec;
}

void Send(Json record) {
  EnsureStarted();
  auto& s = S();
  if (s.initialized) {
    Deliver(record);
    return;
  }
  uint64_t end = 0;
  AppendLine(PathIn(Analytics::kPendingFile), record, &end);
  std::string type = record["type"].get<std::string>();
  s.queue.push_back(std::move(record));
  s.queueEnds.push_back(end);
  TraceSdk("queued", {{"type", type}, {"pending", s.queue.size()}});
}

// The amount as the shortest decimal that reads back as the same float (5.99, not 5.9899997).
double FloatAsDecimal(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

}  // namespace

void Analytics::Initialize() {
  EnsureStarted();
  auto& s = S();
  const char* result = "started";
  if (s.initialized) {
    result = "already";
  } else if (s.initPending) {
    result = "pending";
  } else {
    s.initPending = true;
    if (Reachable())
      s.initAt = eng::Time::realtimeExact() + InitSeconds();
    else
      result = "waiting-for-network";
  }
  TraceSdk("init-requested", {{"result", result}});
}

bool Analytics::IsInitialized() { return S().initialized; }
bool Analytics::InitializationPending() { return S().initPending; }

void Analytics::CustomEvent(const std::string& name) { CustomEvent(name, {}); }

void Analytics::CustomEvent(const std::string& name, const EventParams& params) {
  EnsureStarted();
  Json rec = Record("custom");
  rec["name"] = name;
  if (!params.empty()) {
    Json p = Json::object();
    for (auto& [k, v] : params) p[k] = v;
    rec["params"] = std::move(p);
  }
  Send(std::move(rec));
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& environment,
                                 const std::string& stage) {
  EnsureStarted();
  Json rec = Record("progression");
  rec["status"] = static_cast<int>(status);
  rec["environment"] = environment;
  rec["stage"] = stage;
  Send(std::move(rec));
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& environment,
                                 const std::string& stage, const std::string& value) {
  EnsureStarted();
  Json rec = Record("progression");
  rec["status"] = static_cast<int>(status);
  rec["environment"] = environment;
  rec["stage"] = stage;
  rec["value"] = value;
  Send(std::move(rec));
}

void Analytics::AdEvent(AdType type, const std::string& location, const std::string& id,
                        const std::string& provider) {
  EnsureStarted();
  Json rec = Record("ad");
  rec["adType"] = static_cast<int>(type);
  rec["location"] = location;
  rec["id"] = id;
  rec["provider"] = provider;
  Send(std::move(rec));
}

void Analytics::PurchaseEvent(const std::string& store, const std::string& currency, float amount,
                              const std::string& item, const std::string& category) {
  EnsureStarted();
  Json rec = Record("purchase");
  rec["store"] = store;
  rec["currency"] = currency;
  rec["amount"] = FloatAsDecimal(amount);
  rec["item"] = item;
  rec["category"] = category;
  Send(std::move(rec));
}

void Analytics::RequestRemoteConfig(std::function<void()> onUpdated) {
  EnsureStarted();
  auto& s = S();
  if (onUpdated) s.listeners.push_back(std::move(onUpdated));
  if (s.initialized && !s.fetchAt) s.fetchAt = eng::Time::realtimeExact() + FetchSeconds();
  TraceSdk("remote-requested", {{"initialised", s.initialized}});
}

bool Analytics::RemoteValuesSet() { return S().remoteSet; }

std::string Analytics::RemoteValue(const std::string& key, const std::string& def) {
  auto& r = S().remote;
  auto it = r.find(key);
  return it == r.end() ? def : it->second;
}

std::string Analytics::SessionId() {
  EnsureStarted();
  return S().session;
}

size_t Analytics::QueuedCount() { return S().queue.size(); }

void Analytics::Tick() {
  auto& s = S();
  if (!s.started) return;
  double now = eng::Time::realtimeExact();
  if (s.initPending) {
    if (!Reachable()) {
      if (s.initAt) TraceSdk("init-waiting-for-network");
      s.initAt.reset();
    } else if (!s.initAt) {
      s.initAt = now + InitSeconds();
      TraceSdk("init-resumed");
    }
    if (s.initAt && now + kEps >= *s.initAt) CompleteInitialization();
  }
  if (s.initialized && s.fetchAt && now + kEps >= *s.fetchAt) Fetch();
}

void Analytics::LoseInitialization() {
  auto& s = S();
  if (!s.started) return;
  s.initialized = false;
  s.initPending = false;
  s.initAt.reset();
  s.fetchAt.reset();
  s.listeners.clear();
  TraceSdk("lost");
}

void Analytics::Reset() { S() = State{}; }

}  // namespace sdk
