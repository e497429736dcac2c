// A short connection-check popup with a bar: enabled with a network it stops game time, shows
// the standard banner and fills its bar in 5 s of real time, then closes itself and lets time
// run again; enabled without a network it closes at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Slider;
}  // namespace eng

class network_control : public eng::Component {
 public:
  eng::Ref<eng::GameObject> loading_popup;
  eng::Ref<eng::Slider> loading_bar;

  void OnEnable() override;
  void Update() override;
  // Activates its object, which starts the check (for a button).
  void Open();

  const eng::OpTable* Ops() const override;
};
