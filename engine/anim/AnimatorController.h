// The state machines an Animator runs: boolean parameters and layers, each layer a set of
// states (a clip played at a speed) and the transitions between them. A controller is data;
// several animators may share one (both duel fighters do), each with its own run-time state.
// Finish building it before handing it to an animator: states and transitions are looked up
// once, in Animator::setController.
#pragma once

#include "engine/anim/AnimationClip.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

// Holds while the parameter equals `value`.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;  // may be empty: the state then holds no pose
  float speed = 1;        // multiplies the animator's speed; negative counts as 0
  bool loop = false;      // starts as the clip's own loop flag
};

// Fires when every condition holds and, with an exit time, once the source state's
// normalized time reaches it (in a looping state with an exit time below 1: each time a loop
// passes that point). With neither it fires at the first check.
struct AnimatorTransition {
  std::string from;  // source state; empty: any state (never re-enters the current state)
  std::string to;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
  float duration = 0;  // seconds of cross-fade (animator time); 0 switches at once

  AnimatorTransition& WithExitTime(float normalizedTime) {
    exitTime = normalizedTime;
    return *this;
  }
  AnimatorTransition& WithDuration(float seconds) {
    duration = seconds;
    return *this;
  }
};

class AnimatorLayer {
 public:
  std::string name;
  float defaultWeight = 1;
  std::string defaultState;  // entry state; empty: the first state added

  // References stay valid as more states are added.
  AnimatorState& AddState(std::string stateName, AnimationClipPtr clip, float speed = 1);
  // Transitions are checked in the order added (any-state ones first). References stay valid
  // as more are added, so settings can be chained: AddTransition(...).WithExitTime(1).
  AnimatorTransition& AddTransition(std::string from, std::string to,
                                    std::vector<AnimatorCondition> conditions = {});
  AnimatorTransition& AddAnyStateTransition(std::string to,
                                            std::vector<AnimatorCondition> conditions = {});
  // -1 when there is none of that name.
  int FindState(std::string_view stateName) const;

  std::deque<AnimatorState> states;
  std::deque<AnimatorTransition> transitions;
};

class AnimatorController {
 public:
  void AddBool(std::string parameter, bool defaultValue = false);
  // Layers blend in the order added; a later layer overrides the ones before it.
  AnimatorLayer& AddLayer(std::string layerName, float weight = 1);
  // -1 when there is none of that name.
  int FindParameter(std::string_view parameter) const;

  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayer> layers;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace eng
