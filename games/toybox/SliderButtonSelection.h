// A window that highlights the button sliding into it: on 2D trigger contact with a collider
// tagged "Buttons" it logs "Hit" and SwitchButtons(that object). The button of that name
// becomes interactable, grows to full size with an endless gentle pulse, moves under temp_Top
// (drawn above the others) and shows its entry of uiMainButtons; every other button shrinks to
// half size, stops taking taps, moves under temp_Bar and hides its entry. Each switch is traced
// as {"kind":"toybox","event":"select","object":...}.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace eng {
class Button;
}

class SliderButtonSelection : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Button>> buttons;            // editor-set
  std::vector<eng::Ref<eng::GameObject>> uiMainButtons;  // editor-set, one per button
  eng::Ref<eng::GameObject> temp_Top;                    // editor-set: parent of the chosen one
  eng::Ref<eng::GameObject> temp_Bar;                    // editor-set: parent of the others

  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void SwitchButtons(eng::GameObject* btn);
  // Kills the object's scale tweens and scales it to FirstScale in 0.2 s; with loop it then
  // pulses to SecondScale and back every 0.4 s for ever.
  static void Loopit(eng::GameObject* Btn, eng::Vector3 FirstScale, eng::Vector3 SecondScale,
                     bool loop);
};
