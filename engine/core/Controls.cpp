/*
 * Runs a named operation on a target's live components, and finds an object's screen position by
 * asking registered functions in turn.
 */
#include "engine/core/Controls.h"

namespace eng {

bool OpBinding::Invoke() const {
  GameObject* o = target.get();
  if (!o || o->destroyed()) return false;
  bool any = false;
  for (Component* c : o->AllComponents())
    if (c->alive() && c->CallOp(op, arg)) any = true;
  return any;
}

namespace {
std::vector<ScreenLocator::Fn>& Locators() {
  static std::vector<ScreenLocator::Fn> v;
  return v;
}
}  // namespace

void ScreenLocator::Add(Fn fn) { Locators().push_back(std::move(fn)); }

std::optional<Vector2> ScreenLocator::Locate(GameObject* o) {
  if (!o) return std::nullopt;
  // The first position found wins, so the order of Add calls decides.
  for (auto& f : Locators())
    if (auto p = f(o)) return p;
  return std::nullopt;
}

}  // namespace eng
