// The UI's report and draw walks keep each element's rectangle and screen mapping for the
// frame (a layout pass). Whatever changed before the frame must show in it: each case draws a
// nested tree once, changes one thing, and draws again; that frame must be the same to the bit
// as one drawn with every rectangle computed afresh, with the faces reported or not.
#include "UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/tween/TweenOn.h"
#include "engine/ui/Text.h"
#include "tests/support/FramePixels.h"

#include <functional>
#include <string>
#include <vector>

namespace eng::uitest {
namespace {

// Builds one nested UI tree, changes it through the pointers kept here, and compares a frame drawn
// with remembered layout against one drawn without. Build fills the struct, a PassCase edits the
// live objects behind it, and the parameterised test draws before the change, after it, and once
// more with the memo off. The pointers do not own their objects, and a case may destroy what one
// points to, so nothing reads the tree after the change has run.
struct Tree {
  RectTransform* frame;  // stretched inside the canvas; everything else hangs below it
  RectTransform* panel;  // anchored to a part of the frame, off-centre pivot
  RectTransform* tile;   // anchored to the panel's corner, a rounded face
  RectTransform* side;   // beside the frame, under the canvas
  RectTransform* inner;  // a canvas inside the canvas
};

// One change to the tree, run after the first frame has been drawn so that there is remembered
// layout to go stale. It may also step the world or draw frames itself.
struct PassCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string label;
  std::function<void(Tree&)> change;
};

// GoogleTest finds this by argument type and prints the label in place of the struct's raw bytes;
// it has to stay in PassCase's namespace.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.label; }

class LayoutPassTest
    : public DrawnUiTest,
      public ::testing::WithParamInterface<std::tuple<PassCase, bool /*occlusion*/>> {
 protected:
  static Image* Paint(RectTransform* rt, Color c) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->setColor(c);
    return img;
  }

  // Each level takes its place from the one above, so a change to the frame has to travel through
  // panel and tile down to the leaf. The zero sizes passed to Box are placeholders where
  // stretching or anchors set the size afterwards.
  static Tree Build() {
    Tree t;
    GameObject* ui = MakeCanvas(0, "ui")->gameObject();
    t.frame = Box(ui, "frame", {0, 0}, {0, 0});
    t.frame->Stretch(40);
    Paint(t.frame, Color::Hex(0xFFF8E1));
    t.panel = Box(t.frame->gameObject(), "panel", {0, 0}, {0, 0});
    // The anchors span 0.6 of the frame on both axes (0.8 - 0.2 and 0.9 - 0.3), and the negative
    // sizeDelta below trims that span, so the panel's size follows the frame's.
    t.panel->anchorMin = {0.2f, 0.3f};
    t.panel->anchorMax = {0.8f, 0.9f};
    t.panel->pivot = {0.3f, 0.7f};
    t.panel->sizeDelta = {-20, -10};
    t.panel->setAnchoredPosition({12, -8});
    Paint(t.panel, Color::Hex(0x4FC3F7));
    t.tile = Box(t.panel->gameObject(), "tile", {0, 0}, {90, 60});
    t.tile->Anchor({1, 0}, {-60, 45});
    Paint(t.tile, Color::Hex(0xFF7043))->cornerRadius = 10;
    RectTransform* leaf = Box(t.tile->gameObject(), "leaf", {0, 0}, {0, 0});
    leaf->Stretch(8);
    // Translucent, so the pixels here also depend on the tile and panel beneath.
    Paint(leaf, Color{0.2f, 0.5f, 0.2f, 0.7f});
    RectTransform* turned = Box(t.panel->gameObject(), "turned", {-80, 20}, {70, 50});
    // A turned element needs its full screen mapping, not just an upright rectangle.
    turned->setLocalEulerAngles({0, 0, 15});
    Paint(turned, Color::Hex(0x9575CD));
    auto* label =
        Box(t.tile->gameObject(), "label", {0, 0}, {80, 30})->gameObject()->AddComponent<Text>();
    label->text = "go";
    label->fontSize = 20;
    t.side = Box(ui, "side", {-480, -230}, {220, 160});
    Paint(t.side, Color::Hex(0x66BB6A));
    t.inner = Box(t.frame->gameObject(), "inner", {300, -150}, {160, 100});
    t.inner->gameObject()->AddComponent<Canvas>();
    RectTransform* innerImg = Box(t.inner->gameObject(), "innerImg", {0, 0}, {0, 0});
    innerImg->Stretch(10);
    Paint(innerImg, Color::Hex(0xE53935));
    return t;
  }
};

TEST_P(LayoutPassTest, AFrameShowsEveryChangeMadeBeforeIt) {
  const auto& [c, occlusion] = GetParam();
  Tree t = Build();
  Frames(1);  // awake and started
  Graphics::RenderFrame();
  const auto before = shots::FramePixels();
  c.change(t);
  Graphics::SetOcclusion(occlusion);
  Graphics::RenderFrame();
  const auto kept = shots::FramePixels();
  // Turned off only now, as the kept frame must be drawn with the memo still on. Nothing else
  // changes between the two draws, occlusion included, so a difference can only come from
  // remembered layout.
  RectTransform::SetLayoutMemo(false);
  Graphics::RenderFrame();
  const auto fresh = shots::FramePixels();
  // Without this, a change that leaves the picture alone would pass while testing nothing. It
  // compares with the fresh frame, so a stale kept frame is reported by the comparison below
  // instead.
  ASSERT_NE(before, fresh) << "the change shows in the picture";
  shots::ExpectSameFrame(fresh, kept);
}

Vector3 Plus(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// Advances the world directly, because the case lambdas are created outside the fixture.
void Step(int frames) {
  for (int i = 0; i < frames; ++i) World::Get().Frame(1.0 / 60);
}

// Combine runs each change with occlusion off and on: 16 changes make 32 tests.
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutPassTest,
    ::testing::Combine(
        ::testing::Values(
            PassCase{"MovedByAnchoredPosition",
                     [](Tree& t) { t.panel->setAnchoredPosition({40, -25}); }},
            PassCase{"MovedByLocalPosition",  // what tweens write
                     [](Tree& t) {
                       // Offsets the current value, since the local position already includes what
                       // the anchors and pivot gave it.
                       t.panel->setLocalPosition(Plus(t.panel->localPosition(), {15, 10, 0}));
                     }},
            PassCase{"ParentResized", [](Tree& t) { t.frame->sizeDelta = {-200, -120}; }},
            PassCase{"ReAnchored",
                     [](Tree& t) {
                       // Moves the panel and also shrinks its span, from 0.6 by 0.6 of the frame
                       // to 0.4 by 0.5.
                       t.panel->anchorMin = {0.1f, 0.1f};
                       t.panel->anchorMax = {0.5f, 0.6f};
                     }},
            PassCase{"PivotMoved", [](Tree& t) { t.tile->pivot = {0, 1}; }},
            PassCase{"ParentScaled", [](Tree& t) { t.panel->setLocalScale({0.8f, 1.2f, 1}); }},
            PassCase{"Turned", [](Tree& t) { t.tile->setLocalEulerAngles({0, 0, 25}); }},
            PassCase{"Pressed", [](Tree& t) { t.tile->pressScale = 0.9f; }},
            PassCase{"ReParented", [](Tree& t) { t.tile->SetParent(t.side, false); }},
            PassCase{"Deactivated", [](Tree& t) { t.panel->gameObject()->SetActive(false); }},
            PassCase{"ResizedWhileInactive",
                     [](Tree& t) {
                       t.panel->gameObject()->SetActive(false);
                       // This extra frame is drawn without the panel's branch. The sizes then
                       // change while it is inactive, so rectangles remembered from before must
                       // not come back when it is reactivated.
                       Graphics::RenderFrame();
                       t.frame->sizeDelta = {-300, -200};
                       t.tile->sizeDelta = {120, 30};
                       t.panel->gameObject()->SetActive(true);
                     }},
            PassCase{"GraphicDisabled",
                     [](Tree& t) { t.tile->GetComponent<Image>()->setEnabled(false); }},
            PassCase{"InnerCanvasScaled",
                     [](Tree& t) { t.inner->setLocalScale({1.3f, 0.7f, 1}); }},
            PassCase{"CreatedThisFrame",
                     [](Tree& t) {
                       // No world frame runs between creating this object and drawing it, so the
                       // draw meets an element it has no remembered layout for.
                       auto* o = UI::CreateObject("new", t.tile->gameObject());
                       static_cast<RectTransform*>(o->transform())->sizeDelta = {40, 40};
                       o->AddComponent<Image>()->setColor(Color::Hex(0x1E88E5));
                     }},
            PassCase{"DestroyedLastFrame",
                     [](Tree& t) {
                       GameObject::Destroy(t.tile->gameObject());
                       // Lets a world frame pass after the Destroy call, before the next draw.
                       Step(1);
                     }},
            PassCase{"Tweened",
                     [](Tree& t) {
                       // Ten steps are about 0.17 s of the 0.5 s tween, so the frame is drawn
                       // while the panel is still on its way.
                       TweenOn::AnchorPos(t.panel, {100, 50}, 0.5f);
                       Step(10);
                     }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<PassCase, bool>>& info) {
      // Gives names such as Turned_Occluded and Turned_Whole; the suffix keeps the two runs of one
      // change distinct.
      return std::get<0>(info.param).label + (std::get<1>(info.param) ? "_Occluded" : "_Whole");
    });

}  // namespace
}  // namespace eng::uitest
