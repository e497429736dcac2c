// Controls bound to named operations, as scene data binds them ("Play_Btn", "Rock" with 2).
// UI buttons and the game's sprite buttons are controls; the input-script harness and tests
// find a control by the operation it is bound to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// One bound call: the named operation on every component of `target` that has it.
struct OpBinding {
  Ref<GameObject> target;
  std::string op;
  std::optional<int> arg;
  // Returns whether any component took the call. An inactive target gets the call too (a
  // button may wake a hidden panel's script); a destroyed one does not.
  bool Invoke() const;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual const std::vector<OpBinding>& bindings() const = 0;
  virtual bool interactable() const = 0;
  // Centre on the logical screen (pixels, origin top left), when the control is visible.
  virtual std::optional<Vector2> ScreenCenter() const = 0;
  // Fires the control as a tap on it would (the click trace, then its operations); a key or
  // pad button pressing the focused control comes here. Nothing when not interactable.
  virtual void Press() = 0;
  bool BoundTo(std::string_view op, std::optional<int> arg) const {
    for (auto& b : bindings())
      if (b.op == op && (!arg || b.arg == arg)) return true;
    return false;
  }
};

// Where an object stands on the logical screen. The UI and the cameras each add a locator
// (rectangle centre; world position as the main camera sees it); the first answer wins.
class ScreenLocator {
 public:
  using Fn = std::function<std::optional<Vector2>(GameObject*)>;
  static void Add(Fn fn);
  static std::optional<Vector2> Locate(GameObject* object);
};

}  // namespace eng
