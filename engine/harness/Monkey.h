// The monkey: seeded pseudo-random play against the real game, headless, the way a small child
// plays: taps anywhere (mostly on live controls), long holds, drags, the back key and other
// keys, the app going to the background, the network and the ads settings flipping, and now
// and then a quit followed by a fresh start on the same data dir.
//
// Every start of the game runs in its own child process, so a crash or a sanitizer report ends
// that child and not the monkey. The monkey stops at the first finding: a crash, a sanitizer
// report, an error-level log line it does not expect, or a hang: a frame that took more than
// 2 s of CPU time or stood still for more than 60 s of its own time (OwnClock), or 120 s of
// game time without a scene change or a trace line while inputs arrive. Wall clock alone does
// not make a hang: on a machine loaded by other work a frame may wait seconds for a CPU or for
// memory without the game being at fault.
// It then shrinks the events it played to the shortest list that still gives the same finding
// (FindingKey) and prints it, with the seed, as a replay script. When the events run out without a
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

// The own time of a stretch of the game's work, by which a frame that stands still is judged:
// wall clock
// less the time the game waited for a CPU while it could have run, as the kernel reports it
// (/proc/self/schedstat; without it, wall clock). Time on a CPU and time blocked (a read that
// waits, a sleep) count; time another program held the CPU does not. Async-signal-safe.
struct OwnClock {
  long long wall0 = 0;   // monotonic clock, ns
  long long wait0 = -1;  // time spent waiting for a CPU, ns; -1: not reported
  static OwnClock Start();
  long long ElapsedNs() const;
};

// What makes two findings the same one, for the shrink: the kind and its detail (a slow frame
// is not a quiet spell, one error line is not another, a dead end on one scene is not one on
// another), with the numbers and addresses of error lines and sanitizer reports left out.
std::string FindingKey(const std::string& kind, const std::string& detail);

// `duoplay monkey ...`: parses the arguments after the word "monkey", runs, prints the
// figures or the finding. Exit code 0: nothing found; 1: a finding; 2: bad arguments.
// `defaults` carries what the game tells the monkey: the home scene and the expected errors.
int MonkeyMain(int argc, const char* const* argv, const MonkeyOptions& defaults);

// The usage text of the monkey sub-command.
std::string MonkeyUsage();

}  // namespace eng
