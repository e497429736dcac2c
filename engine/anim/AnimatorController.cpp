/*
 * Builds the tables of a controller and looks entries up by name. States, transitions and layers
 * are appended to deques, and the caller gets a reference to the new element to go on setting its
 * fields. The Find methods scan from the front, so of two states with one name the first added is
 * found.
 */
#include "engine/anim/AnimatorController.h"

namespace eng {

AnimatorState& AnimatorLayer::AddState(std::string stateName, AnimationClipPtr clip, float speed) {
  AnimatorState& s = states.emplace_back();
  s.name = std::move(stateName);
  // The loop flag is read before the next line moves clip away; a null clip gives a state that
  // does not loop.
  s.loop = clip && clip->loop();
  s.clip = std::move(clip);
  s.speed = speed;
  return s;
}

AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to,
                                                 std::vector<AnimatorCondition> conditions) {
  AnimatorTransition& t = transitions.emplace_back();
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  return t;
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(
    std::string to, std::vector<AnimatorCondition> conditions) {
  return AddTransition("", std::move(to), std::move(conditions));
}

int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

void AnimatorController::AddBool(std::string parameter, bool defaultValue) {
  // Adding a name again only changes its default, so its index from FindParameter stays the same.
  for (AnimatorParameter& p : parameters)
    if (p.name == parameter) {
      p.defaultValue = defaultValue;
      return;
    }
  parameters.push_back({std::move(parameter), defaultValue});
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float weight) {
  AnimatorLayer& l = layers.emplace_back();
  l.name = std::move(layerName);
  l.defaultWeight = weight;
  return l;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameter) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
