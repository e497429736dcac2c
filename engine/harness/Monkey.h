// The monkey: seeded pseudo-random play against the real game, headless, the way a small child
// plays: taps anywhere (mostly on live controls), long holds, drags, the back key and other
// keys, the app going to the background, the network and the ads settings flipping, and now
// and then a quit followed by a fresh start on the same data dir.
//
// Every start of the game runs in its own child process, so a crash or a sanitizer report ends
// that child and not the monkey. The monkey stops at the first finding: a crash, a sanitizer
// report, an error-level log line it does not expect, or a hang (a frame over 2 s of wall
// clock, or 120 s of game time without a scene change or a trace line while inputs arrive).
// It then shrinks the events it played to the shortest list that still gives the same kind of
// finding and prints it, with the seed, as a replay script. When the events run out without a
// finding it checks that the final state has a way home: a fixed sequence of the back key, the
// home buttons and the close buttons reaches the home scene within 30 s of game time.
//
// The replay script is the input-script language with comment lines that mark each start:
//   # monkey fps 30 scene 6
//   # start 1234567        (the game's random seed for this start)
//   0.133 tap 640 360
//   ...
//   2.5 quit
//   # start 7654321
//   ...
//   # way home            (the run ends with the way-home check)
#pragma once

#include "engine/harness/Script.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct MonkeyOptions {
  uint64_t seed = 1;
  long events = 1000;
  std::string scene = "0";  // the scene each start begins on: a build index or a name
  std::string dataDir;      // empty: a fresh temporary dir, removed afterwards
  std::string trace;        // trace of each start: FILE, FILE.2, FILE.3 ...
  std::string replay;       // play this replay script instead of generating events
  std::string repro;        // where the shortest script goes (default monkey-seed-N.txt)
  int fps = 30;             // frames per second of the fixed step
  std::string homeScene;    // the scene the way home must reach
  bool shrink = true;
  // Error-level log lines (substrings) the monkey provokes on purpose and expects.
  std::vector<std::string> expectedErrors;
  // Scenes (names) whose final state is not checked for a way home.
  std::vector<std::string> noWayHome;
};

// One start of the game in a replay: its random seed and its events.
struct MonkeyStart {
  uint64_t seed = 0;
  std::vector<ScriptCommand> events;
};

struct MonkeyScript {
  int fps = 30;
  std::string scene = "0";
  std::vector<MonkeyStart> starts;
  bool wayHome = false;  // the way-home check follows the last start's events
  long eventCount() const;
};

// Writes and reads the replay script (see the top of this file).
std::string FormatMonkeyScript(const MonkeyScript& script);
bool ParseMonkeyScript(const std::string& text, MonkeyScript* out, std::string* error);

// Shrinks `events` (delta debugging): returns a shorter list for which `fails` still holds,
// such that removing any one event more makes it pass (when `budget` trials allow). `fails`
// must hold for the list given.
std::vector<int> ShrinkList(std::vector<int> events,
                            const std::function<bool(const std::vector<int>&)>& fails, int budget);

// `duoplay monkey ...`: parses the arguments after the word "monkey", runs, prints the
// figures or the finding. Exit code 0: nothing found; 1: a finding; 2: bad arguments.
// `defaults` carries what the game tells the monkey: the home scene and the expected errors.
int MonkeyMain(int argc, const char* const* argv, const MonkeyOptions& defaults);

// The usage text of the monkey sub-command.
std::string MonkeyUsage();

}  // namespace eng
