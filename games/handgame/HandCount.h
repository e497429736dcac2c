// The count both hand games share: three beats of the two hands tilting up (0.3 s) and down
// (0.3 s) while "Counting" grows in with the beat's picture. Each half ends by calling the
// game's next step by name on the game's object, so the round stays one chain of completions.
#pragma once

#include "engine/render/Sprite.h"
#include "toolkit/iTweens.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

struct HandCount {
  std::string leftHand;      // tilts to 20° and drives the chain
  std::string rightHand;     // tilts to −20°
  std::string secondHalfOp;  // called when the left hand is up
  std::string endOfBeatOp;   // called when the left hand is down again

  // First half of beat `beat` (1 to 3): "Counting" takes picture `beat`, hidden and at scale 0;
  // the hands tilt up. False when "Counting" is missing (the chain stops).
  bool BeatUp(int beat, const std::vector<std::shared_ptr<eng::Sprite>>& pictures, iTweens& tweens,
              eng::GameObject* game) const;
  // Second half: the picture fades in and grows to full size; the hands come down.
  void BeatDown(iTweens& tweens, eng::GameObject* game) const;
  // After the third beat: "Counting" stopped, hidden and at scale 0. False when it is missing.
  static bool Finish(iTweens& tweens);
};
