// Play without a mouse: one player's keys and game controller move a visible focus between the
// controls a tap could reach and press the focused one, through the same Control::Press a tap's
// click runs, so the games' own logic never knows a key was used.
//
//   player 1   W A S D move (Grid) or Q E W X (Picks); A S D the three picks; F presses; pad 1
//   player 2   the arrows move, J K L the three picks (Picks), Enter presses; pad 2
//   everyone   (player 0, menus) the arrows move, Enter or Space presses; every pad
// On a pad the d-pad moves; in Picks the face buttons X, A, B (left, bottom, right) are the
// three picks and Y presses; elsewhere A presses; B is the back key (as Escape) outside Picks,
// the pad's back button everywhere; a trigger or shoulder slaps. While a player's own picks
// stand on the screen, their controls are those on their half of the screen (not for player 0
// or with `wholeScreen`); otherwise, or when their half has none, the whole screen's: a popup
// or a mode panel is anyone's. A pick presses the control
// bound to that pick's operation. With a `slapPoint`, the press key slaps (a tap on that
// point, the way a tap outside the UI slaps) unless the player has moved the focus onto a
// control to press.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

class KeyFocus : public eng::Component {
 public:
  enum class Layout { Grid, Picks };
  int player = 0;  // 0 everyone, 1 the left half, 2 the right half
  Layout layout = Layout::Grid;
  bool wholeScreen = false;               // players 1 and 2 reach every control, picks up or not
  std::optional<eng::Vector2> slapPoint;  // screen pixels; none: no slap keys
  struct PickOp {
    std::string op;
    std::optional<int> arg;
  };
  std::vector<PickOp> picks;  // Picks: the three picks' operations, left to right
  eng::Ref<eng::Image> ring;  // the focus highlight (scene-built)

  void Update() override;
  void LateUpdate() override;

  // The controls this player may focus now, left to right, then top to bottom.
  std::vector<eng::Control*> Candidates() const;
  eng::Control* focused() const { return focusedObject_ ? focused_ : nullptr; }

 private:
  void Move(eng::Vector2 dir);
  void PressFocused();
  void Pick(size_t index);

  // Whether the focused control still stands where a tap reaches it (no allocation: the ring
  // follows it every frame).
  bool FocusValid() const;
  void SetFocus(eng::Control* c);

  eng::Control* focused_ = nullptr;  // used only while focusedObject_ lives
  eng::Ref<eng::GameObject> focusedObject_;
  eng::Vector2 ringSize_;  // measured when the focus moves, so steady frames do not measure
  bool shown_ = false;
};
