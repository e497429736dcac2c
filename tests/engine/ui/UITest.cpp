// The UI raycast: which graphics a screen point hits, in which order, and what it skips.
#include "engine/ui/UI.h"

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <vector>

namespace eng::uitest {
namespace {

class UIRaycastTest : public UiTest {
 protected:
  static std::vector<std::string> HitNames(Vector2 screen) {
    std::vector<std::string> out;
    for (Graphic* g : UI::RaycastAll(screen)) out.push_back(g->name());
    return out;
  }
  using Names = std::vector<std::string>;
};

TEST_F(UIRaycastTest, TopmostFirstAcrossSiblingsChildrenAndCanvases) {
  // Created first but sorted above: the high canvas wins over everything of the low one.
  GameObject* high = MakeCanvas(5, "High")->gameObject();
  GameObject* low = MakeCanvas(0, "Low")->gameObject();
  GameObject* lowLater = MakeCanvas(0, "LowLater")->gameObject();
  ImageBox(high, "popup", {0, 0}, {100, 100});
  Image* back = ImageBox(low, "back", {0, 0}, {400, 400});
  ImageBox(back->gameObject(), "backChild", {0, 0}, {50, 50});
  ImageBox(low, "front", {0, 0}, {200, 200});
  ImageBox(lowLater, "sameOrderLater", {150, 150}, {100, 100});

  EXPECT_EQ(HitNames(ScreenOf({0, 0})), (Names{"popup", "front", "backChild", "back"}));
  EXPECT_EQ(HitNames(ScreenOf({80, 80})), (Names{"front", "back"}));
  // Equal sorting orders: the later canvas draws on top.
  EXPECT_EQ(HitNames(ScreenOf({120, 120})), (Names{"sameOrderLater", "back"}));
  EXPECT_TRUE(HitNames(ScreenOf({300, 300})).empty());
}

TEST_F(UIRaycastTest, SkipsNonTargetsInactiveDisabledAndNonBlockingGroups) {
  GameObject* root = MakeCanvas()->gameObject();
  ImageBox(root, "base", {0, 0}, {600, 600});
  ImageBox(root, "decor", {0, 0}, {100, 100})->raycastTarget = false;
  auto* label = Box(root, "label", {0, 0}, {100, 100})->gameObject()->AddComponent<Text>();
  label->text = "Hi";  // texts are not targets unless asked
  ImageBox(root, "hidden", {0, 0}, {100, 100})->gameObject()->SetActive(false);
  ImageBox(root, "off", {0, 0}, {100, 100})->setEnabled(false);

  GameObject* passThrough = Box(root, "passThrough", {0, 0}, {300, 300})->gameObject();
  passThrough->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  ImageBox(passThrough, "inPassThrough", {0, 0}, {100, 100});

  GameObject* invisible = Box(root, "invisible", {0, 0}, {300, 300})->gameObject();
  invisible->AddComponent<CanvasGroup>()->alpha = 0;
  ImageBox(invisible, "inInvisible", {0, 0}, {100, 100});

  EXPECT_EQ(HitNames(ScreenOf({0, 0})), (Names{"inInvisible", "base"}));

  // A parent deactivated hides its children too; a canvas object deactivated hides all.
  invisible->SetActive(false);
  EXPECT_EQ(HitNames(ScreenOf({0, 0})), (Names{"base"}));
  root->SetActive(false);
  EXPECT_TRUE(HitNames(ScreenOf({0, 0})).empty());
  EXPECT_EQ(World::Get().PickUi(ScreenOf({0, 0})), nullptr);
}

TEST_F(UIRaycastTest, PointerOverUiFollowsThePointer) {
  GameObject* root = MakeCanvas()->gameObject();
  ImageBox(root, "corner", {-500, 250}, {120, 120});
  Input::QueuePointerMove(ScreenOf({-500, 250}));
  Frames(1);
  EXPECT_TRUE(UI::IsPointerOverUI());
  Input::QueuePointerMove(ScreenOf({0, 0}));
  Frames(1);
  EXPECT_FALSE(UI::IsPointerOverUI());
}

}  // namespace
}  // namespace eng::uitest
