// The toy box's own play: the wall's cracks are healed one by one with the dragged wand, and
// when the last one is gone the child gets a cheer, confetti and the well-done popup. It keeps
// the wand inside the wall (so the wand touches only cracks), flashes a sparkle where each
// crack was, hides the "drag me" arrow at the first touch, slides the row of buddies one slot
// per arrow tap (showing only the buddies next to the frame), and gives the sprite toys and the
// chosen buddy their sounds. Traced as
// {"kind":"toybox","event":"healed"|"done"|"slide"|"toy"|"cheer"|"zap",...}.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

class Drag;
class PowerActive;
namespace eng {
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace eng

class ToyBoxGame : public eng::Component {
 public:
  eng::Ref<Drag> Wand;                            // editor-set
  eng::Vector2 WandMin, WandMax;                  // editor-set: where the wand may go (world)
  std::vector<eng::Ref<eng::GameObject>> Cracks;  // editor-set
  eng::Ref<eng::GameObject> Flash;                // editor-set: hides itself (TurnOff)
  eng::Ref<eng::GameObject> Hint;                 // editor-set: the arrow pointing at the wand
  eng::Ref<eng::ParticleSystem> Celebration;      // editor-set
  float PopupDelay = 1.5f;                        // editor-set: seconds from the last crack

  // The power button: with no powers stored it does nothing of its own, so the toy box gives
  // its press a whoosh and a burst of sparkles.
  eng::Ref<PowerActive> Power;             // editor-set
  eng::Ref<eng::ParticleSystem> PowerZap;  // editor-set

  eng::Ref<eng::RectTransform> Strip;  // editor-set: the row of buddies
  float SlotWidth = 100;               // editor-set: pixels from one buddy to the next
  int SlotCount = 1;                   // editor-set
  int Slot = 0;                        // the buddy in the window
  // The buddies' pictures, in row order: only the chosen one and its neighbours show, so the
  // row never crowds the arrows.
  std::vector<eng::Ref<eng::Image>> Buddies;  // editor-set

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Moves the row by one buddy: 1 brings the next one into the window, -1 the one before.
  void SlideStrip(int direction);
  // A sprite toy's sound, by number.
  void PlayToy(int sound);
  // The chosen buddy's cheer.
  void Cheer();
  const eng::OpTable* Ops() const override;

  int CracksLeft() const { return left_; }

 private:
  void KeepWandInside();
  void ShowNeighbours(float seconds);
  void Healed(size_t i);
  eng::Routine Celebrate();

  std::vector<eng::Vector3> crackAt_;
  std::vector<bool> gone_;
  int left_ = 0;
  int moveId_ = 0, downId_ = 0;
  bool done_ = false;
};
