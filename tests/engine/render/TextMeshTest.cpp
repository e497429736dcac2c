// World text: where the anchor puts the block, and its size in world units.
#include "engine/render/TextMesh.h"

#include "RenderTestSupport.h"

namespace eng::test {
namespace {

class TextMeshTest : public RenderTest {};

TEST_F(TextMeshTest, AnchorPicksThePointAtThePosition) {
  auto* o = GameObject::Create("label");
  o->transform()->setPosition({2, 1, 0});
  auto* tm = o->AddComponent<TextMesh>();
  tm->text = "Go!";
  tm->fontSize = 50;
  tm->characterSize = 1;  // 50 px of text are one world unit high
  Vector2 size = tm->size();
  ASSERT_GT(size.x, 0);
  EXPECT_NEAR(size.y, Graphics::RenderText("Go!", 50, Color::white())->height / 50.0f, 1e-4f);
  struct Case {
    TextAnchor anchor;
    Vector2 min;  // of the block, relative to the position, in sizes
  } cases[] = {{TextAnchor::UpperLeft, {0, -1}},
               {TextAnchor::MiddleCenter, {-0.5f, -0.5f}},
               {TextAnchor::LowerRight, {-1, 0}},
               {TextAnchor::UpperCenter, {-0.5f, -1}},
               {TextAnchor::MiddleLeft, {0, -0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    tm->anchor = c.anchor;
    Bounds b = tm->bounds();
    EXPECT_NEAR(b.min.x, 2 + c.min.x * size.x, 1e-4f);
    EXPECT_NEAR(b.min.y, 1 + c.min.y * size.y, 1e-4f);
    EXPECT_NEAR(b.Size().x, size.x, 1e-4f);
  }
}

TEST_F(TextMeshTest, WithoutCharacterSizePixelsPerUnitSetsTheSize) {
  auto* tm = GameObject::Create("label")->AddComponent<TextMesh>();
  tm->text = "Hi";
  tm->fontSize = 40;
  tm->pixelsPerUnit = 20;
  auto pic = Graphics::RenderText("Hi", 40, Color::white());
  EXPECT_NEAR(tm->size().x, pic->width / 20.0f, 1e-4f);
  tm->text.clear();
  EXPECT_EQ(tm->size().x, 0);
}

}  // namespace
}  // namespace eng::test
