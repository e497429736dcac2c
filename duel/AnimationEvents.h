// The receiver of the fighter's animation clip events, on the object whose animator plays them:
// each arm swing (Counts), the moment the slapping hand meets the other face (HitEffect), and
// the knock-out fall that throws the hat off (LoseHat).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CharacterHandler;
class FadeOutMaterial;

class AnimationEvents : public eng::Component {
 public:
  // This fighter, and the one it slaps.
  eng::Ref<CharacterHandler> characterHandler;
  eng::Ref<CharacterHandler> opponetHandler;
  // The hat worn on the head, and the loose copy that falls and fades at the knock-out.
  eng::Ref<eng::GameObject> wornHat;
  eng::Ref<FadeOutMaterial> looseHat;

  // One arm swing: the fighter's swing counter goes up by 1.
  void Counts();
  // The slap lands: the duel's hit feedback and health, then the other fighter's hit reaction.
  void HitEffect();
  // The worn hat is swapped for the loose one, which pops off, falls and fades.
  void LoseHat();

  const eng::OpTable* Ops() const override;
};
