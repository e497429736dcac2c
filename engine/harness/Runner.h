// Runs the game: in a window with real time, or headless at a fixed step as fast as it can,
// optionally driven by an input script. Tests use it in-process with a script text.
#pragma once

#include "engine/harness/Options.h"
#include "engine/harness/Script.h"
#include "engine/harness/WindowState.h"

#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace eng {

class Runner {
 public:
  // Engine modules and the game hook in here: `install` runs once after the engine's services
  // are up and before the start scene loads (register scenes, install UI and physics, ...).
  static void AddInstaller(std::function<void()> install);

  // Sets up every service from the options (data dir, trace, settings, seed, network) and
  // loads the start scene. Returns an exit code other than 0 on failure, with the message
  // printed to stderr.
  int Start(const Options& options, const std::vector<ScriptCommand>& script);
  // One frame: script commands due, the engine frame, screenshots, presenting.
  void Step();
  bool finished() const { return finished_; }
  // Start, then Step until finished; then Stop.
  int Run(const Options& options, const std::vector<ScriptCommand>& script);
  // Sends the quit notification and closes files.
  void Stop();

  double frameStep() const { return step_; }
  // Runs the script commands due at real time `now`; the frame loop calls it right after the
  // clock has advanced.
  void RunDue(double now);
  // Adds a command after the script's last one (its time must not be earlier). The monkey plays
  // its events this way, so that a run and its replay from the written script see the same
  // frames.
  void Append(const ScriptCommand& command) { script_.push_back(command); }

 private:
  struct Gesture {  // a drag or hold in progress
    bool drag = false;
    double start = 0, end = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  void Execute(const ScriptCommand& c);
  void Tap(float x, float y);
  void PumpWindowEvents();
  void Present();
  bool InitWindow();
  // F11 and the game's full-screen requests, once a frame after the input is sampled.
  void WindowKeys();
  // The window went to the background (minimised, focus lost) or came back from it.
  void OnBackgroundChange(WindowState::Change change);

  Options options_;
  std::vector<ScriptCommand> script_;
  size_t next_ = 0;
  std::vector<Gesture> gestures_;
  std::vector<std::string> screenshots_;  // due at the end of this frame
  double step_ = 1.0 / 60;
  double stopAt_ = 0;
  bool finished_ = false;
  bool stopped_ = true;
  WindowState window_;
  bool gameFullScreen_ = false;  // the game's last Screen::fullScreen() request
  double backgroundSince_ = 0;   // wall clock when the window went to the background
  bool cursorShown_ = true;
  bool presented_ = false;  // the first frame has reached the window
  // The connected game controllers by pad number (index 0 is pad 1); -1 where none is.
  int pads_[4] = {-1, -1, -1, -1};
  bool triggerHeld_[4][2] = {};
  void OnPadEvent(const SDL_Event& e);
  uint64_t lastCounter_ = 0;
};

}  // namespace eng
