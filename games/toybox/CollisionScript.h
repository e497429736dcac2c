// A 2D trigger that removes what it touches: the other object is destroyed at the first contact
// and, when it is one of the wall's cracks "crack1" ... "crack11", that crack's particle effects
// ("crackParticle1" ... "crackParticle20") start, each only if it is not already playing. Every
// contact is traced as {"kind":"toybox","event":"contact","object":...,"other":...}.
#pragma once

#include "engine/core/Component.h"

class CollisionScript : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};
