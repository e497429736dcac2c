/*
 * The owning game makes two calls per beat: one swaps the picture and tilts both hands, the other
 * reveals the picture and levels them. Only the left hand's tweens carry a completion name, so a
 * beat moves on once although several tweens of equal length run together.
 */
#include "games/handgame/HandCount.h"

#include "engine/core/GameObject.h"
#include "engine/tween/NamedTween.h"
#include "games/handgame/HandStage.h"

namespace {
constexpr eng::NamedEase kCountLinear = eng::NamedEase::Linear;
constexpr float kHalfBeat = 0.3f;
constexpr float kTilt = 20;
}  // namespace

bool HandCount::BeatUp(int beat, const std::vector<std::shared_ptr<eng::Sprite>>& pictures,
                       iTweens& tweens, eng::GameObject* game) const {
  size_t i = static_cast<size_t>(beat);
  // Entry 0 is skipped because beats start at 1, so beat 3 needs a list of four. An index past the
  // end gives a null picture instead of reading outside the list.
  if (!HandStage::SetPicture("Counting", i < pictures.size() ? pictures[i] : nullptr)) return false;
  // Stopped first, so that a fade or growth left from the last beat cannot undo the reset below.
  eng::NamedTween::Stop(eng::GameObject::Find("Counting"));
  HandStage::Hide("Counting");
  tweens.LocalScale("Counting", 0, 0);
  tweens.Rotations(leftHand, kTilt, kHalfBeat, 0, kCountLinear, secondHalfOp, game);
  tweens.Rotations(rightHand, -kTilt, kHalfBeat, 0, kCountLinear, "", game);
  return true;
}

void HandCount::BeatDown(iTweens& tweens, eng::GameObject* game) const {
  tweens.ClrSlow("Counting", 1, kHalfBeat, 0, kCountLinear, "", game);
  tweens.Scales("Counting", 1, 1, kHalfBeat, 0, kCountLinear, "", game);
  tweens.Rotations(leftHand, 0, kHalfBeat, 0, kCountLinear, endOfBeatOp, game);
  tweens.Rotations(rightHand, 0, kHalfBeat, 0, kCountLinear, "", game);
}

bool HandCount::Finish(iTweens& tweens) {
  eng::GameObject* counting = HandStage::Need("Counting");
  if (!counting) return false;
  eng::NamedTween::Stop(counting);
  HandStage::Hide("Counting");
  tweens.LocalScale("Counting", 0, 0);
  return true;
}
