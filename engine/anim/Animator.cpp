/*
 * Runs a controller's layered state machines and writes the blended result to joint transforms.
 * setController copies the parameter defaults and resolves names to indices, and the next Step
 * binds clip tracks to joints. Each Step with time to pass advances every layer, then poses the
 * joints, and only then fires the events collected on the way. Within that, Advance moves play
 * times and takes transitions, Sample averages the states of one layer, and ApplyPose stacks the
 * layers over the rest pose. Parameters, layers and poses are matched to the controller by index,
 * so its lists must keep their order and size while it is set.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The joint at a '/'-separated path of child names below root ("" is root itself).
Transform* FindJoint(Transform* root, std::string_view path) {
  // Takes one name per pass: "Arm_R/Hand_R" finds Arm_R, then Hand_R below it. A missing child
  // makes t null and ends the walk.
  Transform* t = root;
  while (t && !path.empty()) {
    size_t slash = path.find('/');
    t = t->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return t;
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------

void Animator::setController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  params_.clear();
  layers_.clear();
  // The next Step binds again. joints_ is left filled on purpose, because Bind reads the old rest
  // poses from it.
  bound_ = false;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) params_.push_back(p.defaultValue);
  const std::string& owner = gameObject() ? gameObject()->name : std::string();
  for (const AnimatorLayer& def : controller_->layers) {
    Layer& l = layers_.emplace_back();
    l.weight = def.defaultWeight;
    for (const AnimatorTransition& t : def.transitions) {
      Transition r;
      // -1 marks an any-state transition, but FindState also gives a negative index for an unknown
      // name. The ok test below tells the two apart; without it a misspelt source state would turn
      // into a transition from everywhere.
      r.from = t.from.empty() ? -1 : def.FindState(t.from);
      r.to = def.FindState(t.to);
      r.exitTime = t.exitTime;
      r.duration = t.duration;
      bool ok = r.to >= 0 && (t.from.empty() || r.from >= 0);
      for (const AnimatorCondition& c : t.conditions) {
        int p = controller_->FindParameter(c.parameter);
        if (p < 0) ok = false;
        r.conditions.emplace_back(p, c.value);
      }
      // Only fully resolved transitions are kept, so Check can index params_ and Enter can take
      // r.to without testing them again.
      if (ok)
        l.transitions.push_back(std::move(r));
      else
        Debug::LogWarning("Animator on " + owner + ": transition " + t.from + " -> " + t.to +
                          " in layer " + def.name + " names an unknown state or parameter");
    }
    // An unnamed or unknown default falls back to state 0, and the next line turns that into -1
    // for a layer that has no states. A layer at -1 is skipped when advancing and posing.
    l.state = def.defaultState.empty() ? (def.states.empty() ? -1 : 0)
                                       : std::max(0, def.FindState(def.defaultState));
    if (l.state >= static_cast<int>(def.states.size())) l.state = -1;
    if (l.state >= 0) TraceState(static_cast<int>(layers_.size()) - 1);
  }
}

// Gives each distinct joint path one slot in joints_, shared by the clips that animate it.
// trackJoints_ then holds, for each clip, one slot number per track in track order, which is how
// Sample gets from a track to its joint. Needs a controller, which Step has checked.
void Animator::Bind() {
  // A joint bound before keeps its rest pose: its current values are the last pose.
  std::vector<Joint> before = std::move(joints_);
  joints_.clear();
  trackJoints_.clear();
  bound_ = true;
  struct Channels {
    bool r = false, p = false, s = false;
  };
  std::vector<Channels> animated;
  for (const AnimatorLayer& layer : controller_->layers)
    for (const AnimatorState& state : layer.states) {
      const AnimationClip* clip = state.clip.get();
      // States may share a clip; its tracks are mapped only once.
      if (!clip || trackJoints_.count(clip)) continue;
      std::vector<int>& map = trackJoints_[clip];
      for (const AnimationTrack& track : clip->tracks()) {
        int j = -1;
        for (size_t k = 0; k < joints_.size(); ++k)
          if (joints_[k].path == track.path) j = static_cast<int>(k);
        if (j < 0) {
          Transform* t = FindJoint(transform(), track.path);
          if (!t) {
            if (warned_.insert("joint:" + track.path).second)
              Debug::LogWarning("Animator on " + gameObject()->name + ": no joint at " +
                                track.path);
            // The -1 keeps the map lined up with the clip's tracks, so the tracks after a missing
            // joint still reach their own slots.
            map.push_back(-1);
            continue;
          }
          Joint joint{track.path, t, t->localPosition(), t->localScale(), t->localRotation()};
          for (const Joint& old : before)
            if (old.transform.get() == t) {
              joint.restPosition = old.restPosition;
              joint.restScale = old.restScale;
              joint.restRotation = old.restRotation;
            }
          joints_.push_back(joint);
          animated.emplace_back();
          j = static_cast<int>(joints_.size()) - 1;
        }
        map.push_back(j);
        Channels& c = animated[static_cast<size_t>(j)];
        c.r = c.r || !track.rotation.empty();
        c.p = c.p || !track.position.empty();
        c.s = c.s || !track.scale.empty();
      }
    }
  for (size_t j = 0; j < joints_.size(); ++j) {
    joints_[j].rotates = animated[j].r;
    joints_[j].moves = animated[j].p;
    joints_[j].scales = animated[j].s;
  }
  // One pose per layer and one entry per joint. ApplyPose resets these in place each step, so the
  // sizes must match layers_ and joints_.
  poses_.assign(layers_.size(), std::vector<JointPose>(joints_.size()));
}

// ---- parameters and layers ---------------------------------------------------------------

void Animator::SetBool(std::string_view name, bool value) {
  int i = controller_ ? controller_->FindParameter(name) : -1;
  if (i < 0) {
    if (warned_.insert("param:" + std::string(name)).second)
      Debug::LogWarning("Animator on " + gameObject()->name + " has no parameter " +
                        std::string(name));
    return;
  }
  // Only stores the value; a transition that depends on it is taken when Advance next checks
  // conditions.
  params_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  int i = controller_ ? controller_->FindParameter(name) : -1;
  return i >= 0 && params_[static_cast<size_t>(i)];
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!controller_) return -1;
  for (size_t i = 0; i < controller_->layers.size(); ++i)
    if (controller_->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

std::string Animator::GetLayerName(int layer) const {
  return layer >= 0 && layer < layerCount() ? controller_->layers[static_cast<size_t>(layer)].name
                                            : std::string();
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    Debug::LogWarning("Animator on " + gameObject()->name + ": no layer " + std::to_string(layer));
    return;
  }
  // Stored as given and clamped only when posing: a weight of 1.5 reads back as 1.5 but blends as
  // 1.
  layers_[static_cast<size_t>(layer)].weight = weight;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

// ---- states ------------------------------------------------------------------------------

const AnimatorState* Animator::StateOf(int layerIndex, int state) const {
  if (!controller_ || layerIndex < 0 || layerIndex >= layerCount() || state < 0) return nullptr;
  const AnimatorLayer& def = controller_->layers[static_cast<size_t>(layerIndex)];
  return state < static_cast<int>(def.states.size()) ? &def.states[static_cast<size_t>(state)]
                                                     : nullptr;
}

// A state without a clip, or with one of no length, counts as 1 s long. That keeps normalised
// times free of division by 0 and lets exit times work there too: 0.5 is reached after half a
// second at speed 1.
double Animator::LengthOf(const AnimatorState& s) {
  double len = s.clip ? s.clip->length() : 0;
  return len > 0 ? len : 1.0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!controller_) return;
  for (int i = 0; i < layerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    int s = controller_->layers[static_cast<size_t>(i)].FindState(state);
    if (s < 0) continue;
    // The start is a share of the state's length: 0.25 of a 2 s clip starts at 0.5 s. A negative
    // layer means the first layer that has the state, and the fade length of 0 drops any
    // cross-fade in progress.
    Enter(i, s, normalizedTime * LengthOf(*StateOf(i, s)), 0);
    return;
  }
  Debug::LogWarning("Animator on " + gameObject()->name + ": no state " + std::string(state));
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
  if (!controller_) return;
  for (int i = 0; i < layerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    int s = controller_->layers[static_cast<size_t>(i)].FindState(state);
    if (s < 0) continue;
    Enter(i, s, 0, duration);
    return;
  }
  Debug::LogWarning("Animator on " + gameObject()->name + ": no state " + std::string(state));
}

std::string Animator::CurrentStateName(int layer) const {
  const AnimatorState* s = layer >= 0 && layer < layerCount()
                               ? StateOf(layer, layers_[static_cast<size_t>(layer)].state)
                               : nullptr;
  return s ? s->name : std::string();
}

float Animator::normalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  const AnimatorState* s = StateOf(layer, l.state);
  return s ? static_cast<float>(l.time / LengthOf(*s)) : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].fromState >= 0;
}

void Animator::Enter(int layerIndex, int state, double time, double fadeLength) {
  Layer& l = layers_[static_cast<size_t>(layerIndex)];
  // The state being left plays on as fromState while the new one fades in. A fade begun during
  // another replaces the older outgoing state, so a layer blends at most two. Without a fade
  // length fromState becomes -1, which also keeps ApplyPose from dividing by 0.
  if (fadeLength > 0 && l.state >= 0) {
    l.fromState = l.state;
    l.fromTime = l.time;
    l.fade = 0;
    l.fadeLength = fadeLength;
  } else {
    l.fromState = -1;
  }
  l.state = state;
  l.time = time;
  TraceState(layerIndex);
}

void Animator::TraceState(int layerIndex) const {
  const AnimatorState* s = StateOf(layerIndex, layers_[static_cast<size_t>(layerIndex)].state);
  if (!s) return;
  Trace::Emit("anim", {{"object", gameObject() ? gameObject()->name : std::string()},
                       {"layer", controller_->layers[static_cast<size_t>(layerIndex)].name},
                       {"state", s->name}});
}

// ---- stepping ----------------------------------------------------------------------------

void Animator::LateUpdate() { Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Step(float dt) {
  if (!controller_) return;
  if (!bound_) Bind();
  // Negative time or speed counts as 0, so play never runs backwards. At 0 no layer advances and
  // no event fires, but the pose is still written.
  double d = std::max(0.0f, dt) * std::max(0.0f, speed);
  std::vector<AnimationEvent> events;
  if (d > 0)
    for (int i = 0; i < layerCount(); ++i) Advance(i, d, events);
  ApplyPose();

  // Events fire after all layers have moved and the pose is set, so a receiver may call Play
  // without disturbing the loop above. It may also destroy or deactivate the object, hence the
  // test before each event; the remaining ones are then dropped.
  Ref<Animator> self(this);
  for (const AnimationEvent& e : events) {
    GameObject* go = gameObject();
    if (!self || !go || go->destroyed() || !go->activeInHierarchy()) break;
    // Points into the local events list, so it is valid only during the SendMessage call and is
    // cleared right after.
    firing_ = &e;
    const int* i = std::get_if<int>(&e.arg);
    bool took = go->SendMessage(e.op, i ? std::optional<int>(*i) : std::nullopt);
    firing_ = nullptr;
    if (!took && go->activeInHierarchy() && warned_.insert("event:" + e.op).second)
      Debug::LogWarning("Animation event " + e.op + " on " + go->name + " has no receiver");
  }
}

void Animator::Advance(int layerIndex, double d, std::vector<AnimationEvent>& events) {
  Layer& l = layers_[static_cast<size_t>(layerIndex)];
  const AnimatorState* s = StateOf(layerIndex, l.state);
  if (!s) return;
  auto collect = [&events](const AnimationEvent& e) { events.push_back(e); };

  if (const AnimatorState* from = StateOf(layerIndex, l.fromState)) {
    double before = l.fromTime;
    l.fromTime += d * std::max(0.0f, from->speed);
    // A state fading into itself (a restart) fires its events only once, as the new pass.
    if (from->clip && l.fromState != l.state)
      from->clip->ForEachEventBetween(before, l.fromTime, from->loop, collect);
    // The fade runs on the animator's speed but not the state's: at animator speed 2, a 0.4 s fade
    // takes 0.2 s.
    l.fade += d;
    // Clearing this before the transition search lets the step that ends a fade also take an
    // ordinary transition.
    if (l.fade >= l.fadeLength) l.fromState = -1;
  }
  double before = l.time;
  // Play time is not held at the clip's end; LocalTime wraps or holds it when sampling. The step
  // covers before up to but not including l.time, so an event at 0 fires in the first step after
  // entry.
  l.time += d * std::max(0.0f, s->speed);
  if (s->clip) s->clip->ForEachEventBetween(before, l.time, s->loop, collect);

  // Any-state transitions first; a fading layer only takes those.
  bool fading = l.fromState >= 0;
  for (bool anyPass : {true, false})
    for (const Transition& t : l.transitions) {
      if ((t.from < 0) != anyPass) continue;
      // An any-state transition into the current state is skipped, as it would otherwise restart
      // that state every step while its conditions hold.
      if (anyPass ? t.to == l.state : (fading || t.from != l.state)) continue;
      if (!Check(layerIndex, t, before)) continue;
      // At most one transition per layer is taken in a step. The new state starts at 0, without
      // the time left over from this step.
      Enter(layerIndex, t.to, 0, t.duration);
      return;
    }
}

bool Animator::Check(int layerIndex, const Transition& t, double before) const {
  for (auto [p, want] : t.conditions)
    if (params_[static_cast<size_t>(p)] != want) return false;
  // Without conditions or an exit time, a transition is taken as soon as Advance considers it.
  if (!t.exitTime) return true;
  const Layer& l = layers_[static_cast<size_t>(layerIndex)];
  const AnimatorState* s = StateOf(layerIndex, l.state);
  double len = LengthOf(*s), now = l.time / len, prev = before / len, e = *t.exitTime;
  // A non-looping state stays ready once past its exit point and can wait for its conditions. In a
  // looping state, a point of 1 or more counts total play, so 2 means two full loops. A point
  // inside the loop must be crossed in this very step: with 0.75, going from 0.7 to 0.8 raises
  // floor(now - e) from -1 to 0. If the conditions fail then, the next chance is one loop later.
  if (!s->loop || e <= 0 || e >= 1) return now >= e;
  // Looping with an exit point inside the clip: holds in the step that passes the point.
  return std::floor(now - e) > std::floor(prev - e);
}

// ---- posing ------------------------------------------------------------------------------

void Animator::Sample(const AnimatorState& s, double time, float weight,
                      std::vector<JointPose>& pose) {
  // A weight of 0 must not get through: as the first sample it would set a value while leaving the
  // weight sum at 0.
  if (!s.clip || weight <= 0) return;
  auto it = trackJoints_.find(s.clip.get());
  if (it == trackJoints_.end()) return;
  float local = s.clip->LocalTime(time, s.loop);
  const auto& tracks = s.clip->tracks();
  for (size_t k = 0; k < tracks.size(); ++k) {
    int j = it->second[k];
    if (j < 0) continue;
    const AnimationTrack& tr = tracks[k];
    JointPose& p = pose[static_cast<size_t>(j)];
    // Weighted average of the states sampled into this pose (two during a cross-fade).
    if (!tr.rotation.empty()) {
      Quaternion q = Quaternion::Euler(tr.rotation.Evaluate(local, tr.interpolation));
      // A running average: at a quarter of a fade the outgoing state sets the value with weight
      // 0.75, then the new one pulls it by 0.25 / (0.75 + 0.25). If only the new clip has this
      // track, its value is taken whole but the sum stays 0.25, which ApplyPose uses to limit its
      // influence.
      p.rotation = p.wr <= 0 ? q : Quaternion::Slerp(p.rotation, q, weight / (p.wr + weight));
      p.wr += weight;
    }
    if (!tr.position.empty()) {
      Vector3 v = tr.position.Evaluate(local, tr.interpolation);
      p.position = p.wp <= 0 ? v : Vector3::Lerp(p.position, v, weight / (p.wp + weight));
      p.wp += weight;
    }
    if (!tr.scale.empty()) {
      Vector3 v = tr.scale.Evaluate(local, tr.interpolation);
      p.scale = p.ws <= 0 ? v : Vector3::Lerp(p.scale, v, weight / (p.ws + weight));
      p.ws += weight;
    }
  }
}

void Animator::ApplyPose() {
  for (int i = 0; i < layerCount(); ++i) {
    std::vector<JointPose>& pose = poses_[static_cast<size_t>(i)];
    std::fill(pose.begin(), pose.end(), JointPose{});
    const Layer& l = layers_[static_cast<size_t>(i)];
    const AnimatorState* s = StateOf(i, l.state);
    if (!s) continue;
    if (const AnimatorState* from = StateOf(i, l.fromState)) {
      float f = static_cast<float>(std::clamp(l.fade / l.fadeLength, 0.0, 1.0));
      Sample(*from, l.fromTime, 1 - f, pose);
      Sample(*s, l.time, f, pose);
    } else {
      Sample(*s, l.time, 1, pose);
    }
  }
  // Layers are applied in order, each blending over the result so far. From a rest x of 0, layer 0
  // at weight 1 with x = 2 gives 2, then layer 1 at weight 0.5 with x = 4 gives 3.
  for (size_t j = 0; j < joints_.size(); ++j) {
    const Joint& joint = joints_[j];
    Transform* t = joint.transform.get();
    if (!t) continue;
    Quaternion r = joint.restRotation;
    Vector3 p = joint.restPosition, s = joint.restScale;
    for (int i = 0; i < layerCount(); ++i) {
      float w = Clamp01(layers_[static_cast<size_t>(i)].weight);
      if (w <= 0) continue;
      const JointPose& lp = poses_[static_cast<size_t>(i)][j];
      // The weight sum scales the layer, so a joint animated by only one of two fading states
      // eases between that clip and whatever lies beneath. The min keeps rounding in the sum from
      // pushing it past 1.
      if (lp.wr > 0) r = Quaternion::Slerp(r, lp.rotation, std::min(1.0f, lp.wr) * w);
      if (lp.wp > 0) p = Vector3::Lerp(p, lp.position, std::min(1.0f, lp.wp) * w);
      if (lp.ws > 0) s = Vector3::Lerp(s, lp.scale, std::min(1.0f, lp.ws) * w);
    }
    // Channels that no clip animates are left alone for other code to drive. An animated one is
    // rewritten in each step, with the rest value when no layer contributes, so outside changes to
    // it do not last.
    if (joint.rotates) t->setLocalRotation(r);
    if (joint.moves) t->setLocalPosition(p);
    if (joint.scales) t->setLocalScale(s);
  }
}

}  // namespace eng
