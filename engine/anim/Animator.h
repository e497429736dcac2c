// Runs an AnimatorController on its object's joints. It steps in LateUpdate, so the frame's
// updates, timed routines, tweens and delayed calls have set its parameters first; game late
// updates of objects created after the animator see the posed joints. It advances by the
// scaled delta (nothing moves at time scale 0) unless unscaledTime is set.
//
// One step, per layer: the current state's time advances (and a fading-out state's), clip
// events passed on the way are collected, and the first transition whose conditions hold
// fires (any-state transitions first). Then the joints are posed: each starts from its rest
// pose (its local values when the animator first bound it) and every layer in order moves the
// channels it animates weight of the way to its own pose (override blending, weight clamped
// to 0..1 when applied). Last, the collected events are called. A layer of weight 0 still
// runs its states and events but moves nothing. Every state change is traced as kind "anim"
// with "object", "layer" and "state".
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Animator : public Component {
 public:
  // Resets parameters, layer weights and states to the controller's defaults (tracing each
  // layer's entry state) and binds the joints at the next step; joints bound before keep
  // their rest pose.
  void setController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }

  float speed = 1;            // multiplies every state's speed; negative counts as 0
  bool unscaledTime = false;  // step on real time (menus that animate while paused)

  // An unknown parameter logs one warning per name; GetBool then reads false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;  // -1 when none
  std::string GetLayerName(int layer) const;
  // Stored as given; blending clamps it to 0..1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Jumps to the state at once (no cross-fade), at normalizedTime of its clip. Layer -1: the
  // first layer that has the state. An unknown state logs a warning.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  // Fades to the state over duration seconds.
  void CrossFade(std::string_view state, float duration, int layer = -1);
  // The state the layer is in, or fading into; empty without one.
  std::string CurrentStateName(int layer = 0) const;
  // Current state's time over its clip's length (a state without clip counts 1 s); keeps
  // growing across loops (2.5: half-way through the third pass).
  float normalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  // The event being called, while its receivers run; nullptr otherwise.
  const AnimationEvent* firingEvent() const { return firing_; }
  // Finds the joints again and takes their current local values as the rest pose.
  void Rebind() {
    joints_.clear();
    bound_ = false;
  }

  void LateUpdate() override;

 private:
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<std::pair<int, bool>> conditions;  // parameter index, wanted value
    std::optional<float> exitTime;
    float duration = 0;
  };
  struct Layer {
    float weight = 1;
    int state = -1;
    double time = 0;     // clip seconds into the current state
    int fromState = -1;  // the state fading out, -1 when not fading
    double fromTime = 0;
    double fade = 0, fadeLength = 0;
    std::vector<Transition> transitions;
  };
  struct Joint {
    std::string path;
    Ref<Transform> transform;
    Vector3 restPosition, restScale;
    Quaternion restRotation;
    // Channels some state animates; the others are never written.
    bool rotates = false, moves = false, scales = false;
  };
  // One layer's pose of one joint: each channel with the weight it has in the layer.
  struct JointPose {
    Quaternion rotation;
    Vector3 position, scale;
    float wr = 0, wp = 0, ws = 0;
  };

  void Step(float dt);
  void Bind();
  void Advance(int layerIndex, double d, std::vector<AnimationEvent>& events);
  // Whether t fires now; `before` is the state's time at the start of this step.
  bool Check(int layerIndex, const Transition& t, double before) const;
  void Enter(int layerIndex, int state, double time, double fadeLength);
  void Sample(const AnimatorState& s, double time, float weight, std::vector<JointPose>& pose);
  void ApplyPose();
  void TraceState(int layerIndex) const;
  const AnimatorState* StateOf(int layerIndex, int state) const;
  static double LengthOf(const AnimatorState& s);

  AnimatorControllerPtr controller_;
  std::vector<bool> params_;
  std::vector<Layer> layers_;
  std::vector<Joint> joints_;
  std::unordered_map<const AnimationClip*, std::vector<int>> trackJoints_;  // joint per track
  std::vector<std::vector<JointPose>> poses_;  // per layer, reused every step
  bool bound_ = false;
  const AnimationEvent* firing_ = nullptr;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
