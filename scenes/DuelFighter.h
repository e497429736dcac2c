// The slap duel's fighter template: builds one complete fighter under a new root object. The duel
// scene calls it once per side and wires the returned handler into its controller (and each
// fighter's AnimationEvents::opponetHandler to the other).
//
// Layout the fighter is made for: it stands with its feet on `position`, about 2.4 units tall
// with its hat, facing +z turned by yawDegrees. Its active arm (the one that pumps, shows the
// pick and slaps) is the one on the world's -z side, where the duel cameras stand. The slap
// leans over the table and stretches the arm to reach a face kDuelSpacing away.
#pragma once

#include <string>

#include "engine/math/Math.h"

class CharacterHandler;

namespace scenes {

// The distance between the two fighters that the slap is made to reach across.
inline constexpr float kDuelSpacing = 2.9f;

// The head sphere's latitude bands and segments. The head is dense so dents show smoothly (with
// the face, about 4,300 vertices); the logic benchmark builds fighters with a denser one to show
// what grows with the head. Back to these values at every run reset.
struct HeadDetail {
  int rings = 44;
  int segments = 68;
};
extern HeadDetail headDetail;

// One fighter as a root object named `name`: the low-poly body, big head (a dense mesh: a few
// thousand vertices, dents must show), arms with big hands, the skeleton, skinned renderers,
// the animator with its layers/states/clips, CharacterHandler, AnimationEvents, the two
// deformers sharing the head mesh, CustomMeshCollider, the "Deformer"-tagged collider on the
// slapping hand, the hit-effect objects, and a loose hat with FadeOutMaterial that falls off
// at the knock-out. `skin` is 1..3 (1 blue for player 1, 2 red and 3 purple-ish for player 2).
// Returns the fighter's CharacterHandler.
CharacterHandler* BuildFighter(const std::string& name, eng::Vector3 position, float yawDegrees,
                               int skin);
}  // namespace scenes
