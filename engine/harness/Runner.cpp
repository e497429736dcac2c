#include "engine/harness/Runner.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Controls.h"
#include "engine/core/Input.h"
#include "engine/core/Permissions.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace eng {
namespace {

constexpr double kEps = 1e-9;
// Headless runs start their UTC clock here, so that runs repeat exactly.
constexpr double kHeadlessUtcStart = 1767225600.0;  // 2026-01-01T00:00:00Z

std::vector<std::function<void()>>& Installers() {
  static std::vector<std::function<void()>> v;
  return v;
}

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};

WindowState& W() {
  static WindowState w;
  return w;
}

bool gDrawSystemAdded = false;
Runner* gActive = nullptr;
bool gDrawThisFrame = true;

}  // namespace

void Runner::AddInstaller(std::function<void()> install) {
  Installers().push_back(std::move(install));
}

int Runner::Start(const Options& options, const std::vector<ScriptCommand>& script) {
  options_ = options;
  script_ = script;
  next_ = 0;
  finished_ = false;
  stopped_ = false;
  gestures_.clear();
  step_ = 1.0 / std::max(1, options.fps);

  if (!options.config.empty()) {
    std::string err;
    if (!Settings::Load(options.config, &err)) {
      std::cerr << "duoplay: " << err << "\n";
      return 2;
    }
  }
  Trace::Open(options.trace);
  Application::SetHeadless(options.headless);
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  Application::SetDataPath(options.dataDir);
  PlayerPrefs::Open(options.dataDir);
  Random::Seed(options.seed.value_or(
      options.headless
          ? 1
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
  Application::SetReachability(options.offline ? NetworkReachability::NotReachable
                                               : NetworkReachability::ViaLocalAreaNetwork);
  Permissions::Configure(Settings::At("permissions"));
  Time::Reset(options.headless ? kHeadlessUtcStart
                               : std::chrono::duration<double>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
  Time::setTimeScale(1);

  if (!Graphics::Init()) {
    std::cerr << "duoplay: cannot create the frame picture\n";
    return 1;
  }
  if (!options.headless && !InitWindow()) return 1;
  if (!gDrawSystemAdded) {
    gDrawSystemAdded = true;
    World::Get().AddSystem(World::Phase::Draw, [] {
      if (gDrawThisFrame) Graphics::RenderFrame();
    });
    World::Get().AddSystem(World::Phase::EndOfFrame, [] { PlayerPrefs::FlushIfDirty(); });
    World::Get().AddSystem(World::Phase::FrameStart, [] {
      if (gActive) gActive->RunDue(Time::realtimeExact());
    });
  }
  gActive = this;
  for (auto& install : Installers()) install();

  // Without --seconds a headless run ends a second after the script's last command.
  if (options.seconds) {
    stopAt_ = *options.seconds;
  } else if (options.headless) {
    stopAt_ = (script_.empty() ? 0.0 : script_.back().time) + 1.0;
  } else {
    stopAt_ = 0;  // the window runs until closed
  }

  int index = -1;
  const std::string& s = options.scene;
  if (!s.empty() &&
      std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
    index = std::atoi(s.c_str());
  else
    index = SceneManager::BuildIndexOf(s);
  if (index < 0 || SceneManager::GetScenePathByBuildIndex(index).empty()) {
    std::cerr << "duoplay: --scene " << s << ": no such scene in the build list\n";
    return 2;
  }
  SceneManager::LoadImmediately(index);
  lastCounter_ = SDL_GetPerformanceCounter();
  return 0;
}

bool Runner::InitWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    std::cerr << "duoplay: cannot open a window: " << SDL_GetError()
              << " (use --headless to run without a display)\n";
    return false;
  }
  auto& w = W();
  w.window = SDL_CreateWindow("Duo Playground", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              Graphics::kWidth, Graphics::kHeight,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) {
    std::cerr << "duoplay: cannot open a window: " << SDL_GetError() << "\n";
    return false;
  }
  // No vsync: the loop paces itself to the target frame rate (vsync on some drivers holds it
  // far below).
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) {
    std::cerr << "duoplay: cannot draw in the window: " << SDL_GetError() << "\n";
    return false;
  }
  SDL_RenderSetLogicalSize(w.renderer, Graphics::kWidth, Graphics::kHeight);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                Graphics::kWidth, Graphics::kHeight);
  return w.texture != nullptr;
}

void Runner::Tap(float x, float y) {
  Input::QueuePointerMove({x, y});
  Input::QueuePointerDown({x, y});
  Input::QueuePointerUp();
}

void Runner::Execute(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    case K::TapPoint:
      Tap(c.x, c.y);
      break;
    case K::TapName: {
      GameObject* o = GameObject::Find(c.text);
      auto p = ScreenLocator::Locate(o);
      if (!o || !p) {
        Debug::LogError("script line " + std::to_string(c.line) + ": no active object named \"" +
                        c.text + "\" to tap");
        break;
      }
      Tap(p->x, p->y);
      break;
    }
    case K::TapOperation: {
      std::optional<Vector2> where;
      for (Control* ctl : World::Get().FindObjectsOfType<Control>()) {
        if (!ctl->interactable() || !ctl->BoundTo(c.text, c.arg)) continue;
        if ((where = ctl->ScreenCenter())) break;
      }
      if (!where) {
        std::string target = "@" + c.text + (c.arg ? "(" + std::to_string(*c.arg) + ")" : "");
        Debug::LogError("script line " + std::to_string(c.line) +
                        ": no active, interactable control bound to " + target + " to tap");
        break;
      }
      Tap(where->x, where->y);
      break;
    }
    case K::Press:
      Input::QueuePointerMove({c.x, c.y});
      Input::QueuePointerDown({c.x, c.y});
      break;
    case K::Move:
      Input::QueuePointerMove({c.x, c.y});
      break;
    case K::Release:
      Input::QueuePointerUp();
      break;
    case K::Hold:
      Input::QueuePointerMove({c.x, c.y});
      Input::QueuePointerDown({c.x, c.y});
      gestures_.push_back({false, c.time, c.time + c.seconds, c.x, c.y, c.x, c.y});
      break;
    case K::Drag:
      Input::QueuePointerMove({c.x, c.y});
      Input::QueuePointerDown({c.x, c.y});
      gestures_.push_back({true, c.time, c.time + c.seconds, c.x, c.y, c.x2, c.y2});
      break;
    case K::Key:
      if (auto k = Input::KeyFromName(c.text)) {
        Input::QueueKeyDown(*k);
        Input::QueueKeyUp(*k);
      } else {
        Debug::LogError("script line " + std::to_string(c.line) + ": the game has no key " +
                        c.text);
      }
      break;
    case K::Background:
      Trace::Emit("app", {{"state", "background"}, {"seconds", c.seconds}});
      World::Get().SendApplicationPause(true);
      Time::Jump(c.seconds);
      Trace::Emit("app", {{"state", "foreground"}});
      World::Get().SendApplicationPause(false);
      break;
    case K::Network:
      Application::SetReachability(c.on ? NetworkReachability::ViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable);
      break;
    case K::Screenshot:
      screenshots_.push_back(c.text);
      break;
    case K::Set: {
      // Bare true, false and numbers are values of their kind; anything else is text.
      nlohmann::json value = c.value;
      if (!c.valueQuoted) {
        if (c.value == "true" || c.value == "false") {
          value = c.value == "true";
        } else {
          auto n = nlohmann::json::parse(c.value, nullptr, false);
          if (!n.is_discarded() && n.is_number()) value = n;
        }
      }
      Settings::SetAt(c.text, value);
      Trace::Emit("set", {{"key", c.text}, {"value", value}});
      break;
    }
    case K::Quit:
      Application::Quit();
      break;
  }
}

void Runner::RunDue(double now) {
  while (next_ < script_.size() && script_[next_].time <= now + kEps) Execute(script_[next_++]);
  for (auto& g : gestures_) {
    double span = std::max(1e-9, g.end - g.start);
    float f = static_cast<float>(std::clamp((now - g.start) / span, 0.0, 1.0));
    if (g.drag) Input::QueuePointerMove({Lerp(g.x1, g.x2, f), Lerp(g.y1, g.y2, f)});
    if (now + kEps >= g.end) Input::QueuePointerUp();
  }
  std::erase_if(gestures_, [now](const Gesture& g) { return now + kEps >= g.end; });
}

void Runner::PumpWindowEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Input::QueuePointerMove({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
          Input::QueuePointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) Input::QueuePointerUp();
        break;
      case SDL_MOUSEMOTION:
        Input::QueuePointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        std::string name = SDL_GetKeyName(e.key.keysym.sym);
        for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (auto k = Input::KeyFromName(name)) {
          if (e.type == SDL_KEYDOWN)
            Input::QueueKeyDown(*k);
          else
            Input::QueueKeyUp(*k);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !backgrounded_) {
          backgrounded_ = true;
          Trace::Emit("app", {{"state", "background"}});
          World::Get().SendApplicationPause(true);
        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                   backgrounded_) {
          backgrounded_ = false;
          Trace::Emit("app", {{"state", "foreground"}});
          World::Get().SendApplicationPause(false);
        }
        break;
      default:
        break;
    }
  }
}

void Runner::Present() {
  auto& w = W();
  if (!w.renderer) return;
  // The window follows the game's screen settings.
  bool full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full != Screen::fullScreen())
    SDL_SetWindowFullscreen(w.window, Screen::fullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (Screen::neverSleep() == SDL_IsScreenSaverEnabled()) {
    if (Screen::neverSleep())
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  SDL_Surface* f = Graphics::frame();
  SDL_UpdateTexture(w.texture, nullptr, f->pixels, f->pitch);
  SDL_SetRenderDrawColor(w.renderer, 0x2D, 0x2A, 0x32, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
  SDL_RenderPresent(w.renderer);
}

void Runner::Step() {
  if (finished_) return;
  double dt = step_;
  if (!options_.headless) {
    PumpWindowEvents();
    uint64_t now = SDL_GetPerformanceCounter();
    dt = static_cast<double>(now - lastCounter_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    dt = std::clamp(dt, 1e-4, 0.1);  // a stalled window must not make time leap
  }
  // Screenshots are due when their command's time comes; headless frames without one are not
  // drawn (drawing changes nothing, and it is most of a headless frame's cost).
  double next = Time::realtimeExact() + dt;
  gDrawThisFrame = !options_.headless;
  for (size_t i = next_; i < script_.size() && script_[i].time <= next + kEps; ++i)
    if (script_[i].kind == ScriptCommand::Kind::Screenshot) gDrawThisFrame = true;
  World::Get().Frame(dt);
  for (auto& path : screenshots_) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (Graphics::SavePNG(path))
      Trace::Emit("screenshot", {{"path", path}});
    else
      Debug::LogError("cannot write the screenshot " + path);
  }
  screenshots_.clear();
  if (!options_.headless) {
    Present();
    int fps = std::max(1, Screen::targetFrameRate());
    uint64_t spent = SDL_GetPerformanceCounter() - lastCounter_;
    double left =
        1.0 / fps - static_cast<double>(spent) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
  if (Application::QuitRequested() || (stopAt_ > 0 && Time::realtimeExact() + kEps >= stopAt_))
    finished_ = true;
}

void Runner::Stop() {
  if (stopped_) return;
  stopped_ = true;
  World::Get().SendApplicationQuit();
  PlayerPrefs::Close();
  Audio::Shutdown();
  Haptics::Shutdown();
  auto& w = W();
  if (w.texture) SDL_DestroyTexture(w.texture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  w = WindowState{};
  Trace::Close();
  if (gActive == this) gActive = nullptr;
}

int Runner::Run(const Options& options, const std::vector<ScriptCommand>& script) {
  int rc = Start(options, script);
  if (rc != 0) return rc;
  while (!finished_) Step();
  Stop();
  return 0;
}

}  // namespace eng
