// A power button with its counter and wait bar. The counter shows the stored "Powers" every
// frame (nothing in the game writes it, so it shows 0); 0.1 s after set-up ReActive makes the
// button usable and hides the bar. StartPower runs StartACtion (when a user set one) and then
// ReActive; ReActive runs EndAction only while "Powers" is above 0. Every change is traced as
// {"kind":"toybox","event":"power","state":...,"powers":n}: "count" when the number shown
// changes, "start", "ready" and "off" for the operations.
#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace eng {
class Button;
class Slider;
class Text;
}  // namespace eng

class PowerActive : public eng::Component {
 public:
  eng::Ref<eng::Slider> Bar;               // editor-set: the wait bar
  eng::Ref<eng::Button> PowerInterButton;  // editor-set
  int TotalPower = 0;
  eng::Ref<eng::Text> TotalPowertx;  // editor-set
  std::function<void()> StartACtion;
  std::function<void()> EndAction;
  float MaxWaitTime = 0;  // editor-set; the component itself does not use it

  void Start() override;
  void Update() override;
  void StartPower();
  void ReActive();
  void OffBAr();
  const eng::OpTable* Ops() const override;

 private:
  void ShowPowers();
  void TraceState(const char* state) const;
  int shown_ = -1;
};
