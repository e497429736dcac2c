// A popup's intro and outro. Activating the object plays the intro; PlayOutro plays the outro
// and then calls back (the caller usually deactivates the object then). Both run on unscaled
// time, because popups often stop the game's time scale.
//
// Pop (the default): the backdrop fades in while the panel pops from 0.6 to full size with an
// elastic overshoot (~0.35 s); the outro shrinks and fades it (~0.25 s). Fade only fades;
// SlideUp brings the panel up from below the screen.
//
// The backdrop is an Image (the one on this object by default) whose alpha at set-up is its
// full alpha. The panel is a child RectTransform (the first child by default); it fades through
// a CanvasGroup, added when it has none.
//
// Traced as {"kind":"panel","object":name,"state":"shown"} when it goes from hidden to shown
// (an intro starts) and "hidden" when it goes from shown to hidden (an outro ends, or the
// object is deactivated).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace eng {

class AnimatedPanel : public Component {
 public:
  enum class Style { Pop, Fade, SlideUp };

  Style style = Style::Pop;
  float introDuration = 0.35f;
  float outroDuration = 0.25f;
  bool playIntroOnEnable = true;
  Ref<Image> backdrop;
  Ref<RectTransform> panel;

  // Plays the intro from the start; onEnd runs once when it has finished.
  void PlayIntro(std::function<void()> onEnd = {});
  // Plays the outro from where the panel is; onEnd runs once when it has finished. An inactive
  // panel has nothing to animate: onEnd runs at once.
  void PlayOutro(std::function<void()> onEnd = {});
  bool isPlaying() const { return phase_ != Phase::Idle; }
  bool isShown() const { return shown_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  enum class Phase { Idle, Intro, Outro };
  void Resolve();
  // Applies the look at progress k of the shown state (0 hidden, 1 fully shown; may overshoot).
  void ApplyShown(float panelK, float fadeK);
  void Finish();
  void SetShown(bool on);

  Phase phase_ = Phase::Idle;
  float elapsed_ = 0;
  int64_t startFrame_ = -1;
  float outroFrom_ = 1;
  std::function<void()> onEnd_;
  bool shown_ = false;
  bool resolved_ = false;
  float backdropAlpha_ = 1;
  Vector3 panelScale_{1, 1, 1};
  Vector2 panelPos_{0, 0};
  Ref<CanvasGroup> group_;
};

}  // namespace eng
