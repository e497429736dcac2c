// Sprite sizes, pivots, flips and bounds; collections and collection sprites.
#include "engine/render/CollectionSprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"

#include "RenderTestSupport.h"

namespace eng::test {
namespace {

class SpriteTest : public RenderTest {};

// One placement of the sprite and the world box expected for it. The pivot is a fraction of the
// picture, from (0, 0) at the bottom left to (1, 1) at the top right, and it is the point that
// lands on the position.
struct BoundsCase {
  const char* label;
  Vector2 pivot;
  Vector3 position, scale;
  float angleZ;
  bool flipX;
  Vector3 min, max;
};

// A 200x100 picture at 100 pixels per unit is 2 x 1 world units.
TEST_F(SpriteTest, BoundsFollowPivotScaleRotationAndFlip) {
  auto tex = SolidTexture(200, 100);
  // Scaled by (2, 3), the 2 x 1 picture is 4 x 3 and runs from (1, 1) to (5, 4). The quarter turn
  // swaps width and height, giving 3 - 0.5 to 3 + 0.5 in x. The flip turns x from 1..3 into -1..1,
  // as the pivot stays at 1. A negative scale must still give min below max.
  const BoundsCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0, false, {-1, -0.5f, 0}, {1, 0.5f, 0}},
      {"bottom left pivot, scaled", {0, 0}, {1, 1, 0}, {2, 3, 1}, 0, false, {1, 1, 0}, {5, 4, 0}},
      {"top right pivot", {1, 1}, {0, 0, 2}, {1, 1, 1}, 0, false, {-2, -1, 2}, {0, 0, 2}},
      {"quarter turn", {0.5f, 0.5f}, {3, 0, 0}, {1, 1, 1}, 90, false, {2.5f, -1, 0}, {3.5f, 1, 0}},
      {"flip mirrors around the pivot",
       {0, 0},
       {1, 1, 0},
       {1, 1, 1},
       0,
       true,
       {-1, 1, 0},
       {1, 2, 0}},
      {"negative scale", {0, 0.5f}, {0, 0, 0}, {-1, 1, 1}, 0, false, {-2, -0.5f, 0}, {0, 0.5f, 0}},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto* o = GameObject::Create("s");
    o->transform()->setPosition(c.position);
    o->transform()->setLocalScale(c.scale);
    o->transform()->setEulerAngles({0, 0, c.angleZ});
    auto* sr = o->AddComponent<SpriteRenderer>();
    // No sub-rectangle means the whole texture is the picture.
    sr->sprite = Sprite::Create(tex, std::nullopt, c.pivot, 100);
    sr->flipX = c.flipX;
    Bounds b = sr->bounds();
    // Depth is compared too: a flat sprite has the same min and max z, taken from its position, as
    // the case at z = 2 shows.
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.min[k], c.min[k], 1e-4f) << "axis " << k;
      EXPECT_NEAR(b.max[k], c.max[k], 1e-4f) << "axis " << k;
    }
  }
}

TEST_F(SpriteTest, BoundsFollowTheParentScale) {
  auto* parent = GameObject::Create("parent");
  parent->transform()->setLocalScale({2, 2, 1});
  parent->transform()->setPosition({1, 0, 0});
  auto* child = GameObject::Create("child", parent);
  child->transform()->setLocalPosition({1, 0, 0});
  auto* sr = child->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(SolidTexture(50, 100), std::nullopt, {0.5f, 0.5f}, 50);
  Bounds b = sr->bounds();
  // The parent's scale also stretches the child's offset: 1 + 2 * 1 = 3. The picture is 1 x 2
  // units, doubled to 2 x 4, and the extents are half of that.
  EXPECT_NEAR(b.Center().x, 3, 1e-4f);
  EXPECT_NEAR(Extents(b).x, 1, 1e-4f);
  EXPECT_NEAR(Extents(b).y, 2, 1e-4f);
}

TEST_F(SpriteTest, AtlasSubRectSetsTheSize) {
  auto tex = SolidTexture(256, 128);
  auto atlas = std::make_shared<SpriteCollection>();
  atlas->Add("wide", Sprite::Create(tex, SDL_Rect{0, 0, 200, 50}, {0.5f, 0.5f}, 100));
  // The size comes from the 200 x 50 rectangle, not from the texture, which would give 2.56 x
  // 1.28.
  EXPECT_EQ(atlas->Get("wide")->size(), (Vector2{2, 0.5f}));
  EXPECT_EQ(atlas->Get("nope"), nullptr);
}

TEST_F(SpriteTest, CollectionFramesAreNamedAfterTheirFiles) {
  auto c = SpriteCollection::FromFiles(
      {"handgame/left-rock.svg", "handgame/left-papper.svg", "handgame/left-secor.svg"});
  ASSERT_EQ(c->count(), 3);
  EXPECT_EQ(c->NameAt(0), "left-rock");
  EXPECT_EQ(c->IndexOf("left-secor"), 2);
  // A placeholder texture would still have a name and a place in the collection, so the names
  // alone don't prove that the picture was loaded.
  EXPECT_FALSE(c->Get("left-papper")->texture->placeholder);
  EXPECT_TRUE(Trace::OfKind("log").empty());
}

TEST_F(SpriteTest, CollectionSpriteSwitchesFramesAndKeepsItOnAnUnknownName) {
  auto c = std::make_shared<SpriteCollection>();
  c->Add("small", Sprite::Create(SolidTexture(100, 100)));
  c->Add("big", Sprite::Create(SolidTexture(300, 100)));
  auto* cs = GameObject::Create("hand")->AddComponent<CollectionSprite>();
  cs->collection = c;
  EXPECT_EQ(cs->CurrentSprite(), "");
  EXPECT_TRUE(cs->SetSprite("big"));
  cs->scale = {2, 1, 1};
  // The component's own scale counts without touching the transform: 300 pixels at the default 100
  // per unit are 3 units, doubled to 6, half of which is 3.
  EXPECT_NEAR(Extents(cs->bounds()).x, 3, 1e-4f);
  EXPECT_FALSE(cs->SetSprite("huge"));
  EXPECT_EQ(cs->CurrentSprite(), "big");
  auto logs = Trace::OfKind("log");
  // This stops the test on an empty log, since the next line reads the first entry.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["level"], "warning");
}

}  // namespace
}  // namespace eng::test
