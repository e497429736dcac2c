/*
 * Computes where UI elements land on the screen. rect() and LocalToScreen() recurse up through the
 * parents to a root canvas or the plain screen, and Sync() settles localPosition against the
 * anchors before a position is used. While a layout pass is open, results are stored on the
 * element with the pass id and reused as long as the id matches, so nothing they depend on may
 * change until the pass closes.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kW = static_cast<float>(Graphics::kWidth);
constexpr float kH = static_cast<float>(Graphics::kHeight);

// The screen in UI space: centred on the origin, y up.
constexpr Rect kScreenRect{-kW * 0.5f, -kH * 0.5f, kW, kH};
// UI space of a root canvas (origin at the screen centre, y up) to screen pixels.
constexpr Affine2D kScreenBase{1, 0, 0, -1, kW * 0.5f, kH * 0.5f};

const RectTransform* ParentRectTransform(const RectTransform& t) {
  return t.parent() ? KindOf<const RectTransform>(t.parent()) : nullptr;
}

// The open layout pass (0: none) and the last id given, which only grows, so a stamp left on an
// element by an earlier pass never matches a later one.
uint64_t gPass = 0;
uint64_t gLastPass = 0;
bool gMemo = true;
// gLastPass is not reset: ids starting again at 1 could match stamps on elements that outlive the
// reset.
[[maybe_unused]] const bool kPassReset = RunState::Register(
    "RectTransform layout pass",
    [] {
      gPass = 0;
      gMemo = true;
    },
    RunState::Phase::Engine);

}  // namespace

uint64_t RectTransform::OpenLayoutPass(uint64_t resume) {
  // With 7 as the last id, 7 resumes that pass, while 0 or an id not yet given out opens 8.
  gPass = resume != 0 && resume <= gLastPass ? resume : ++gLastPass;
  if (!gMemo) gPass = 0;
  return gPass != 0 ? gPass : resume;
}

void RectTransform::CloseLayoutPass() { gPass = 0; }

void RectTransform::SetLayoutMemo(bool on) {
  gMemo = on;
  if (!on) gPass = 0;
}

Affine2D Affine2D::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
  Affine2D r{d / det, -b / det, -c / det, a / det, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2D Affine2D::Rotate(float degrees) {
  float s = std::sin(degrees * kDeg2Rad), co = std::cos(degrees * kDeg2Rad);
  return {co, s, -s, co, 0, 0};
}

bool RectTransform::IsCanvasRoot() const {
  if (gPass != 0 && rootPass_ == gPass) return root_;
  // Any canvas of the object answers the same: whether a canvas sits above the object.
  Canvas* canvas = nullptr;
  if (GameObject* o = gameObject())
    o->ForEachComponentOf<Canvas>([&canvas](Canvas* c) {
      if (!canvas) canvas = c;
    });
  const bool root = canvas && canvas->isRootCanvas();
  root_ = root;
  rootPass_ = gPass;
  return root;
}

Rect RectTransform::ParentRect() const {
  if (IsCanvasRoot()) return kScreenRect;
  const RectTransform* p = ParentRectTransform(*this);
  return p ? p->rect() : kScreenRect;
}

// The point, in the parent's space, from which anchoredPosition is measured. In a parent spanning
// -200 to 200, anchors 0 and 0.5 give lo = -200 and hi = 0, and a pivot of 0.5 puts it at -100.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

void RectTransform::Sync() const {
  Vector3 lp = localPosition();
  Vector2 ref = AnchorReference();
  // A position other than the last one written here came from outside. With the reference at -100
  // and an offset of 30, written_ is -70: an outside write of -50 makes the offset 50, while
  // anchors moving the reference to 0 keep the offset and move the element to 30.
  if (!(lp == written_)) anchored_ = {lp.x - ref.x, lp.y - ref.y};
  Vector3 want{ref.x + anchored_.x, ref.y + anchored_.y, lp.z};
  if (!(want == lp)) const_cast<RectTransform*>(this)->setLocalPosition(want);
  written_ = want;
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::setAnchoredPosition(Vector2 p) {
  Sync();
  anchored_ = p;
  Vector2 ref = AnchorReference();
  Vector3 want{ref.x + p.x, ref.y + p.y, localPosition().z};
  setLocalPosition(want);
  // Marks the position as our own. Otherwise an anchor change before the next Sync() would look
  // like an outside write and alter the offset.
  written_ = want;
}

// Solves the size formula of rect() for sizeDelta: in a 400-wide parent with anchors 0 and 1, a
// width of 300 needs -100.
void RectTransform::SetSize(Vector2 size) {
  Rect pr = ParentRect();
  sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * pr.width,
               size.y - (anchorMax.y - anchorMin.y) * pr.height};
}

void RectTransform::Stretch(float inset) {
  Sync();
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-2 * inset, -2 * inset};
  setAnchoredPosition({0, 0});
}

void RectTransform::Anchor(Vector2 anchorAndPivot, Vector2 offset) {
  Sync();
  anchorMin = anchorMax = pivot = anchorAndPivot;
  setAnchoredPosition(offset);
}

Rect RectTransform::rect() const {
  if (gPass != 0 && rectPass_ == gPass) return rect_;
  Rect r = kScreenRect;
  if (!IsCanvasRoot()) {
    Rect pr = ParentRect();
    Vector2 size{(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x,
                 (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
    r = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  rect_ = r;
  rectPass_ = gPass;
  return r;
}

Affine2D RectTransform::LocalToScreen() const {
  if (gPass != 0 && screenPass_ == gPass) return screen_;
  const Affine2D m = ScreenMap();
  screen_ = m;
  screenPass_ = gPass;
  return m;
}

Affine2D RectTransform::ScreenMap() const {
  if (IsCanvasRoot()) return kScreenBase;
  const RectTransform* p = ParentRectTransform(*this);
  Affine2D m = p ? p->LocalToScreen() : kScreenBase;
  // Has to run before localPosition() is read, or a change of anchors or parent size would not
  // show yet.
  Sync();
  Vector3 lp = localPosition();
  Vector3 s = localScale();
  // Applied right to left: scale, then turn, both about the pivot, then the move into the parent's
  // space.
  m = m * Affine2D::Translate({lp.x, lp.y}) * Affine2D::Rotate(localEulerAngles().z) *
      Affine2D::Scale({s.x, s.y});
  // The two shifts hold the centre still: with the pivot at the left edge, a width of 100 at 0.9
  // spans 5 to 95.
  if (pressScale != 1) {
    Vector2 c = rect().center();
    m = m * Affine2D::Translate(c) * Affine2D::Scale({pressScale, pressScale}) *
        Affine2D::Translate(-c);
  }
  return m;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
  Affine2D m = LocalToScreen();
  Rect r = rect();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.y})};
}

Rect RectTransform::ScreenRect() const {
  auto c = ScreenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenCenter() const { return LocalToScreen().Apply(rect().center()); }

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  return LocalToScreen().Inverse().Apply(screen);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Affine2D m = LocalToScreen();
  // Inverse() would map any point to the origin, which is the pivot and lies inside the rectangle
  // for pivots from 0 to 1.
  if (std::fabs(m.Determinant()) < 1e-12f) return false;  // scaled to nothing
  return rect().Contains(m.Inverse().Apply(screen));
}

}  // namespace eng
