#include "engine/harness/Runner.h"

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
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
#include "engine/render/ScenePictures.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace eng {
namespace {

constexpr double kRunnerEps = 1e-9;
// Headless runs start their UTC clock here, so that runs repeat exactly.
constexpr double kHeadlessUtcStart = 1767225600.0;  // 2026-01-01T00:00:00Z
// A window traces each frame whose work (the engine frame and presenting it, not the wait for
// the next one) took longer than this: the frames a player may feel, scene entries above all.
constexpr double kSlowFrameMs = 16.0;

std::vector<std::function<void()>>& Installers() {
  static std::vector<std::function<void()>> v;
  return v;
}

// The window shows the frame drawn on the CPU through its own surface: no renderer and no GL
// context (which would load a whole GL stack for one copy a frame).
struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Rect view{0, 0, 0, 0};  // where the frame lands in the window, letterboxed
};

SdlWindow& RunnerWindow() {
  static SdlWindow w;
  return w;
}

// Seconds since the process started (the kernel's start time of this process).
double ProcessSeconds() {
  static const auto first = std::chrono::steady_clock::now();
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos)
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) startTicks = std::stoull(field);
  std::ifstream up("/proc/uptime");
  double uptime = 0;
  up >> uptime;
  return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The largest 16:9 rectangle centred in a window of w × h pixels.
SDL_Rect Letterbox(int w, int h) {
  const int kw = Graphics::kWidth, kh = Graphics::kHeight;
  SDL_Rect r{0, 0, w, h};
  if (static_cast<int64_t>(w) * kh > static_cast<int64_t>(h) * kw)
    r.w = static_cast<int>(static_cast<int64_t>(h) * kw / kh);
  else
    r.h = static_cast<int>(static_cast<int64_t>(w) * kh / kw);
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// A window point in the logical 1280×720 screen.
Vector2 ToLogical(int x, int y) {
  const SDL_Rect& v = RunnerWindow().view;
  if (v.w <= 0 || v.h <= 0) return {static_cast<float>(x), static_cast<float>(y)};
  return {static_cast<float>(x - v.x) * Graphics::kWidth / static_cast<float>(v.w),
          static_cast<float>(y - v.y) * Graphics::kHeight / static_cast<float>(v.h)};
}

// Seconds of the wall clock, for what the window does outside the game's clock.
double WallSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool gDrawSystemAdded = false;
Runner* gActive = nullptr;
bool gDrawThisFrame = true;

// The build index the --scene option names (a number or a scene's name), or -1 when no scene
// of the build list has it.
int StartSceneIndex(const std::string& s) {
  int index = -1;
  if (!s.empty() &&
      std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
    index = std::atoi(s.c_str());
  else
    index = SceneManager::BuildIndexOf(s);
  return SceneManager::GetScenePathByBuildIndex(index).empty() ? -1 : index;
}

// Why the data directory cannot hold the game's files, or empty when it can: created when
// missing, and written to once so that a read-only place is found now, not at the first save.
std::string UnusableDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec))
    return ec ? "cannot create it (" + ec.message() + ")" : "it is not a directory";
  std::string probe = (std::filesystem::path(dir) / ".duoplay-write-test").string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot write there (") + std::strerror(errno) + ")";
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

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
  if (!Trace::Open(options.trace)) {
    std::cerr << "duoplay: --trace " << options.trace << ": cannot write there ("
              << Trace::WriteError() << ")\n";
    return 2;
  }
  if (std::string why = UnusableDataDir(options.dataDir); !why.empty()) {
    std::cerr << "duoplay: --data-dir " << options.dataDir << ": " << why << "\n";
    Trace::Close();
    return 2;
  }
  Application::SetHeadless(options.headless);
  Application::SetDataPath(options.dataDir);
  PlayerPrefs::Open(options.dataDir);
  PlayerPrefs::SetWriteBehind(!options.headless);  // a window's frames do not wait for the disk
  window_ = WindowState{};
  window_.Load();
  cursorShown_ = true;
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
  gameFullScreen_ = Screen::fullScreen();

  if (!Graphics::Init()) {
    std::cerr << "duoplay: cannot create the frame picture\n";
    return 1;
  }
  Graphics::SetDecodeAhead(!options.headless);  // a window draws every picture it shows
  if (!options.headless) {
    // The start scene's pictures begin decoding on the workers while the window opens (the
    // display connection and the window take 30-60 ms), so the first frame waits less for them.
    if (int start = StartSceneIndex(options.scene); start >= 0) ScenePictures::PrepareNow(start);
    if (!InitWindow()) return 1;
  }
  if (!gDrawSystemAdded) {
    gDrawSystemAdded = true;
    World::Get().AddSystem(World::Phase::Draw, [] {
      if (gDrawThisFrame) Graphics::RenderFrame();
    });
    World::Get().AddSystem(World::Phase::EndOfFrame, [] { PlayerPrefs::FlushIfDirty(); });
    World::Get().AddSystem(World::Phase::FrameStart, [] {
      if (gActive) gActive->RunDue(Time::realtimeExact());
    });
    World::Get().AddSystem(World::Phase::Input, [] {
      if (gActive) gActive->WindowKeys();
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

  const int index = StartSceneIndex(options.scene);
  if (index < 0) {
    std::cerr << "duoplay: --scene " << options.scene << ": no such scene in the build list\n";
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
  auto& w = RunnerWindow();
  // The size and full-screen state of the last run; a stored size larger than the display's
  // usable area shrinks to fit it.
  int width = window_.width(), height = window_.height();
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= WindowState::kMinWidth &&
      usable.h >= WindowState::kMinHeight) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (window_.fullScreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (window_.maximised()) flags |= SDL_WINDOW_MAXIMIZED;
  w.window = SDL_CreateWindow("Duo Playground", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width, height, flags);
  if (!w.window) {
    std::cerr << "duoplay: cannot open a window: " << SDL_GetError() << "\n";
    return false;
  }
  SDL_SetWindowMinimumSize(w.window, WindowState::kMinWidth, WindowState::kMinHeight);
  window_.PointerMoved(WallSeconds());
  // The window as SDL made it: the size it has out of full screen, and full screen or not.
  const Uint32 made = SDL_GetWindowFlags(w.window);
  const bool full = (made & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  Trace::Emit("window", {{"event", "open"},
                         {"width", width},
                         {"height", height},
                         {"fullScreen", full},
                         {"maximised", (made & SDL_WINDOW_MAXIMIZED) != 0}});
  // No vsync and no renderer: the loop paces itself to the target frame rate, and each frame
  // is copied into the window's own surface. Without the hint SDL would open a GL context to
  // decide whether to back the surface with a texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(w.window)) {
    std::cerr << "duoplay: cannot draw in the window: " << SDL_GetError() << "\n";
    return false;
  }
  return true;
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
                        Printable(c.text) + "\" to tap");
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
    case K::Pad:
      if (auto b = Input::PadButtonFromName(c.text)) {
        Input::QueuePadDown(c.arg.value_or(1), *b);
        Input::QueuePadUp(c.arg.value_or(1), *b);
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
  while (next_ < script_.size() && script_[next_].time <= now + kRunnerEps)
    Execute(script_[next_++]);
  for (auto& g : gestures_) {
    double span = std::max(1e-9, g.end - g.start);
    float f = static_cast<float>(std::clamp((now - g.start) / span, 0.0, 1.0));
    if (g.drag) Input::QueuePointerMove({Lerp(g.x1, g.x2, f), Lerp(g.y1, g.y2, f)});
    if (now + kRunnerEps >= g.end) Input::QueuePointerUp();
  }
  std::erase_if(gestures_, [now](const Gesture& g) { return now + kRunnerEps >= g.end; });
}

// A real game controller as the game's pads: the first free pad number on connection, the
// database's button mapping, and a trigger past half its travel counted as a press.
void Runner::OnPadEvent(const SDL_Event& e) {
  auto padOf = [&](SDL_JoystickID id) {
    for (int i = 0; i < Input::kMaxPads; ++i)
      if (pads_[i] == id) return i + 1;
    return 0;
  };
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
      if (!gc) break;
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      if (padOf(id)) break;
      for (int i = 0; i < Input::kMaxPads; ++i) {
        if (pads_[i] != -1) continue;
        pads_[i] = id;
        Trace::Emit("pad", {{"pad", i + 1}, {"state", "connected"}});
        break;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (int pad = padOf(e.cdevice.which)) {
        pads_[pad - 1] = -1;
        Trace::Emit("pad", {{"pad", pad}, {"state", "disconnected"}});
        if (SDL_GameController* gc = SDL_GameControllerFromInstanceID(e.cdevice.which))
          SDL_GameControllerClose(gc);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int pad = padOf(e.cbutton.which);
      std::optional<PadButton> b;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          b = PadButton::A;
          break;
        case SDL_CONTROLLER_BUTTON_B:
          b = PadButton::B;
          break;
        case SDL_CONTROLLER_BUTTON_X:
          b = PadButton::X;
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          b = PadButton::Y;
          break;
        case SDL_CONTROLLER_BUTTON_BACK:
          b = PadButton::Back;
          break;
        case SDL_CONTROLLER_BUTTON_START:
          b = PadButton::Start;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          b = PadButton::Up;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          b = PadButton::Down;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          b = PadButton::Left;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          b = PadButton::Right;
          break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          b = PadButton::LeftShoulder;
          break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          b = PadButton::RightShoulder;
          break;
        default:
          break;
      }
      if (!pad || !b) break;
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        Input::QueuePadDown(pad, *b);
      else
        Input::QueuePadUp(pad, *b);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int pad = padOf(e.caxis.which);
      int side = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT    ? 0
                 : e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 1
                                                                    : -1;
      if (!pad || side < 0) break;
      bool held = e.caxis.value > 16384;
      bool& was = triggerHeld_[pad - 1][side];
      if (held == was) break;
      was = held;
      PadButton b = side == 0 ? PadButton::LeftTrigger : PadButton::RightTrigger;
      if (held)
        Input::QueuePadDown(pad, b);
      else
        Input::QueuePadUp(pad, b);
      break;
    }
    default:
      break;
  }
}

void Runner::PumpWindowEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A click that brings the window back does not tap the game.
        if (e.button.button == SDL_BUTTON_LEFT && !window_.background()) {
          Input::QueuePointerMove(ToLogical(e.button.x, e.button.y));
          Input::QueuePointerDown(ToLogical(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) Input::QueuePointerUp();
        break;
      case SDL_MOUSEMOTION:
        window_.PointerMoved(WallSeconds());
        Input::QueuePointerMove(ToLogical(e.motion.x, e.motion.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat || window_.background()) break;
        if (e.key.keysym.sym == SDLK_F12) {
          // The player keeps a picture of the screen in the pictures folder (the gallery).
          if (e.type == SDL_KEYDOWN)
            screenshots_.push_back(Application::picturesPath() + "/picture-" +
                                   std::to_string(Time::frameCount()) + ".png");
          break;
        }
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
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        OnPadEvent(e);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            OnBackgroundChange(window_.SetMinimised(true));
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            window_.SetMaximised(e.window.event == SDL_WINDOWEVENT_MAXIMIZED);
            OnBackgroundChange(window_.SetMinimised(false));
            break;
          case SDL_WINDOWEVENT_SHOWN:
            OnBackgroundChange(window_.SetMinimised(false));
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            OnBackgroundChange(window_.SetFocusLost(true));
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            OnBackgroundChange(window_.SetFocusLost(false));
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Only the size the player gave the window is kept, not a full-screen or
            // maximised one.
            if ((SDL_GetWindowFlags(RunnerWindow().window) &
                 (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0 &&
                !window_.fullScreen())
              window_.SetWindowedSize(e.window.data1, e.window.data2);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

void Runner::Present() {
  auto& w = RunnerWindow();
  if (!w.window) return;
  // Full screen as F11 or the game asked; the cursor as the game and the idle time say.
  bool full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full != window_.fullScreen())
    SDL_SetWindowFullscreen(w.window, window_.fullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  bool cursor = Input::cursorVisible() && window_.CursorShown(WallSeconds());
  if (cursor != cursorShown_) {
    cursorShown_ = cursor;
    SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    Trace::Emit("window", {{"event", "cursor"}, {"visible", cursor}});
  }
  if (Screen::neverSleep() == SDL_IsScreenSaverEnabled()) {
    if (Screen::neverSleep())
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  // The surface is asked for every frame: a resize or a full-screen switch replaces it.
  SDL_Surface* out = SDL_GetWindowSurface(w.window);
  SDL_Surface* f = Graphics::frame();
  if (!out || !f) return;
  SDL_Rect view = Letterbox(out->w, out->h);
  if (view.w != w.view.w || view.h != w.view.h || view.x != w.view.x || view.y != w.view.y) {
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0x2D, 0x2A, 0x32));  // the bars
    w.view = view;
  }
  SDL_SetSurfaceBlendMode(f, SDL_BLENDMODE_NONE);
  if (view.w == f->w && view.h == f->h)
    SDL_BlitSurface(f, nullptr, out, &view);
  else if (out->format->format == f->format->format)
    SDL_SoftStretchLinear(f, nullptr, out, &view);
  else
    SDL_BlitScaled(f, nullptr, out, &view);
  SDL_UpdateWindowSurface(w.window);
  if (!presented_) {
    presented_ = true;
    // How long the player waited for a picture: from the process start to the first frame.
    Trace::Emit("window", {{"event", "first-frame"}, {"seconds", ProcessSeconds()}});
    // Only now the made sounds render, on a worker: before, it would take its share of a
    // busy machine from the first frame.
    if (Audio::hasDevice()) Synth::Prepare();
  }
}

void Runner::Step() {
  if (finished_) return;
  double dt = step_;
  const uint64_t began = SDL_GetPerformanceCounter();
  if (!options_.headless) {
    PumpWindowEvents();
    if (window_.background()) {
      // No frames in the background, as on a phone: wait for the window's events.
      SDL_WaitEventTimeout(nullptr, 100);
      if (Application::QuitRequested()) finished_ = true;
      return;
    }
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
  for (size_t i = next_; i < script_.size() && script_[i].time <= next + kRunnerEps; ++i)
    if (script_[i].kind == ScriptCommand::Kind::Screenshot) gDrawThisFrame = true;
  World::Get().Frame(dt);
  for (auto& path : screenshots_) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (Graphics::SavePNG(path))
      Trace::Emit("screenshot", {{"path", path}});
    else
      Debug::LogError("cannot write the screenshot " + Printable(path));
  }
  screenshots_.clear();
  if (!options_.headless) Present();
  auto msSince = [](uint64_t from) {
    return 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - from) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  };
  // Once the frame is shown, a scene prepared ahead of its load is built or its texts made
  // (headless runs prepare nothing, unless a test decodes ahead).
  ScenePictures::Step(options_.headless ? 0 : msSince(began));
  if (!options_.headless) {
    // Headless runs never trace this: their traces must not depend on the machine.
    const double ms = msSince(began);
    if (ms > kSlowFrameMs)
      Trace::Emit("window", {{"event", "slow-frame"}, {"ms", std::round(ms * 10) / 10}});
    int fps = std::max(1, Screen::targetFrameRate());
    uint64_t spent = SDL_GetPerformanceCounter() - lastCounter_;
    double left =
        1.0 / fps - static_cast<double>(spent) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
  if (Application::QuitRequested() ||
      (stopAt_ > 0 && Time::realtimeExact() + kRunnerEps >= stopAt_))
    finished_ = true;
}

void Runner::WindowKeys() {
  if (Input::GetKeyDown(KeyCode::F11)) window_.ToggleFullScreen();
  // The game's own request counts when it changes (a screen asking for full screen).
  if (Screen::fullScreen() != gameFullScreen_) {
    gameFullScreen_ = Screen::fullScreen();
    window_.SetFullScreen(gameFullScreen_);
  }
}

// The same steps as a script's background command: the pause notification, and on the way
// back the real clock moved on by the time away.
void Runner::OnBackgroundChange(WindowState::Change change) {
  if (change == WindowState::Change::ToBackground) {
    backgroundSince_ = WallSeconds();
    Trace::Emit("app", {{"state", "background"}, {"reason", window_.reason()}});
    World::Get().SendApplicationPause(true);
  } else if (change == WindowState::Change::ToForeground) {
    const double away = std::max(0.0, WallSeconds() - backgroundSince_);
    Time::Jump(away);
    lastCounter_ = SDL_GetPerformanceCounter();
    Trace::Emit("app", {{"state", "foreground"}, {"seconds", away}});
    World::Get().SendApplicationPause(false);
  }
}

void Runner::Stop() {
  if (stopped_) return;
  stopped_ = true;
  World::Get().SendApplicationQuit();
  // Every object and every waiting routine ends here, while the trace is still open: nothing
  // is left for the process exit (a leak checker would report each waiting routine).
  World::Get().Clear();
  PlayerPrefs::Close();
  Audio::Shutdown();
  Haptics::Shutdown();
  auto& w = RunnerWindow();
  if (w.window) SDL_DestroyWindow(w.window);
  w = SdlWindow{};
  Trace::Close();
  if (gActive == this) gActive = nullptr;
}

int Runner::Run(const Options& options, const std::vector<ScriptCommand>& script) {
  int rc = Start(options, script);
  if (rc != 0) return rc;
  while (!finished_) Step();
  Stop();
  if (Trace::WriteFailed()) {
    std::cerr << "duoplay: --trace " << options.trace << ": the trace is incomplete ("
              << Trace::WriteError() << ")\n";
    return 2;
  }
  return 0;
}

}  // namespace eng
