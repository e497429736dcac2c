// Our local stand-in for a store-rating prompt package. The game counts custom events towards
// its rule and asks it to show its prompt; the package decides. Rule: the prompt shows at most
// once per run, and only once at least "eventsBeforePrompt" custom events have been counted.
// The prompt is a simple "Do you like the game?" popup with a yes and a no button over the
// current scene (it goes with that scene); the answer only closes it and is traced.
// Setting (from --config): "rating.eventsBeforePrompt" (default 3), read at the first call after
// start-up or Reset().
// Every call and decision is traced as kind "rating-prompt":
//   {"call":"event","name":n,"count":c}
//   {"call":"request","decision":"shown"|"too-few-events"|"already-shown","count":c,"needed":k}
//   {"call":"answer","likes":b}
// Main thread only.
#pragma once

#include <string>

namespace sdk {

class RatingPrompt {
 public:
  static constexpr const char* kQuestion = "Do you like the game?";
  static constexpr int kDefaultEventsBeforePrompt = 3;
  static constexpr int kMaxEventsBeforePrompt = 1000000;

  // Overrides the setting for this run.
  static void SetEventsBeforePrompt(int n);
  static int eventsBeforePrompt();

  // Counts one custom event towards the rule.
  static void CountCustomEvent(const std::string& name);
  static int eventCount();

  // Asks for the prompt; returns whether it is shown now.
  static bool RequestPrompt();
  // The popup is up (false once its scene has gone).
  static bool showing();
  static bool shownThisRun();

  // The popup's buttons: closes it.
  static void Answer(bool likesIt);

  // Tests: back to a fresh run (no events, not shown, the setting read again).
  static void Reset();
};

}  // namespace sdk
