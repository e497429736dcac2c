// Where anchors, pivots, sizes, nesting, scale and rotation put a rectangle on the screen.
#include "engine/ui/RectTransform.h"

#include "UiTestSupport.h"

#include <optional>

namespace eng::uitest {
namespace {

// Builds small hierarchies under a canvas and compares where the engine puts each rectangle with
// numbers worked out for a 1280 by 720 screen. A Placement holds the layout inputs, Place copies
// them onto a new RectTransform, and the tests read the outcome back as a screen rectangle, a
// position or a hit. The defaults describe a centred 100 by 100 box, so a table row can name just
// what differs. Rows without field names depend on the declaration order of Placement's fields.
struct Placement {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vector2 pos{0, 0}, size{100, 100};
  Vector2 scale{1, 1};
  float rotZ = 0;
};

struct ScreenRectCase {
  const char* what;
  std::optional<Placement> parent;  // under the canvas; the child goes under it when given
  Placement child;
  Rect expected;  // screen pixels, top left, y down
};

RectTransform* Place(GameObject* parent, const Placement& p) {
  auto* rt = static_cast<RectTransform*>(UI::CreateObject("r", parent)->transform());
  rt->anchorMin = p.anchorMin;
  rt->anchorMax = p.anchorMax;
  rt->pivot = p.pivot;
  // The size is added to the span between the anchors: -48 on anchors stretched over the 1280 px
  // canvas gives a width of 1232, while equal anchors give the size itself.
  rt->sizeDelta = p.size;
  rt->setAnchoredPosition(p.pos);
  rt->setLocalScale({p.scale.x, p.scale.y, 1});
  // Positive angles turn counter-clockwise as seen on screen, since UI space has y up.
  rt->setLocalEulerAngles({0, 0, p.rotZ});
  return rt;
}

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotsAndParents) {
  // Expected y is the top edge measured downwards. For the child at its parent's bottom-left, the
  // parent's left edge is 640 + 100 - 200 = 540 and its bottom 360 + 100 = 460, so the child
  // starts at x 550 and its top is 460 - 10 - 50 = 400.
  const ScreenRectCase cases[] = {
      {"centred", std::nullopt, {.size = {200, 100}}, {540, 310, 200, 100}},
      {"positive y moves up",
       std::nullopt,
       {.pos = {100, 50}, .size = {200, 100}},
       {640, 260, 200, 100}},
      {"bottom-left corner, inset",
       std::nullopt,
       {{0, 0}, {0, 0}, {0, 0}, {24, 24}, {120, 120}},
       {24, 576, 120, 120}},
      {"top-right corner, inset",
       std::nullopt,
       {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {80, 80}},
       {1176, 24, 80, 80}},
      {"stretched with margins",
       std::nullopt,
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-48, -48}},
       {24, 24, 1232, 672}},
      {"top strip", std::nullopt, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}}, {0, 0, 1280, 100}},
      {"pivot at the right edge",
       std::nullopt,
       {.pivot = {1, 0.5f}, .size = {200, 100}},
       {440, 310, 200, 100}},
      {"child at its parent's bottom-left",
       Placement{.pos = {100, 0}, .size = {400, 200}},
       {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}},
       {550, 400, 50, 50}},
      {"child stretched in a parent with an off-centre pivot",
       Placement{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200}},
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
       {110, 430, 280, 180}},
      {"parent scaled twice around its centre",
       Placement{.size = {200, 100}, .scale = {2, 2}},
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       {440, 260, 400, 200}},
      {"child offset inside a scaled parent moves twice as far",
       Placement{.size = {200, 100}, .scale = {2, 2}},
       {.pos = {10, 10}, .size = {20, 20}},
       {640, 320, 40, 40}},
      {"quarter turn swaps the bounds",
       std::nullopt,
       {.size = {200, 100}, .rotZ = 90},
       {590, 260, 100, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from an empty world, so objects of the row before cannot affect it.
    World::Get().Clear();
    GameObject* root = MakeCanvas()->gameObject();
    GameObject* parent = c.parent ? Place(root, *c.parent)->gameObject() : root;
    Rect got = Place(parent, c.child)->ScreenRect();
    EXPECT_NEAR(got.x, c.expected.x, 0.01f);
    EXPECT_NEAR(got.y, c.expected.y, 0.01f);
    EXPECT_NEAR(got.width, c.expected.width, 0.01f);
    EXPECT_NEAR(got.height, c.expected.height, 0.01f);
  }
}

TEST_F(RectTransformTest, LocalPositionWritesMoveLikeAnchoredPosition) {
  GameObject* root = MakeCanvas()->gameObject();
  auto* rt = Place(root, {{0, 0}, {0, 0}, {0, 0}, {24, 24}, {120, 120}});
  // Relative to the canvas centre the pivot sits at (-616, -336).
  Vector3 lp = rt->localPosition();
  EXPECT_FLOAT_EQ(lp.x, -616);
  EXPECT_FLOAT_EQ(lp.y, -336);
  rt->setLocalPosition(lp + Vector3{10, 20, 0});  // what a move tween does
  // The 10 and 20 written to localPosition arrive in full in the anchored position: 24 + 10 and 24
  // + 20.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{34, 44}));
  EXPECT_NEAR(rt->ScreenRect().x, 34, 0.01f);
  EXPECT_NEAR(rt->ScreenRect().y, 720 - 44 - 120, 0.01f);
  // Moving the anchors keeps the offset from them and moves localPosition along.
  rt->anchorMin = rt->anchorMax = {1, 0};
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{34, 44}));
  EXPECT_FLOAT_EQ(rt->localPosition().x, 640 + 34);
  // The anchor is now the bottom-right corner, and ScreenRect is not clipped to the screen.
  EXPECT_NEAR(rt->ScreenRect().x, 1280 + 34, 0.01f);
}

TEST_F(RectTransformTest, ParentResizeCarriesAnchoredChildren) {
  GameObject* root = MakeCanvas()->gameObject();
  auto* parent = Place(root, {.size = {200, 200}});
  auto* child = Place(parent->gameObject(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}});
  // The parent's right edge is at 640 + 100 = 740, and the child's right edge is pinned to it, 20
  // px wide.
  EXPECT_NEAR(child->ScreenRect().x, 720, 0.01f);
  parent->sizeDelta = {400, 200};  // the top-right corner moves 100 px right
  EXPECT_NEAR(child->ScreenRect().x, 820, 0.01f);
}

TEST_F(RectTransformTest, HitTestUsesTheRotatedShapeNotItsBounds) {
  GameObject* root = MakeCanvas()->gameObject();
  auto* bar = Place(root, {.size = {400, 40}, .rotZ = 45});
  EXPECT_TRUE(bar->ContainsScreenPoint(ScreenOf({100, 100})));    // along the diagonal
  // The bounds reach about 156 px from the centre each way, but this point is 141 px off the bar's
  // long axis, far beyond its half height of 20.
  EXPECT_FALSE(bar->ContainsScreenPoint(ScreenOf({100, -100})));  // inside the bounds only
  auto* squashed = Place(root, {.pos = {-400, 0}, .size = {100, 100}, .scale = {0, 0}});
  // A zero scale cannot be inverted, so even the rectangle's own centre must miss.
  EXPECT_FALSE(squashed->ContainsScreenPoint(ScreenOf({-400, 0})));
}

}  // namespace
}  // namespace eng::uitest
