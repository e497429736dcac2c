/*
 * Selects one button by name and restyles the row around it. A contact hands the tagged object to
 * SwitchButtons, which sets the state and parent of each existing button and leaves the scaling to
 * Loopit. The selection is not stored; each switch sets the whole row again.
 */
#include "games/toybox/SliderButtonSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

void SliderButtonSelection::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->gameObject() || !other->gameObject()->CompareTag("Buttons")) return;
  eng::Debug::Log("Hit");
  SwitchButtons(other->gameObject());
}

void SliderButtonSelection::SwitchButtons(eng::GameObject* btn) {
  if (!btn) return;
  for (size_t i = 0; i < buttons.size(); ++i) {
    eng::Button* b = buttons[i].get();
    if (!b) continue;
    // The two lists are paired by index; a button beyond the end of uiMainButtons simply has no
    // entry to show or hide.
    eng::GameObject* entry = i < uiMainButtons.size() ? uiMainButtons[i].get() : nullptr;
    const bool chosen = b->gameObject()->name == btn->name;
    b->setInteractable(chosen);
    if (chosen)
      Loopit(b->gameObject(), {1, 1, 1}, {1.03f, 1.03f, 1.03f}, true);
    else
      Loopit(b->gameObject(), {0.5f, 0.5f, 0.5f}, {0.53f, 0.53f, 0.53f}, false);
    // With no parent set, the button stays where it is in the hierarchy.
    if (eng::GameObject* parent = (chosen ? temp_Top : temp_Bar).get())
      b->transform()->SetParent(parent->transform());
    if (entry) entry->SetActive(chosen);
  }
  eng::Trace::Emit("toybox", {{"event", "select"}, {"object", btn->name}});
}

void SliderButtonSelection::Loopit(eng::GameObject* Btn, eng::Vector3 FirstScale,
                                   eng::Vector3 SecondScale, bool loop) {
  if (!Btn) return;
  eng::Transform* t = Btn->transform();
  // An earlier endless pulse would otherwise keep changing the scale against the new tween.
  eng::Tween::Kill(t);
  eng::Ref<eng::Transform> target(t);
  // The chosen button reaches 1 and then swings between 1 and 1.03. The others stop at 0.5, since
  // loop is false and SecondScale goes unused.
  eng::Tween::Scale(t, FirstScale, 0.2f).OnComplete([target, SecondScale, loop] {
    if (loop && target)
      eng::Tween::Scale(target.get(), SecondScale, 0.4f).SetLoops(-1, eng::LoopType::Yoyo);
  });
}
