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

}  // namespace eng
