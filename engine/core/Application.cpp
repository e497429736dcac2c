#include "engine/core/Application.h"

#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace eng {
namespace {

constexpr const char* kDefaultIdentifier = "com.duoplay.playground";

struct AppState {
  bool quitRequested = false;
  bool headless = true;  // the window run turns this off
  std::string opener = "xdg-open";
  std::string dataPath;  // empty: derived from the environment and the identifier
  std::string identifier = kDefaultIdentifier;
  NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
  std::vector<pid_t> launched;  // opener children not yet reaped
};

AppState& S() {
  static AppState s;
  return s;
}

[[maybe_unused]] const bool kApplicationReset = RunState::Register(
    "Application", [] { Application::Reset(); }, RunState::Phase::Engine);

const char* ReachabilityName(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable:
      return "none";
    case NetworkReachability::ViaCarrierDataNetwork:
      return "mobile";
    case NetworkReachability::ViaLocalAreaNetwork:
      return "local";
  }
  return "none";
}

// The opener exits once it has handed the link over; collect finished ones so no zombies
// pile up, and report the ones that could not open anything.
void ReapLaunched() {
  auto& pids = S().launched;
  for (size_t i = 0; i < pids.size();) {
    int status = 0;
    pid_t r = ::waitpid(pids[i], &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    if (r == pids[i] && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Debug::LogWarning(S().opener + " exited with status " + std::to_string(WEXITSTATUS(status)) +
                        "; a link may not have opened");
    pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The opener must not inherit the game's open files (the trace being written, fonts, the
// data directory's files): every descriptor above stderr is marked close-on-exec first, as
// libraries open some without it.
void CloseOnExecAll() {
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return;
  int self = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0' || fd <= 2 || fd == self) continue;
    int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0 && !(flags & FD_CLOEXEC))
      ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
  }
  ::closedir(d);
}

// Finished openers are collected at the end of every frame, not only at the next link.
void ReapEveryFrame() {
  static bool added = false;
  if (added) return;
  added = true;
  World::Get().AddSystem(World::Phase::EndOfFrame, [] {
    if (!S().launched.empty()) ReapLaunched();
  });
}

}  // namespace

void Application::Quit() {
  S().quitRequested = true;
  Trace::Emit("quit");
}

bool Application::QuitRequested() { return S().quitRequested; }

void Application::OpenURL(const std::string& url) {
  Trace::Emit("url", {{"url", url}});
  if (S().headless) return;
  ReapLaunched();
  // The opener would read a leading '-' as one of its own options.
  if (url.empty() || url[0] == '-') {
    Debug::LogWarning("Not opening \"" + url + "\": not a link");
    return;
  }
  // The URL is one argv entry and no shell sees it, so nothing in it is interpreted.
  std::string program = S().opener;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  CloseOnExecAll();
  ReapEveryFrame();
  int err = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
  if (err != 0) {
    Debug::LogWarning("Cannot open " + url + ": " + program + " failed to start (" +
                      std::strerror(err) + ")");
    return;
  }
  S().launched.push_back(pid);
}

void Application::SetUrlOpener(const std::string& program) { S().opener = program; }

const std::string& Application::assetsPath() {
  static const std::string path = [] {
    std::string base;
    if (char* b = SDL_GetBasePath()) {  // the executable's folder, with a trailing slash
      base = b;
      SDL_free(b);
    }
    return base + DUOPLAY_ASSETS_FROM_EXE;
  }();
  return path;
}

std::string Application::picturesPath() { return dataPath() + "/pictures"; }

std::string Application::dataPath() {
  if (!S().dataPath.empty()) return S().dataPath;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/" + S().identifier;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/" + S().identifier;
  return "./" + S().identifier;
}

void Application::SetDataPath(const std::string& path) { S().dataPath = path; }
std::string Application::NetworkSettingsURL() {
#if defined(_WIN32)
  return "ms-settings:network-wifi";
#elif defined(__APPLE__)
  return "x-apple.systempreferences:com.apple.preference.network";
#else
  return "";
#endif
}

std::string Application::identifier() { return S().identifier; }
void Application::SetIdentifier(const std::string& id) { S().identifier = id; }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }

NetworkReachability Application::internetReachability() { return S().reachability; }

void Application::SetReachability(NetworkReachability state) {
  if (state == S().reachability) return;
  S().reachability = state;
  Trace::Emit("network", {{"state", ReachabilityName(state)}});
}

void Application::Reset() {
  ReapLaunched();
  auto launched = std::move(S().launched);
  S() = AppState{};
  S().launched = std::move(launched);  // still running; reaped later
}

}  // namespace eng
