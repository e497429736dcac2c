/*
 * Highlights one button of a row and stores its label as a preference. Start copies the label
 * texts into the entries, and CLickToggle saves and traces those copies, so a label changed after
 * Start is not picked up. Ops publishes the toggle by name.
 */
#include "toolkit/CustumToggleButton.h"

#include "engine/core/Prefs.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "toolkit/PreAction.h"

namespace {
// Prefers the button's targetGraphic, then an Image on the button's own object; on null, Paint
// skips the entry.
eng::Image* ImageOf(const ButtonCustom& entry) {
  eng::Button* b = entry.button.get();
  if (!b) return nullptr;
  if (eng::Image* g = b->targetGraphic.get()) return g;
  return b->GetComponent<eng::Image>();
}

void Paint(const ButtonCustom& entry, eng::Color c) {
  if (eng::Image* img = ImageOf(entry)) img->setColor(c);
}
}  // namespace

std::string CustumToggleButton::Key() const { return "CandiacateName" + std::to_string(Candicate); }

void CustumToggleButton::Start() {
  for (ButtonCustom& entry : ToggleButtons) {
    Paint(entry, WhiteColor);
    eng::Button* b = entry.button.get();
    eng::Transform* label = b ? b->transform()->GetChild(0) : nullptr;
    auto* text = label ? label->gameObject()->GetComponent<eng::Text>() : nullptr;
    if (text) entry.Name = text->text;
  }
}

void CustumToggleButton::CLickToggle(int ButtonNumber) {
  PreAction::Feedback(0, 1);
  std::string chosen;
  // The loop does not stop at the match, because later entries must still turn white. With 3
  // entries and ButtonNumber 5 nothing matches, so the earlier selection and the stored name stay.
  for (int i = 0; i < static_cast<int>(ToggleButtons.size()); ++i) {
    const ButtonCustom& entry = ToggleButtons[static_cast<size_t>(i)];
    if (i == ButtonNumber) {
      Paint(entry, BlackColor);
      SelectedCandiate_Name = entry.Name;
      SelectedCandiate_No = entry.CandicateNumber;
      eng::PlayerPrefs::SetString(Key(), SelectedCandiate_Name);
      chosen = entry.Name;
    } else {
      Paint(entry, WhiteColor);
    }
  }
  eng::Trace::Emit("toybox", {{"event", "toggle"}, {"index", ButtonNumber}, {"name", chosen}});
}

const eng::OpTable* CustumToggleButton::Ops() const {
  static eng::OpTable t = eng::OpTable().Add("CLickToggle", &CustumToggleButton::CLickToggle);
  return &t;
}
