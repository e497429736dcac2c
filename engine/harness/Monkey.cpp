#include "engine/harness/Monkey.h"

#include "engine/audio/Synth.h"
#include "engine/core/Controls.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/harness/Runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Exit codes of a child that ran one start of the game.
constexpr int kChildQuit = 0;      // the start ended (a quit, or its replayed events ran out)
constexpr int kChildDone = 10;     // the monkey's events ran out and the way home was found
constexpr int kChildFinding = 20;  // a finding, written to the events file
constexpr int kChildHang = 21;     // a frame went over one of the limits below

// A slow frame: the game worked on it for more than 2 s of CPU time (a loop that does not end),
// or it stood still for more than 60 s of its own time (a read that blocks, a lock never
// freed). Wall clock alone says nothing on a machine loaded by other work: there a frame may
// wait seconds for a CPU, or for its code to be paged back in, without the game being at fault.
constexpr int kFrameCpuSeconds = 2;
constexpr int kFrameBlockedSeconds = 60;
constexpr double kQuietLimit = 120.0;     // game seconds without a trace line while inputs come
constexpr double kWayHomeSeconds = 30.0;  // game seconds the way home may take
constexpr double kWayHomeStep = 0.5;      // game seconds between two steps of the way home
constexpr double kSettleSeconds = 1.0;    // after the last event, before the way home
constexpr double kTimeQuantum = 1e-6;     // event times are written with six decimals

// The two kinds of hang; the shrink keeps to the one it started with.
const char* const kSlowFrame = "a frame took more than 2 s of CPU time";
const char* const kBlockedFrame = "a frame stood still for more than 60 s of its own time";
const char* const kQuietSpell = "no scene change and no trace line for 120 s of game time";

uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::string TimeText(double t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", t);
  return buf;
}

// The time as the replay will read it back, so the run and its replay agree to the bit.
double Written(double t) {
  std::string s = TimeText(t);
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// What one child should do.
struct StartPlan {
  uint64_t seed = 0;  // the game's random seed
  std::string scene;
  int fps = 30;
  std::string dataDir, trace, eventsPath, errPath;
  bool live = false;
  long budget = 0;                    // live: events left in the whole run
  std::vector<ScriptCommand> replay;  // replay: the events of this start
  bool wayHome = false;               // replay: the way-home check follows the events
  std::string homeScene;
  std::vector<std::string> expectedErrors;
  bool checkWayHome = true;
};

int gEventsFd = -1;

void WriteFd(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

constexpr long long kNs = 1000000000LL;
constexpr long long kFrameBlockedNs = kFrameBlockedSeconds * kNs;
OwnClock gFrameClock;

long long MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * kNs + ts.tv_nsec;
}

// Nanoseconds this process's main thread has spent runnable but waiting for a CPU (the second
// field of /proc/self/schedstat); -1 when unknown. Only async-signal-safe calls.
long long CpuWaitNs() {
  int fd = ::open("/proc/self/schedstat", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[128];
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return -1;
  buf[n] = '\0';
  const char* p = buf;
  while (*p >= '0' && *p <= '9') ++p;  // the time on a CPU
  if (*p != ' ') return -1;
  ++p;
  if (*p < '0' || *p > '9') return -1;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) v = v * 10 + (*p - '0');
  return v;
}

void SetAlarmNs(long long ns) {
  itimerval t{};
  t.it_value.tv_sec = static_cast<time_t>(ns / kNs);
  t.it_value.tv_usec = static_cast<suseconds_t>((ns % kNs) / 1000);
  setitimer(ITIMER_REAL, &t, nullptr);
}

void ReportHang(const char* detail) {
  if (gEventsFd >= 0) {
    // Async-signal-safe: write, no allocation.
    static const char head[] = "# finding hang: ";
    ssize_t ignored = ::write(gEventsFd, head, sizeof head - 1);
    ignored = ::write(gEventsFd, detail, std::strlen(detail));
    ignored = ::write(gEventsFd, "\n", 1);
    (void)ignored;
  }
  _exit(kChildHang);
}

void OnCpuLimit(int) { ReportHang(kSlowFrame); }

void OnAlarm(int) {
  long long own = gFrameClock.ElapsedNs();
  if (own < kFrameBlockedNs) {
    // The wall clock ran out while the game waited for a CPU: look again when its own time
    // could reach the limit.
    SetAlarmNs(std::max(kFrameBlockedNs - own, 10000000LL));
    return;
  }
  ReportHang(kBlockedFrame);
}

void ArmFrameLimit(bool on) {
  if (on) gFrameClock = OwnClock::Start();
  SetAlarmNs(on ? kFrameBlockedNs : 0);
  itimerval cpu{};
  cpu.it_value.tv_sec = on ? kFrameCpuSeconds : 0;
  setitimer(ITIMER_PROF, &cpu, nullptr);
}

// The live controls of the screen: active, interactable, visible.
struct LiveControl {
  Vector2 at;
  const Control* control;
};

std::vector<LiveControl> LiveControls() {
  std::vector<LiveControl> out;
  for (Control* c : World::Get().FindObjectsOfType<Control>()) {
    if (!c->interactable()) continue;
    if (auto p = c->ScreenCenter()) {
      if (p->x < 0 || p->y < 0 || p->x > kScriptScreenWidth || p->y > kScriptScreenHeight) continue;
      out.push_back({*p, c});
    }
  }
  return out;
}

// A control whose object's name or bound operation starts with one of `prefixes`.
bool Named(const Control* c, std::initializer_list<std::string_view> prefixes) {
  auto starts = [&](std::string_view s) {
    for (auto p : prefixes)
      if (s.rfind(p, 0) == 0) return true;
    return false;
  };
  if (auto* comp = dynamic_cast<const Component*>(c))
    if (comp->gameObject() && starts(comp->gameObject()->name)) return true;
  for (auto& b : c->bindings())
    if (starts(b.op)) return true;
  return false;
}

class Child {
 public:
  explicit Child(const StartPlan& plan)
      : plan_(plan), rng_(SplitMix(plan.seed ^ 0x6D6F6E6B6579ull)) {}

  int Run() {
    Options o;
    o.headless = true;
    o.fps = plan_.fps;
    o.seed = plan_.seed;
    o.dataDir = plan_.dataDir;
    o.scene = plan_.scene;
    o.trace = plan_.trace;
    o.seconds = 1e12;  // the monkey decides when a start ends
    Debug::SetQuiet(true);
    if (runner_.Start(o, plan_.replay) != 0) return Finding("error", "the game did not start");
    Trace::StartCapture();
    step_ = runner_.frameStep();
    lastActivity_ = Time::realtimeExact();
    if (plan_.live) return RunLive();
    return RunReplay();
  }

 private:
  int RunLive() {
    double nextAt = Time::realtimeExact() + Gap();
    while (true) {
      if (int rc = Frame(); rc >= 0) return rc;
      if (runner_.finished()) return End(kChildQuit);
      double now = Time::realtimeExact();
      if (played_ >= plan_.budget) {
        if (now >= lastEventAt_ + kSettleSeconds) break;
        continue;
      }
      if (now + step_ < nextAt) continue;
      // The event runs at the start of the next frame, as a script line of that time would.
      double t = Written(now + step_);
      if (t <= now + 1e-9) t = Written(now + step_ + kTimeQuantum);
      ScriptCommand c = Generate();
      c.time = t;
      WriteFd(gEventsFd, TimeText(t) + " " + DescribeCommand(c) + "\n");
      runner_.Append(c);
      ++played_;
      lastEventAt_ = t;
      lastInputAt_ = t;
      double busy = (c.kind == ScriptCommand::Kind::Hold || c.kind == ScriptCommand::Kind::Drag)
                        ? c.seconds
                        : 0.0;
      nextAt = t + busy + Gap();
    }
    if (!plan_.checkWayHome) return End(kChildDone);
    WriteFd(gEventsFd, "# way home\n");
    return WayHome(kChildDone);
  }

  int RunReplay() {
    double last = plan_.replay.empty() ? 0.0 : plan_.replay.back().time;
    size_t seen = 0;
    while (true) {
      if (int rc = Frame(); rc >= 0) return rc;
      if (runner_.finished()) return End(kChildQuit);
      double now = Time::realtimeExact();
      while (seen < plan_.replay.size() && plan_.replay[seen].time <= now + 1e-9)
        lastInputAt_ = plan_.replay[seen++].time;
      if (now >= last + kSettleSeconds) break;
    }
    if (plan_.wayHome) return WayHome(kChildDone);
    return End(kChildQuit);
  }

  // The fixed way home: the back key, a home button, a close button, in turn, every half
  // second, until the home scene is on or 30 s of game time have gone.
  int WayHome(int okCode) {
    double start = Time::realtimeExact();
    double nextStep = start;
    int stepIndex = 0;
    while (true) {
      double now = Time::realtimeExact();
      if (SceneManager::activeSceneName() == plan_.homeScene && !SceneManager::loadPending()) {
        WriteFd(gEventsFd, "# home after " + TimeText(now - start) + "\n");
        return End(okCode);
      }
      if (now - start > kWayHomeSeconds)
        return Finding("dead end", "no way home from scene " + SceneManager::activeSceneName() +
                                       " within 30 s (back key, home and close buttons)");
      if (now + step_ >= nextStep) {
        // Each step: a close button while one shows (popups first), else a home button (or the
        // hand games' way back to their menu), else
        // the back key; every fourth step is the back key anyway. Several candidates are
        // taken in turn, as one may lie under another's popup.
        ScriptCommand c;
        c.time = now + step_;
        int turn = stepIndex / 4;
        bool backTurn = stepIndex % 4 == 3;
        ++stepIndex;
        nextStep = now + kWayHomeStep;
        std::vector<Vector2> closes, homes;
        for (auto& lc : LiveControls()) {
          if (Named(lc.control, {"Close", "Back"}))
            closes.push_back(lc.at);
          else if (Named(lc.control, {"Home", "Selection", "Menu"}))
            homes.push_back(lc.at);
        }
        const std::vector<Vector2>* pick = backTurn          ? nullptr
                                           : !closes.empty() ? &closes
                                           : !homes.empty()  ? &homes
                                                             : nullptr;
        if (pick) {
          Vector2 at = (*pick)[static_cast<size_t>(turn) % pick->size()];
          c.kind = ScriptCommand::Kind::TapPoint;
          c.x = at.x;
          c.y = at.y;
        } else {
          c.kind = ScriptCommand::Kind::Key;
          c.text = "escape";
        }
        runner_.Append(c);
        lastInputAt_ = c.time;
      }
      if (int rc = Frame(); rc >= 0) return rc;
      if (runner_.finished())
        return Finding("dead end", "the game quit on the way home from scene " +
                                       SceneManager::activeSceneName());
    }
  }

  // One frame with the checks; returns an exit code when the start must end, else -1.
  int Frame() {
    ArmFrameLimit(true);
    runner_.Step();
    ArmFrameLimit(false);
    ++frames_;
    double now = Time::realtimeExact();
    for (auto& r : Trace::Captured()) {
      lastActivity_ = now;
      if (r.value("kind", "") != "log" || r.value("level", "") != "error") continue;
      std::string text = r.value("text", "");
      bool expected = false;
      for (auto& e : plan_.expectedErrors)
        if (text.find(e) != std::string::npos) expected = true;
      if (!expected) {
        Trace::ClearCaptured();
        return Finding("error", text);
      }
    }
    Trace::ClearCaptured();
    if (now - lastActivity_ > kQuietLimit && lastInputAt_ > lastActivity_)
      return Finding("hang", kQuietSpell);
    return -1;
  }

  int Finding(const std::string& kind, const std::string& detail) {
    std::string clean;
    for (char ch : detail) clean += (ch == '\n' || ch == '\r') ? ' ' : ch;
    WriteFd(gEventsFd, "# finding " + kind + ": " + clean + "\n");
    runner_.Stop();
    return kChildFinding;
  }

  int End(int code) {
    WriteFd(gEventsFd, "# frames " + std::to_string(frames_) + " seconds " +
                           TimeText(Time::realtimeExact()) + "\n");
    runner_.Stop();
    return code;
  }

  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

  // A child's pace: mostly quick taps, now and then a pause.
  double Gap() {
    double g = 0.03 + std::exponential_distribution<double>(1.0 / 0.15)(rng_);
    return std::min(g, 1.5);
  }

  Vector2 Anywhere() {
    return {static_cast<float>(std::round(Uniform(0, kScriptScreenWidth))),
            static_cast<float>(std::round(Uniform(0, kScriptScreenHeight)))};
  }

  Vector2 Near(Vector2 p) {
    float x = std::clamp(std::round(p.x + static_cast<float>(Uniform(-12, 12))), 0.0f,
                         kScriptScreenWidth);
    float y = std::clamp(std::round(p.y + static_cast<float>(Uniform(-12, 12))), 0.0f,
                         kScriptScreenHeight);
    return {x, y};
  }

  Vector2 Target() {
    auto live = LiveControls();
    if (!live.empty() && Chance(0.7))
      return Near(live[static_cast<size_t>(Pick(static_cast<int>(live.size())))].at);
    return Anywhere();
  }

  static double Tenths(double s) { return std::round(s * 10.0) / 10.0; }

  ScriptCommand Generate() {
    using K = ScriptCommand::Kind;
    ScriptCommand c;
    double r = Uniform(0, 100);
    if (r < 66) {
      c.kind = K::TapPoint;
      Vector2 p = Target();
      c.x = p.x;
      c.y = p.y;
    } else if (r < 71) {
      c.kind = K::Hold;
      Vector2 p = Target();
      c.x = p.x;
      c.y = p.y;
      c.seconds = Tenths(Uniform(0.5, 2.5));
    } else if (r < 81) {
      c.kind = K::Drag;
      Vector2 a = Target(), b = Chance(0.5) ? Target() : Anywhere();
      c.x = a.x;
      c.y = a.y;
      c.x2 = b.x;
      c.y2 = b.y;
      c.seconds = Tenths(Uniform(0.1, 1.2));
    } else if (r < 87) {
      c.kind = K::Key;
      c.text = "escape";
    } else if (r < 90) {
      static const char* const kKeys[] = {"space", "return", "s",  "a",    "r", "1", "2",
                                          "left",  "right",  "up", "down", "p", "m", "tab"};
      c.kind = K::Key;
      c.text = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
    } else if (r < 92) {
      c.kind = K::Background;
      c.seconds = std::round(Uniform(1, 60));
    } else if (r < 95) {
      c.kind = K::Network;
      c.on = !networkOff_ ? false : true;
      networkOff_ = !c.on;
    } else if (r < 99.6) {
      static const char* const kKeys[] = {"ads.fill", "ads.failShow"};
      c.kind = K::Set;
      c.text = kKeys[Pick(2)];
      c.value = Chance(0.5) ? "true" : "false";
    } else {
      c.kind = K::Quit;  // and a fresh start on the same data dir
    }
    return c;
  }

  StartPlan plan_;
  std::mt19937_64 rng_;
  Runner runner_;
  double step_ = 1.0 / 30;
  double lastActivity_ = 0, lastInputAt_ = -1, lastEventAt_ = 0;
  long played_ = 0;
  long frames_ = 0;
  bool networkOff_ = false;
};

// What a child left behind.
struct StartResult {
  std::string finding;  // kind, empty when none: "crash", "sanitizer report", "error", "hang",
                        // "dead end"
  std::string detail;
  bool done = false;  // the run's events ran out and the way home was found
  std::vector<ScriptCommand> events;
  long frames = 0;
  double seconds = 0, homeAfter = -1;
};

bool HasSanitizerReport(const std::string& err) {
  return err.find("Sanitizer") != std::string::npos ||
         err.find("runtime error:") != std::string::npos;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string FirstReportLine(const std::string& err) {
  std::istringstream in(err);
  std::string line;
  while (std::getline(in, line))
    if (line.find("Sanitizer") != std::string::npos ||
        line.find("runtime error:") != std::string::npos)
      return line;
  return "";
}

StartResult RunChild(const StartPlan& plan) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    StartResult r;
    r.finding = "crash";
    r.detail = std::string("cannot start a child: ") + std::strerror(errno);
    return r;
  }
  if (pid == 0) {
    int err = ::open(plan.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) {
      dup2(err, 2);
      close(err);
    }
    gEventsFd = ::open(plan.eventsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    WriteFd(gEventsFd, "# start " + std::to_string(plan.seed) + "\n");
    signal(SIGALRM, OnAlarm);
    signal(SIGPROF, OnCpuLimit);
    int code = Child(plan).Run();
    std::fflush(nullptr);
    std::exit(code);  // exit, not _exit: the leak check runs at exit in sanitizer builds
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  StartResult r;
  std::string text = ReadFile(plan.eventsPath);
  std::string err = ReadFile(plan.errPath);
  MonkeyScript parsed;
  std::string perr;
  if (ParseMonkeyScript(text, &parsed, &perr) && !parsed.starts.empty())
    r.events = parsed.starts.front().events;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# finding ", 0) == 0) {
      auto colon = line.find(": ");
      r.finding = line.substr(10, colon - 10);
      r.detail = colon == std::string::npos ? "" : line.substr(colon + 2);
    } else if (line.rfind("# frames ", 0) == 0) {
      std::istringstream f(line.substr(9));
      std::string word;
      f >> r.frames >> word >> r.seconds;
    } else if (line.rfind("# home after ", 0) == 0) {
      r.homeAfter = std::atof(line.c_str() + 13);
    }
  }
  bool exited = WIFEXITED(status);
  int code = exited ? WEXITSTATUS(status) : -1;
  if (HasSanitizerReport(err)) {
    r.finding = "sanitizer report";
    r.detail = FirstReportLine(err);
  } else if (WIFSIGNALED(status)) {
    r.finding = "crash";
    r.detail = std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
  } else if (code == kChildHang) {
    r.finding = "hang";
    if (r.detail.empty()) r.detail = kSlowFrame;
  } else if (code == kChildFinding) {
    if (r.finding.empty()) r.finding = "crash";
  } else if (code == kChildDone) {
    r.done = true;
  } else if (code != kChildQuit) {
    r.finding = "crash";
    r.detail = "exit code " + std::to_string(code);
  }
  return r;
}

std::string MakeWorkDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base =
      (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/duoplay-monkey-XXXXXX";
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

struct Totals {
  long events = 0, frames = 0, starts = 0;
  double seconds = 0, homeAfter = -1;
};

// Plays a replay script start after start on `dataDir`; stops at the first finding.
StartResult Replay(const MonkeyScript& script, const std::string& dataDir, const std::string& work,
                   const MonkeyOptions& o, Totals* totals) {
  StartResult last;
  for (size_t i = 0; i < script.starts.size(); ++i) {
    StartPlan p;
    p.seed = script.starts[i].seed;
    p.scene = script.scene;
    p.fps = script.fps;
    p.dataDir = dataDir;
    p.trace = o.trace.empty() ? "" : (i == 0 ? o.trace : o.trace + "." + std::to_string(i + 1));
    p.eventsPath = work + "/replay.events";
    p.errPath = work + "/replay.err";
    p.replay = script.starts[i].events;
    p.wayHome = script.wayHome && i + 1 == script.starts.size();
    p.homeScene = o.homeScene;
    p.expectedErrors = o.expectedErrors;
    last = RunChild(p);
    if (totals) {
      totals->starts++;
      totals->frames += last.frames;
      totals->seconds += last.seconds;
      totals->events += static_cast<long>(script.starts[i].events.size());
      totals->homeAfter = last.homeAfter;
    }
    if (!last.finding.empty()) return last;
  }
  return last;
}

void CopyDir(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::remove_all(to, ec);
  fs::create_directories(to, ec);
  if (!from.empty() && fs::exists(from, ec))
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

std::string SceneNameOf(const std::string& scene) {
  if (!scene.empty() &&
      std::all_of(scene.begin(), scene.end(), [](unsigned char c) { return std::isdigit(c); }))
    return fs::path(SceneManager::GetScenePathByBuildIndex(std::atoi(scene.c_str())))
        .stem()
        .string();
  return scene;
}

bool ParseNumber(const std::string& s, long long* v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

long MonkeyScript::eventCount() const {
  long n = 0;
  for (auto& s : starts) n += static_cast<long>(s.events.size());
  return n;
}

std::string FormatMonkeyScript(const MonkeyScript& script) {
  std::string out = "# monkey fps " + std::to_string(script.fps) + " scene " + script.scene + "\n";
  for (auto& s : script.starts) {
    out += "# start " + std::to_string(s.seed) + "\n";
    for (auto& c : s.events) out += TimeText(c.time) + " " + DescribeCommand(c) + "\n";
  }
  if (script.wayHome) out += "# way home\n";
  return out;
}

bool ParseMonkeyScript(const std::string& text, MonkeyScript* out, std::string* error) {
  *out = MonkeyScript{};
  std::istringstream in(text);
  std::string line, body;
  int lineNo = 0;
  auto flush = [&]() -> bool {
    if (out->starts.empty()) return true;
    auto parsed = ParseScript(body);
    if (!parsed.ok()) {
      *error = parsed.errors.front();
      return false;
    }
    out->starts.back().events = std::move(parsed.commands);
    body.clear();
    return true;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.rfind("# monkey ", 0) == 0) {
      std::istringstream f(line.substr(9));
      std::string word, value;
      while (f >> word >> value) {
        if (word == "fps") out->fps = std::atoi(value.c_str());
        if (word == "scene") out->scene = value;
      }
    } else if (line.rfind("# start ", 0) == 0) {
      if (!flush()) return false;
      long long seed = 0;
      if (!ParseNumber(line.substr(8), &seed)) {
        // Seeds are unsigned 64-bit; from_chars into long long fails above 2^63.
        uint64_t u = 0;
        std::string s = line.substr(8);
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), u);
        if (ec != std::errc() || end != s.data() + s.size()) {
          *error = "line " + std::to_string(lineNo) + ": bad start seed";
          return false;
        }
        seed = static_cast<long long>(u);
      }
      out->starts.push_back({static_cast<uint64_t>(seed), {}});
    } else if (line == "# way home") {
      out->wayHome = true;
    } else if (!out->starts.empty()) {
      body += line + "\n";
    } else if (!line.empty() && line[0] != '#') {
      *error = "line " + std::to_string(lineNo) + ": an event before the first \"# start\"";
      return false;
    }
  }
  if (!flush()) return false;
  if (out->fps < 1 || out->fps > 240) {
    *error = "fps must lie within 1..240";
    return false;
  }
  return true;
}

std::vector<int> ShrinkList(std::vector<int> events,
                            const std::function<bool(const std::vector<int>&)>& fails, int budget) {
  // Delta debugging: try removing chunks, halving the chunk size when nothing goes.
  size_t chunks = 2;
  while (events.size() >= 1 && budget > 0) {
    size_t size = events.size();
    size_t chunk = std::max<size_t>(1, (size + chunks - 1) / chunks);
    bool removed = false;
    for (size_t start = 0; start < events.size() && budget > 0;) {
      std::vector<int> without;
      without.reserve(events.size());
      for (size_t i = 0; i < events.size(); ++i)
        if (i < start || i >= start + chunk) without.push_back(events[i]);
      --budget;
      if (fails(without)) {
        events = std::move(without);
        removed = true;
      } else {
        start += chunk;
      }
    }
    if (chunk == 1 && !removed) break;
    if (!removed) chunks = std::min(events.size(), chunks * 2);
    if (events.empty()) break;
  }
  return events;
}

OwnClock OwnClock::Start() { return {MonotonicNs(), CpuWaitNs()}; }

long long OwnClock::ElapsedNs() const {
  long long wall = MonotonicNs() - wall0;
  long long wait = wait0 >= 0 ? CpuWaitNs() : -1;
  return wait >= wait0 ? wall - (wait - wait0) : wall;
}

std::string FindingKey(const std::string& kind, const std::string& detail) {
  if (kind != "error" && kind != "sanitizer report") return kind + ": " + detail;
  std::string key = kind + ": ";
  for (size_t i = 0; i < detail.size();) {
    size_t j = i;
    if (detail.compare(i, 2, "0x") == 0) {
      j += 2;
      while (j < detail.size() && std::isxdigit(static_cast<unsigned char>(detail[j]))) ++j;
    } else {
      while (j < detail.size() && std::isdigit(static_cast<unsigned char>(detail[j]))) ++j;
    }
    if (j > i) {
      key += '#';
      i = j;
    } else {
      key += detail[i++];
    }
  }
  return key;
}

std::string MonkeyUsage() {
  return "usage: duoplay monkey [--seed N] [--events M] [--scene INDEX|NAME] [--data-dir DIR]\n"
         "                      [--trace FILE] [--fps N] [--repro FILE] [--no-shrink]\n"
         "       duoplay monkey --replay FILE [--data-dir DIR] [--trace FILE]\n";
}

int RunMonkey(MonkeyOptions o);

int MonkeyMain(int argc, const char* const* argv, const MonkeyOptions& defaults) {
  MonkeyOptions o = defaults;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    std::string value;
    auto eq = a.find('=');
    bool hasInline = a.rfind("--", 0) == 0 && eq != std::string::npos;
    if (hasInline) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    auto take = [&]() -> bool {
      if (hasInline) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    auto bad = [&](const std::string& why) {
      std::cerr << "duoplay monkey: " << a << ": " << why << "\n" << MonkeyUsage();
      return 2;
    };
    long long n = 0;
    if (a == "--help") {
      std::cout << MonkeyUsage();
      return 0;
    } else if (a == "--no-shrink") {
      o.shrink = false;
    } else if (a == "--seed" || a == "--events" || a == "--fps") {
      if (!take() || !ParseNumber(value, &n) || n < 0) return bad("needs a whole number >= 0");
      if (a == "--seed") o.seed = static_cast<uint64_t>(n);
      if (a == "--events") o.events = static_cast<long>(n);
      if (a == "--fps") {
        if (n < 1 || n > 240) return bad("must lie within 1..240");
        o.fps = static_cast<int>(n);
      }
    } else if (a == "--scene" || a == "--data-dir" || a == "--trace" || a == "--replay" ||
               a == "--repro") {
      if (!take() || value.empty()) return bad("needs a value");
      if (a == "--scene") o.scene = value;
      if (a == "--data-dir") o.dataDir = value;
      if (a == "--trace") o.trace = value;
      if (a == "--replay") o.replay = value;
      if (a == "--repro") o.repro = value;
    } else {
      std::cerr << "duoplay monkey: unknown argument \"" << a << "\"\n" << MonkeyUsage();
      return 2;
    }
  }
  if (o.scene != "all" || !o.replay.empty()) return RunMonkey(o);
  // Every scene of the build list in turn, the events shared out evenly; the first scenes take
  // one more each for the remainder, so the scenes together play exactly the events asked for.
  int count = SceneManager::sceneCountInBuildSettings();
  for (int i = 0; i < count; ++i) {
    MonkeyOptions q = o;
    q.scene = std::to_string(i);
    q.events = std::max(1L, o.events / count + (i < o.events % count ? 1 : 0));
    if (int rc = RunMonkey(q); rc != 0) return rc;
  }
  return 0;
}

int RunMonkey(MonkeyOptions o) {
  if (o.repro.empty()) o.repro = "monkey-seed-" + std::to_string(o.seed) + ".txt";

  std::string work = MakeWorkDir();
  if (work.empty()) {
    std::cerr << "duoplay monkey: cannot make a work directory\n";
    return 2;
  }
  std::error_code ec;
  bool ownData = o.dataDir.empty();
  std::string dataDir = ownData ? work + "/data" : o.dataDir;
  if (!ownData && fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec)) {
    std::cerr << "duoplay monkey: --data-dir " << dataDir << ": not a directory\n";
    fs::remove_all(work, ec);
    return 2;
  }
  fs::create_directories(dataDir, ec);
  // Replays while shrinking start from the data dir as it was before the run.
  std::string initial = work + "/initial";
  CopyDir(dataDir, initial);

  // The synthesised sounds are made once here and shared by every child, instead of once per
  // start (making the music is most of a start's cost).
  for (const auto& name : Synth::Names()) Synth::Get(name);

  auto wall0 = std::chrono::steady_clock::now();
  MonkeyScript played;
  played.fps = o.fps;
  played.scene = o.scene;
  StartResult result;
  Totals totals;

  if (!o.replay.empty()) {
    std::string err;
    std::ifstream probe(o.replay);
    if (!probe || !ParseMonkeyScript(ReadFile(o.replay), &played, &err)) {
      std::cerr << "duoplay monkey: --replay " << o.replay << ": "
                << (probe ? err : "cannot read the file") << "\n";
      fs::remove_all(work, ec);
      return 2;
    }
    o.fps = played.fps;
    o.scene = played.scene;
    result = Replay(played, dataDir, work, o, &totals);
    o.shrink = false;
  } else {
    for (int k = 0; totals.events < o.events || k == 0; ++k) {
      StartPlan p;
      p.seed = SplitMix(o.seed * 1000003ull + static_cast<uint64_t>(k));
      p.scene = o.scene;
      p.fps = o.fps;
      p.dataDir = dataDir;
      p.trace = o.trace.empty() ? "" : (k == 0 ? o.trace : o.trace + "." + std::to_string(k + 1));
      p.eventsPath = work + "/start.events";
      p.errPath = work + "/start.err";
      p.live = true;
      p.budget = o.events - totals.events;
      p.homeScene = o.homeScene;
      p.expectedErrors = o.expectedErrors;
      p.checkWayHome = std::find(o.noWayHome.begin(), o.noWayHome.end(), SceneNameOf(o.scene)) ==
                       o.noWayHome.end();
      result = RunChild(p);
      played.starts.push_back({p.seed, result.events});
      totals.starts++;
      totals.events += static_cast<long>(result.events.size());
      totals.frames += result.frames;
      totals.seconds += result.seconds;
      totals.homeAfter = result.homeAfter;
      if (!result.finding.empty() || result.done) break;
      if (result.events.empty() && k > 0 && totals.events < o.events) {
        // A start that quit before its first event would repeat for ever.
        result.finding = "dead end";
        result.detail = "the game quit on its own before any input";
        break;
      }
    }
    played.wayHome = result.done || result.finding == "dead end";
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

  std::printf(
      "duoplay monkey: seed %llu, scene %s: %ld events over %ld starts, %ld frames, %.0f s of "
      "game time, %.1f s of wall clock\n",
      static_cast<unsigned long long>(o.seed), o.scene.c_str(), totals.events, totals.starts,
      totals.frames, totals.seconds, wall);
  if (result.finding.empty()) {
    std::printf(
        "duoplay monkey: 0 crashes, 0 sanitizer reports, 0 errors, 0 hangs, 0 dead ends; %s\n",
        totals.homeAfter < 0
            ? "way home not checked"
            : ("home after " + TimeText(totals.homeAfter).substr(0, 5) + " s").c_str());
    fs::remove_all(work, ec);
    if (ownData) fs::remove_all(dataDir, ec);
    return 0;
  }
  std::printf("duoplay monkey: FOUND %s: %s\n", result.finding.c_str(), result.detail.c_str());
  std::fflush(stdout);

  if (o.shrink) {
    // Each event gets a number; a candidate keeps some of them.
    std::vector<std::pair<size_t, size_t>> where;
    for (size_t s = 0; s < played.starts.size(); ++s)
      for (size_t e = 0; e < played.starts[s].events.size(); ++e) where.push_back({s, e});
    auto build = [&](const std::vector<int>& keep) {
      MonkeyScript m = played;
      for (auto& s : m.starts) s.events.clear();
      for (int i : keep) {
        auto [s, e] = where[static_cast<size_t>(i)];
        m.starts[s].events.push_back(played.starts[s].events[e]);
      }
      return m;
    };
    std::string key = FindingKey(result.finding, result.detail);
    int trials = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    auto fails = [&](const std::vector<int>& keep) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ++trials;
      CopyDir(initial, work + "/trial");
      MonkeyOptions q = o;
      q.trace.clear();
      StartResult r = Replay(build(keep), work + "/trial", work, q, nullptr);
      return !r.finding.empty() && FindingKey(r.finding, r.detail) == key;
    };
    std::vector<int> all(where.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    std::vector<int> keep = all;
    if (fails(all)) {
      keep = ShrinkList(all, fails, 400);
      played = build(keep);
      std::printf("duoplay monkey: shrunk to %ld events in %d replays\n", played.eventCount(),
                  trials);
    } else {
      std::printf(
          "duoplay monkey: the replay did not repeat the finding; the script is unshrunk\n");
    }
  }
  std::ofstream out(o.repro);
  out << FormatMonkeyScript(played);
  out.close();
  std::printf("duoplay monkey: the shortest script (%s):\n%s", o.repro.c_str(),
              FormatMonkeyScript(played).c_str());
  std::printf("replay: duoplay monkey --replay %s\n", o.repro.c_str());
  fs::remove_all(work, ec);
  if (ownData) fs::remove_all(dataDir, ec);
  return 1;
}

}  // namespace eng
