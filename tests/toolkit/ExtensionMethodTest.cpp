// Object shortcuts and the coloured console lines.
#include "toolkit/ExtensionMethod.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "tests/toolkit/ToolkitTestKit.h"
#include "toolkit/Echo.h"

using namespace eng;
using toolkit_test::ToolkitFixture;

namespace {

// Drives the object shortcuts and the coloured log calls on real engine objects, then reads the
// outcome back from those objects or from the captured log. The shortcuts are tried with a live
// object and with null, since both must be accepted. Re-parenting is tested as a round trip in
// which the second call is given the holder that the first one made. Destruction takes effect only
// once a frame has run, so a test that destroys something keeps a Ref and steps a frame before it
// looks.
class ExtensionMethodTest : public ToolkitFixture {};

TEST_F(ExtensionMethodTest, ShortcutsShowHideFetchAndDestroy) {
  GameObject* o = GameObject::Create("item");
  EXPECT_EQ(ExtensionMethod::Get2DCollider(o), nullptr);
  auto* box = o->AddComponent<BoxCollider2D>();
  EXPECT_EQ(ExtensionMethod::Get2DCollider(o), box);
  ExtensionMethod::UnActive(o);
  EXPECT_FALSE(o->activeSelf());
  ExtensionMethod::Active(o);
  EXPECT_TRUE(o->activeSelf());
  // The Ref is taken before the destroy because it turns false once the object is gone, whereas
  // the raw pointer cannot tell.
  Ref<GameObject> ref(o);
  ExtensionMethod::Destory(o);
  Frames(1);
  EXPECT_FALSE(ref);
  // Empty objects are ignored.
  EXPECT_EQ(ExtensionMethod::Get2DCollider(nullptr), nullptr);
  ExtensionMethod::Active(nullptr);
  ExtensionMethod::Destory(nullptr);
  ExtensionMethod::ResetTranform(nullptr);
}

TEST_F(ExtensionMethodTest, ResetTranformPutsTheItemAtItsParentWithTheSmallScale) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->setPosition({4, 5, 0});
  GameObject* o = GameObject::Create("item", parent);
  o->transform()->setLocalPosition({1, 2, 3});
  ExtensionMethod::ResetTranform(o->transform());
  EXPECT_EQ(o->transform()->localPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(o->transform()->localScale(), (Vector3{0.004f, 0.004000001f, 0.004f}));
}

TEST_F(ExtensionMethodTest, MakeChildAndUnChildItKeepWorldPositions) {
  GameObject* original = GameObject::Create("original");
  original->transform()->setPosition({10, 0, 0});
  GameObject* item = GameObject::Create("item", original);
  item->transform()->setPosition({12, 3, 0});

  // No holder is passed, so the call has to make one at (5, 5, 0). The item keeps its world place,
  // which puts it at a local offset of (7, -2, 0) from the new holder.
  ExtensionMethod::MakeChild(item->transform(), nullptr, original, true, {5, 5, 0});
  Transform* holder = item->transform()->parent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->gameObject()->name, "Temp Holder");
  EXPECT_EQ(holder->parent(), original->transform());
  EXPECT_EQ(holder->position(), (Vector3{5, 5, 0}));
  EXPECT_EQ(item->transform()->position(), (Vector3{12, 3, 0}));

  Ref<GameObject> holderRef(holder->gameObject());
  // The item must be back under original before the holder dies, because destroying a parent takes
  // its children along. The frame stepped below lets the destroy happen and would show a wrong
  // order.
  ExtensionMethod::UnChildIt(item->transform(), holder->gameObject(), original, false);
  EXPECT_EQ(item->transform()->parent(), original->transform());
  EXPECT_EQ(item->transform()->position(), (Vector3{12, 3, 0}));
  Frames(1);
  EXPECT_FALSE(holderRef);
  EXPECT_TRUE(item->alive()) << "the item is no longer under the holder it destroyed";

  // Without a holder nothing happens.
  GameObject* other = GameObject::Create("other");
  ExtensionMethod::UnChildIt(item->transform(), nullptr, other, false);
  EXPECT_EQ(item->transform()->parent(), original->transform());
}

TEST_F(ExtensionMethodTest, EchoWritesOneMarkedUpLinePerCall) {
  Echo::EchoWhite("plain");
  Echo::EchoRed("r");
  Echo::EchoYellow("y");
  Echo::EchoGreen("g");
  Echo::EchoBlue("b");
  Echo::EchoBlack("k");
  // Comparing the whole list proves the order and that no call writes an extra line. White is the
  // plain case without a colour tag.
  EXPECT_EQ(Lines("info"),
            (std::vector<std::string>{"plain", "<color=red>r</color>", "<color=yellow>y</color>",
                                      "<color=green>g</color>", "<color=blue>b</color>",
                                      "<color=black>k</color>"}));
}

}  // namespace
