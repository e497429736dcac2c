// A line's width and its optional dark rim, read back from the drawn frame.
#include "engine/render/LineRenderer.h"

#include "RenderTestSupport.h"

namespace eng::test {
namespace {

// Draws one horizontal line in two frames, first without and then with an outline, and compares
// pixels sampled across its thickness after each.
class LineRendererTest : public RenderTest {};

TEST_F(LineRendererTest, TheOutlineRimsTheLineWithoutCoveringIt) {
  Camera* cam = OrthoCamera();
  cam->backgroundColor = Color::Hex(0x4FC3F7);
  auto* lr = GameObject::Create("line")->AddComponent<LineRenderer>();
  lr->SetPositions({{-3, 0, 0}, {3, 0, 0}});
  lr->startWidth = lr->endWidth = 0.4f;
  lr->setColor(Color::Hex(0xFFD54F));
  // Samples at x = 0, midway along the line, from the last drawn frame, so RenderFrame must run
  // before each group of checks.
  auto pixel = [&](float y) {
    Vector3 s = cam->WorldToScreenPoint({0, y, 0});
    return PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
  };

  Graphics::RenderFrame();
  EXPECT_TRUE(Near(pixel(0), Color::Hex(0xFFD54F), 0.05f));
  EXPECT_TRUE(Near(pixel(0.26f), Color::Hex(0x4FC3F7), 0.05f)) << "no rim by default";

  // The line reaches 0.2 either side of its centre, so this rim spans 0.2 to 0.3: 0.26 lands in
  // it, 0.4 beyond it.
  lr->outlineWidth = 0.1f;
  Graphics::RenderFrame();
  EXPECT_TRUE(Near(pixel(0), Color::Hex(0xFFD54F), 0.05f)) << "the line stays on top";
  // The test sets no outline colour, so this pins the renderer's default.
  EXPECT_TRUE(Near(pixel(0.26f), Color::Hex(0x2D2A32), 0.05f)) << "the rim just outside it";
  EXPECT_TRUE(Near(pixel(-0.26f), Color::Hex(0x2D2A32), 0.05f));
  EXPECT_TRUE(Near(pixel(0.4f), Color::Hex(0x4FC3F7), 0.05f)) << "and no wider";
}

}  // namespace
}  // namespace eng::test
