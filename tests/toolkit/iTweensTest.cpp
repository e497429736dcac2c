// The by-name tween wrapper: objects found by name, local or world space per operation, values
// set at once (with z written as 0), collection sprite colours and completions by name.
#include "toolkit/iTweens.h"

#include "engine/core/Transform.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "tests/toolkit/ToolkitTestKit.h"

#include <cmath>

using namespace eng;
using toolkit_test::ToolkitFixture;

namespace {

// Counts the completions that reach it by name.
class Listener : public Component {
 public:
  int next = 0;
  void Next() { ++next; }
  const OpTable* Ops() const override {
    // The tests pass "Next" as the completion name, so this key must match it.
    static OpTable t = OpTable().Add("Next", &Listener::Next);
    return &t;
  }
};

class iTweensTest : public ToolkitFixture {
 protected:
  // The base set-up comes first because it empties the world. With Parent at x 10, a local and a
  // world target give different results for Hand.
  void SetUp() override {
    ToolkitFixture::SetUp();
    parent = GameObject::Create("Parent");
    parent->transform()->setPosition({10, 0, 0});
    hand = GameObject::Create("Hand", parent);
    listener = GameObject::Create("Controller")->AddComponent<Listener>();
  }
  // These pointers do not own their objects. GoogleTest makes a new fixture object for each test,
  // and SetUp fills them again.
  GameObject* parent = nullptr;
  GameObject* hand = nullptr;
  Listener* listener = nullptr;
  iTweens ITween;  // each user keeps its own, as the games do
  static constexpr NamedEase kLinear = NamedEase::Linear;
};

TEST_F(iTweensTest, SetAtOnceOperationsWriteZeroIntoZ) {
  // The z values start at 3 and 5, so that the zeros written by the calls below can be seen.
  hand->transform()->setLocalScale({3, 3, 3});
  hand->transform()->setLocalPosition({1, 1, 5});
  ITween.LocalScale("Hand", 1, 1);
  ITween.LocalPosition("Hand", 2, -1);
  EXPECT_EQ(hand->transform()->localScale(), (Vector3{1, 1, 0}));
  EXPECT_EQ(hand->transform()->localPosition(), (Vector3{2, -1, 0}));
  ITween.LocalRotation("Hand", 0, 0, 30);
  EXPECT_NEAR(hand->transform()->localEulerAngles().z, 30, 1e-3);
  // With the parent turned by 10, a world angle of 45 must read as 45 - 10 = 35 in local space.
  parent->transform()->setEulerAngles({0, 0, 10});
  ITween.EulerAngleRotation("Hand", 0, 0, 45);
  EXPECT_NEAR(hand->transform()->eulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(hand->transform()->localEulerAngles().z, 35, 1e-3);
}

// Moves works in local space; MovesSpeed and MovesLoop in world space (the parent sits at x 10).
TEST_F(iTweensTest, MovesSplitLocalAndWorldSpace) {
  // All rows aim at (2, 3). In local space that is where Hand ends; in world space the parent's x
  // of 10 is taken off, so its local x ends at 2 - 10 = -8.
  struct Case {
    const char* label;
    std::function<void(iTweens&)> start;
    Vector3 wantLocal;
  } cases[] = {
      {"Moves",
       [](iTweens& it) { it.Moves("Hand", 2, 3, 0.5f, 0, kLinear, "Next", nullptr); },
       {2, 3, 0}},
      {"MovesSpeed",
       [](iTweens& it) { it.MovesSpeed("Hand", 2, 3, 20, 0, kLinear, "", nullptr); },
       {-8, 3, 0}},
      {"MovesLoop once",
       [](iTweens& it) {
         // Loop type None makes this a single run, so Hand comes to rest on the target and can be
         // compared like the other rows.
         it.MovesLoop("Hand", 2, 3, 0.5f, 0, kLinear, NamedLoopType::None, "", nullptr);
       },
       {-8, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The rows share one Hand, so each starts again from the parent's origin.
    hand->transform()->setLocalPosition({0, 0, 0});
    c.start(ITween);
    // 1.5 s is ample for every row: two take 0.5 s, and MovesSpeed covers about 8.5 units at 20
    // per second in roughly 0.43 s.
    Frames(90);
    const Vector3 p = hand->transform()->localPosition();
    EXPECT_NEAR(p.x, c.wantLocal.x, 1e-4);
    EXPECT_NEAR(p.y, c.wantLocal.y, 1e-4);
    EXPECT_NEAR(p.z, c.wantLocal.z, 1e-4);
  }
}

TEST_F(iTweensTest, CompletionCallsTheNamedOperationOnTheGivenObjectOnly) {
  // Hand gets a Listener with the same operation name, so a completion sent to the moving object
  // instead of the given one would be counted here.
  auto* own = hand->AddComponent<Listener>();
  // A quarter second of delay and a quarter second of scaling: frame 15 is still at the old size
  // and frame 30 completes.
  ITween.Scales("Hand", 2, 2, 0.25f, 0.25f, kLinear, "Next", listener->gameObject());
  Frames(15);
  EXPECT_EQ(hand->transform()->localScale(), (Vector3{1, 1, 1})) << "still in its delay";
  Frames(15);
  EXPECT_EQ(listener->next, 1);
  EXPECT_EQ(own->next, 0);
  EXPECT_EQ(hand->transform()->localScale(), (Vector3{2, 2, 1})) << "z is left alone";
}

TEST_F(iTweensTest, ClrSlowWithAnEmptyNameCallsNothing) {
  auto* spr = hand->AddComponent<CollectionSprite>();
  auto* own = hand->AddComponent<Listener>();
  ITween.ClrSlow("Hand", 0, 0.5f, 0, kLinear, "", listener->gameObject());
  // 15 of the fade's 30 frames, so a linear alpha is halfway from 1 to 0.
  Frames(15);
  EXPECT_NEAR(spr->color().a, 0.5f, 1e-4) << "a linear fade";
  Frames(30);
  EXPECT_NEAR(spr->color().a, 0, 1e-6);
  EXPECT_EQ(listener->next, 0);
  EXPECT_EQ(own->next, 0);
  // The same listener with a name does get its call, which shows that the silence above came from
  // the empty name. The fade needs 30 frames, and one is added to spare.
  ITween.ClrSlow("Hand", 1, 0.5f, 0, kLinear, "Next", listener->gameObject());
  Frames(31);
  EXPECT_EQ(listener->next, 1);
}

TEST_F(iTweensTest, RotationsWorldAndSpeedRotationsLocal) {
  // The turned parent separates the two spaces: 90 degrees in the world is only 60 in local terms.
  parent->transform()->setEulerAngles({0, 0, 30});
  ITween.Rotations("Hand", 90, 0.5f, 0, kLinear, "Next", listener->gameObject());
  Frames(31);
  EXPECT_NEAR(hand->transform()->eulerAngles().z, 90, 1e-2);
  EXPECT_EQ(listener->next, 1);
  hand->transform()->setLocalEulerAngles({0, 0, 0});
  // 45 degrees at 90 degrees per second: half a second.
  ITween.RotationsSpeed("Hand", 45, 90, 0, kLinear, "Next", listener->gameObject());
  // A quarter second at 90 degrees per second is 22.5 degrees, read in local space while the
  // parent stays at 30.
  Frames(15);
  EXPECT_NEAR(hand->transform()->localEulerAngles().z, 22.5f, 1e-2);
  Frames(16);
  EXPECT_NEAR(hand->transform()->localEulerAngles().z, 45, 1e-2);
  // The count runs on from the first rotation, so 2 means one completion from each call.
  EXPECT_EQ(listener->next, 2);
}

TEST_F(iTweensTest, ClrIngredientsReadsChannelsOutOf255) {
  auto* spr = hand->AddComponent<CollectionSprite>();
  // Alpha is out of 255 like the colour channels: 51 / 255 = 0.2.
  struct Case {
    float r, g, b, a;
    Color want;
  } cases[] = {
      {255, 128, 0, 255, {1, 128 / 255.0f, 0, 1}},  // opaque orange
      {255, 128, 0, 0, {1, 128 / 255.0f, 0, 0}},    // invisible
      {0, 0, 0, 51, {0, 0, 0, 0.2f}},
  };
  for (const Case& c : cases) {
    ITween.ClrIngredients("Hand", c.r, c.g, c.b, c.a);
    const Color got = spr->color();
    EXPECT_NEAR(got.r, c.want.r, 1e-6);
    EXPECT_NEAR(got.g, c.want.g, 1e-6);
    EXPECT_NEAR(got.b, c.want.b, 1e-6);
    EXPECT_NEAR(got.a, c.want.a, 1e-6);
  }
  // Unlike the call above, Clr takes alpha as a fraction from 0 to 1. It also writes white,
  // replacing the black left by the last row.
  ITween.Clr("Hand", 0.4f);
  EXPECT_EQ(spr->color(), (Color{1, 1, 1, 0.4f}));
}

TEST_F(iTweensTest, ChangeSpriteAndSortingOrderOnTheCollectionSprite) {
  auto* spr = hand->AddComponent<CollectionSprite>();
  spr->collection = std::make_shared<SpriteCollection>();
  spr->collection->Add("left-rock", std::make_shared<Sprite>());
  spr->collection->Add("left-papper", std::make_shared<Sprite>());
  // The second entry is asked for, so that merely showing the first one in the collection would
  // not pass. The name must match the key exactly as spelled.
  ITween.ChangeSprite("Hand", "left-papper");
  EXPECT_EQ(spr->CurrentSprite(), "left-papper");
  ITween.SortingOrders("Hand", 7);
  EXPECT_EQ(spr->sortingOrder(), 7);
}

TEST_F(iTweensTest, UnknownOrInactiveNamesLogAndDoNothing) {
  ITween.Moves("Nobody", 1, 1, 0.1f, 0, kLinear, "Next", listener->gameObject());
  ITween.LocalScale("Nobody", 1, 1);
  ITween.Clr("Hand", 0.5f);  // no collection sprite on it
  // Hand still exists, but the lookup by name must not reach it while it is inactive.
  hand->SetActive(false);
  ITween.LocalPosition("Hand", 5, 5);
  Frames(10);
  // One line for each of the four calls: two unknown names, one object without a collection sprite
  // and one inactive object.
  EXPECT_EQ(Lines("error").size(), 4u);
  EXPECT_EQ(hand->transform()->localPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(listener->next, 0);
}

TEST_F(iTweensTest, ByNameTweensStopWhileTimeIsStopped) {
  Time::setTimeScale(0);
  ITween.Scales("Hand", 3, 3, 0.2f, 0, kLinear, "Next", listener->gameObject());
  // The tween needs only 0.2 s, or 12 frames, so on unscaled time it would have finished long
  // before this.
  Frames(30);
  EXPECT_EQ(hand->transform()->localScale(), (Vector3{1, 1, 1}));
  Time::setTimeScale(1);
  // The 12 frames of the tween and one to spare: the stopped time did not count towards it.
  Frames(13);
  EXPECT_EQ(listener->next, 1);
}

}  // namespace
