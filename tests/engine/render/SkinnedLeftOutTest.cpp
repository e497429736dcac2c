// A skinned mesh whose vertices all follow one placement and that lands wholly under an opaque
// panel drawn later is left out before it is posed; anything else is drawn as before. Each case
// draws a few frames with the leaving out on and off and compares every pixel and depth: a
// bound too tight, taken from the mesh as it was a frame earlier, blind to points behind the
// camera or to a second bone shows as a difference (or as a count of draws left out).
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/FramePixels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::uitest {
namespace {

struct Scene {
  Transform* bone = nullptr;   // the mesh's bone (when it has one)
  Transform* other = nullptr;  // a second bone, holding nothing unless a case weights it
  SkinnedMeshRenderer* skin = nullptr;
  std::vector<Vector3> rest;  // the mesh's vertices as built
  size_t rightmost = 0;       // the rest vertex furthest along +x
};

struct LeftOutCase {
  std::string label;
  std::function<Mesh()> mesh;
  bool bones;                                 // skinned to a bone (else placed by its object)
  std::function<void(Scene&)> setUp;          // after the bind poses are taken
  std::function<void(Scene&, int)> perFrame;  // before frame k (the same both ways)
  int leftOut;                                // frames of the four left out
};

void PrintTo(const LeftOutCase& c, std::ostream* os) { *os << c.label; }

// The panel: screen columns [390, 890) and rows [210, 510). The camera sits 10 units in front
// of the origin, where a unit is about 62 pixels.
constexpr int kPanelX0 = 390, kPanelX1 = 890, kPanelY0 = 210, kPanelY1 = 510;

Mesh Ball() { return Mesh::Sphere(1, 10, 16); }

class SkinnedLeftOutTest : public DrawnUiTest, public ::testing::WithParamInterface<LeftOutCase> {
 protected:
  Scene Build() {
    const LeftOutCase& c = GetParam();
    auto* camObj = GameObject::Create("cam");
    camObj->transform()->setPosition({0, 0, -10});
    camObj->AddComponent<Camera>()->backgroundColor = Color::Hex(0x4FC3F7);
    Scene sc;
    GameObject* root = GameObject::Create("root");
    sc.bone = GameObject::Create("bone", root)->transform();
    sc.other = GameObject::Create("other", root)->transform();
    GameObject* meshObj = GameObject::Create("skin", root);
    sc.skin = meshObj->AddComponent<SkinnedMeshRenderer>();
    sc.skin->sharedMesh = std::make_shared<Mesh>(c.mesh());
    sc.skin->sharedMaterials = {Material::Create(Color::Hex(0xE57373))};
    sc.rest = sc.skin->sharedMesh->vertices;
    for (size_t i = 0; i < sc.rest.size(); ++i)
      if (sc.rest[i].x > sc.rest[sc.rightmost].x) sc.rightmost = i;
    if (c.bones) {
      sc.skin->bones = {sc.bone, sc.other};
      sc.skin->boneWeights.assign(sc.rest.size(), BoneWeight{0, 0, 1, 0});
      sc.skin->SetBindPosesFromCurrent();
    }
    if (c.setUp) c.setUp(sc);

    GameObject* ui = MakeCanvas(0, "ui")->gameObject();
    ImageBox(ui, "panel", {0, 0}, {500, 300}, Color::Hex(0xFFF8E1));
    return sc;
  }

  struct Drawn {
    std::vector<uint32_t> pixels;
    std::vector<float> depth;  // outside the panel (the depth under it is never cleared)
  };

  std::vector<Drawn> Sequence(Scene& sc, bool leaveOut) {
    SkinnedMeshRenderer::SetLeaveOutHidden(leaveOut);
    sc.skin->sharedMesh->vertices = sc.rest;
    std::vector<Drawn> frames;
    for (int k = 0; k < 4; ++k) {
      if (GetParam().perFrame) GetParam().perFrame(sc, k);
      Graphics::RenderFrame();
      Drawn d{shots::FramePixels(), Graphics::frameBuffer().depth};
      for (int y = kPanelY0; y < kPanelY1; ++y)
        std::fill_n(d.depth.begin() + y * Graphics::kWidth + kPanelX0, kPanelX1 - kPanelX0,
                    INFINITY);
      frames.push_back(std::move(d));
    }
    SkinnedMeshRenderer::SetLeaveOutHidden(true);
    return frames;
  }
};

TEST_P(SkinnedLeftOutTest, LeavesOutOnlyWhatThePanelHides) {
  Scene sc = Build();
  Frames(1);  // awake and started
  const int64_t before = sc.skin->leftOut();
  const auto left = Sequence(sc, true);
  EXPECT_EQ(sc.skin->leftOut() - before, GetParam().leftOut);
  const int64_t reference = sc.skin->leftOut();
  const auto whole = Sequence(sc, false);
  EXPECT_EQ(sc.skin->leftOut(), reference);
  const uint32_t sky = whole[0].pixels[0];
  for (size_t k = 0; k < whole.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "frame " << k);
    shots::ExpectSameFrame(whole[k].pixels, left[k].pixels, "pixels");
    shots::ExpectSameFrame(whole[k].depth, left[k].depth, "depths outside the panel");
  }
  // A case meant to show the mesh beside the panel does show it there in its last frame.
  if (GetParam().leftOut < 4) {
    size_t outside = 0;
    for (int y = 0; y < Graphics::kHeight; ++y)
      for (int x = 0; x < Graphics::kWidth; ++x)
        if ((x < kPanelX0 || x >= kPanelX1) &&
            whole.back().pixels[static_cast<size_t>(y) * Graphics::kWidth + x] != sky)
          ++outside;
    EXPECT_GT(outside, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SkinnedLeftOutTest,
    ::testing::Values(
        LeftOutCase{"OnOneBoneUnderThePanel", Ball, true,
                    [](Scene& sc) {
                      sc.bone->setLocalPosition({-1.5f, 0.4f, 1});
                      sc.bone->setLocalEulerAngles({20, 35, -10});
                    },
                    nullptr, 4},
        LeftOutCase{"NoBonesUnderThePanel", Ball, false,
                    [](Scene& sc) {
                      sc.skin->transform()->setLocalPosition({1.2f, -0.5f, 0});
                      sc.skin->transform()->setLocalScale({1.3f, 0.8f, 1});
                    },
                    nullptr, 4},
        // The bone carries the ball from under the panel to where its rightmost point lands
        // a pixel past the panel's right edge (its rest positions all stay under it).
        LeftOutCase{"BoneCarriesItPastTheEdge", Ball, true, nullptr,
                    [](Scene& sc, int k) {
                      const float perUnit = 360 / std::tan(30 * kDeg2Rad);  // at depth 1
                      float x = 1;
                      if (k > 0) {
                        x = INFINITY;
                        for (const Vector3& v : sc.rest)
                          x = std::min(x, (kPanelX1 + 1 - 640) / perUnit * (10 + v.z) - v.x);
                      }
                      sc.bone->setLocalPosition({x, 0, 0});
                    },
                    1},
        // A long thin bar from behind the camera to well in front of it, off to one side: its
        // far end and its rest box project under the panel, its near part sweeps past the
        // panel's right edge.
        LeftOutCase{"ReachesBehindTheCamera",
                    [] {
                      return Mesh::Box({0.2f, 0.2f, 19});
                    },
                    true,
                    [](Scene& sc) {
                      sc.bone->setLocalPosition({0.5f, 0.3f, -4.5f});
                    },
                    nullptr, 0},
        // A deformer moves one vertex in place, past the panel's edge, after two frames.
        LeftOutCase{"VertexMovedInPlacePastTheEdge", Ball, true, nullptr,
                    [](Scene& sc, int k) {
                      if (k >= 2) sc.skin->sharedMesh->vertices[sc.rightmost] = {5.5f, 0, 0};
                    },
                    2},
        // One vertex is half on a second bone, which has moved far to the right.
        LeftOutCase{"OneVertexHalfOnAnotherBone", Ball, true,
                    [](Scene& sc) {
                      sc.skin->boneWeights[sc.rightmost] = {0, 1, 0.5f, 0.5f};
                      sc.other->setLocalPosition({10, 0, 0});
                    },
                    nullptr, 0}),
    [](const testing::TestParamInfo<LeftOutCase>& info) { return info.param.label; });

}  // namespace
}  // namespace eng::uitest
