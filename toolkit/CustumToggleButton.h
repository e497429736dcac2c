// A one-of-many choice among UI buttons. At set-up every entry's button turns WhiteColor and
// takes its Name from the text on the button's first child. CLickToggle(n) clicks (sound 0, a
// light haptic), turns entry n BlackColor and every other entry WhiteColor, keeps entry n's
// name and number, and stores the name under "CandiacateName" + Candicate. A number outside
// the list chooses nothing and turns every entry white. Each toggle is traced as
// {"kind":"toybox","event":"toggle","index":n,"name":...}.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace eng {
class Button;
}

// One entry of the choice.
struct ButtonCustom {
  eng::Ref<eng::Button> button;  // editor-set
  std::string Name;              // filled at set-up
  int CandicateNumber = 0;       // editor-set
};

class CustumToggleButton : public eng::Component {
 public:
  std::vector<ButtonCustom> ToggleButtons;  // editor-set
  eng::Color WhiteColor{1, 1, 1, 1};        // editor-set
  eng::Color BlackColor{0, 0, 0, 1};        // editor-set
  int Candicate = 1;                        // editor-set

  std::string SelectedCandiate_Name;
  int SelectedCandiate_No = 0;

  void Start() override;
  void CLickToggle(int ButtonNumber);
  const eng::OpTable* Ops() const override;

  // The preference key the choice is stored under.
  std::string Key() const;
};
