// The rectangle of a UI element, placed inside its parent's rectangle by anchors and a pivot.
//
// UI space follows the usual canvas convention: x goes right and y goes UP, in logical pixels
// of the 1280x720 screen; so anchoredPosition.y > 0 moves an element up on the screen. Screen
// rectangles (ScreenRect) are in screen pixels instead: origin top left, y down, like Input.
//
// Placement: the anchors are fractions of the parent's rectangle (0,0 its bottom-left corner,
// 1,1 its top-right). The element's size is (anchorMax - anchorMin) x parent size + sizeDelta;
// its pivot sits at the anchor point plus anchoredPosition. A root canvas fills the screen.
// Local scale and z rotation apply around the pivot, to drawing and to hit tests.
//
// localPosition is the pivot relative to the parent's pivot. Writing it (tweens do) moves the
// element like writing anchoredPosition; anchoredPosition keeps its meaning when anchors change.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

#include <array>

namespace eng {

// An axis-aligned rectangle: x, y is the min corner (bottom-left in UI space, top-left on screen).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
};

// A 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty): (a, b) is where the x axis goes.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  Affine2D Inverse() const;
  static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2D Rotate(float degrees);
};

class RectTransform : public Transform {
 public:
  RectTransform() = default;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 p);

  // Sets sizeDelta so that the rectangle has this size with the current anchors.
  void SetSize(Vector2 size);
  // Anchors to the parent's corners with the given inset on every side (0: fill the parent).
  void Stretch(float inset = 0);
  // Anchors and pivot at one point of the parent (0..1 each), at `offset` from it.
  void Anchor(Vector2 anchorAndPivot, Vector2 offset = {0, 0});

  // The rectangle in its own space, relative to the pivot (y up).
  Rect rect() const;
  // The bounding box of the drawn rectangle on the logical screen (pixels, top left, y down).
  Rect ScreenRect() const;
  // The four corners on screen: bottom-left, top-left, top-right, bottom-right of rect().
  std::array<Vector2, 4> ScreenCorners() const;
  Vector2 ScreenCenter() const;
  // Maps this element's own space (as rect()) to screen pixels, scale and rotation included.
  Affine2D LocalToScreen() const;
  Vector2 ScreenToLocal(Vector2 screen) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // A short-lived squash around the rectangle's centre, on top of the local scale (a held
  // button shrinks while tweens own localScale).
  float pressScale = 1;

  // True for the rectangle of a root canvas: it always covers the whole screen.
  bool IsCanvasRoot() const;

  // A layout pass: while one is open, rect(), LocalToScreen() and IsCanvasRoot() keep what
  // they first computed in it, so walking a tree costs one computation per element instead of
  // one per ancestor and call. Open a pass only over code that changes no UI element, its
  // parents, components or activation (the UI's report and draw walks). Open(0) starts a new
  // pass and returns its id; Open(id) resumes that pass, for a walk that follows another with
  // nothing changed in between. Close() ends it: outside a pass everything is computed afresh.
  static uint64_t OpenLayoutPass(uint64_t resume = 0);
  static void CloseLayoutPass();
  // Tests: off computes afresh even inside a pass (the reference the pass is checked against).
  static void SetLayoutMemo(bool on);

 private:
  // The parent's rectangle (the screen for a root element), in the parent's space.
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  // Reconciles localPosition with anchoredPosition: an outside write of localPosition since the
  // last sync wins, otherwise localPosition follows anchoredPosition and the anchors.
  void Sync() const;
  // LocalToScreen computed afresh (the parent's through LocalToScreen).
  Affine2D ScreenMap() const;

  mutable Vector2 anchored_{0, 0};
  mutable Vector3 written_{0, 0, 0};

  // What this pass computed (stamped with the pass id; 0: nothing kept).
  mutable uint64_t rootPass_ = 0, rectPass_ = 0, screenPass_ = 0;
  mutable bool root_ = false;
  mutable Rect rect_;
  mutable Affine2D screen_;
};

}  // namespace eng
