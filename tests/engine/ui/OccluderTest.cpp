// Opaque UI faces reported before the frame is drawn (occluders): whatever they hide is left
// out, and the frame must come out the same to the bit as when everything is drawn. Each case
// draws a small scene (3D meshes flat, smooth-lit, textured and blended, a textured sky band of
// a camera of its own, a world sprite, upright and turned pictures, veils, two panels and what
// is drawn over them) a few times both ways, moving things between frames.
#include "UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/FramePixels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::uitest {
namespace {

// Asks, while the camera draws, whether a small box of the screen lies under a face still to
// come: tells a case whose face is left out (rightly) from one whose face does nothing.
class HiddenProbe : public Component, public WorldDrawable {
 public:
  SDL_Rect box{0, 0, 0, 0};
  bool hidden = false;
  void DrawWorld(const Camera&) override {
    hidden = Graphics::Hidden(box.x, box.y, box.x + box.w, box.y + box.h);
  }
};

std::shared_ptr<Texture> Picture(int w, int h, uint32_t argb, bool soft) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  if (soft) {  // a translucent rim, so the picture blends over what is under it
    SDL_Rect inner{4, 4, w - 8, h - 8}, all{0, 0, w, h};
    SDL_FillRect(s, &all, (argb & 0x00FFFFFFu) | 0x80000000u);
    SDL_FillRect(s, &inner, argb);
  }
  return Graphics::CreateTexture(s, "occluder-test");
}

// A texture whose every texel differs, a few of them cut out (alpha below one half), for 3D
// surfaces: a wrong texel or a wrong depth anywhere shows.
std::shared_ptr<Texture> Pattern(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t alpha = (x * 7 + y * 3) % 11 == 0 ? 0x40u : 0xFFu;
      px[y * (s->pitch / 4) + x] = alpha << 24 | static_cast<uint32_t>(40 + 23 * x) % 256 << 16 |
                                   static_cast<uint32_t>(90 + 37 * y) % 256 << 8 |
                                   static_cast<uint32_t>(x * y * 13) % 256;
    }
  return Graphics::CreateTexture(s, "occluder-pattern");
}

struct Scene {
  Camera* camera = nullptr;
  GameObject* movingBox = nullptr;
  RectTransform* panelRoot = nullptr;  // the first panel's parent (groups go here)
  Image* face = nullptr;               // the first panel, the face under test
  Image* second = nullptr;             // a second panel drawn later, half over the first
  HiddenProbe* probe = nullptr;
};

struct OccluderCase {
  std::string label;
  std::function<void(Scene&)> tweak;  // what makes this case (applied after the scene is built)
  bool faceHides;                     // whether the face hides the probe's box
};

void PrintTo(const OccluderCase& c, std::ostream* os) { *os << c.label; }

class OccluderTest : public DrawnUiTest, public ::testing::WithParamInterface<OccluderCase> {
 protected:
  static GameObject* MeshObject(const char* name, Mesh mesh, Vector3 at, Color c) {
    auto* o = GameObject::Create(name);
    o->transform()->setPosition(at);
    o->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(std::move(mesh));
    o->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create(c));
    return o;
  }

  Scene Build() {
    Scene sc;
    auto* camObj = GameObject::Create("cam");
    camObj->transform()->setPosition({0, 1.5f, -9});
    camObj->transform()->setEulerAngles({8, 0, 0});
    sc.camera = camObj->AddComponent<Camera>();
    sc.camera->backgroundColor = Color::Hex(0x4FC3F7);
    // Over a band across the top, drawn last by a camera of its own seeing it straight on: a
    // textured quad repeating its texture a few times across, scrolled, as a sky.
    constexpr int kSkyLayer = 8;
    sc.camera->cullingMask = ~(1 << kSkyLayer);
    auto* skyCamObj = GameObject::Create("skyCam");
    skyCamObj->transform()->setPosition({0, 0, -10});
    auto* skyCam = skyCamObj->AddComponent<Camera>();
    skyCam->depth = 1;
    skyCam->clearFlags = CameraClearFlags::Depth;
    skyCam->cullingMask = 1 << kSkyLayer;
    skyCam->rect = {0, 0, 1, 0.3f};
    skyCam->fieldOfView = 30;
    Mesh skyQuad = Mesh::Plane(70, 11);
    for (Vector2& uv : skyQuad.uv) uv.x *= 4;
    GameObject* sky = MeshObject("sky", std::move(skyQuad), {0, 0, 10}, Color::white());
    sky->layer = kSkyLayer;
    sky->transform()->setEulerAngles({-90, 0, 0});
    auto skyLook = sky->GetComponent<MeshRenderer>()->sharedMaterial();
    skyLook->mainTexture = Pattern(13, 9);
    skyLook->mainTextureOffset = {0.37f, 0.1f};
    skyLook->unlit = true;
    // In the main camera, seen at a slant: a textured board straddling the panel's left edge
    // (1/w changes along its spans) and a smooth-lit ball bigger than the panel's corner.
    GameObject* board = MeshObject("board", Mesh::Box({5, 3, 0.2f}), {-6, 0.5f, 2}, Color::white());
    board->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture = Pattern(7, 5);
    MeshObject("bigBall", Mesh::Sphere(2.2f, 16, 24), {4.6f, 2.6f, 3}, Color::Hex(0x7E57C2))
        ->GetComponent<MeshRenderer>()
        ->sharedMaterial()
        ->flatShading = false;
    // A wall wider than the screen behind everything (wide spans cut around the faces), a ball
    // of many small triangles in the middle, a box that moves, and a blended box half under.
    MeshObject("wall", Mesh::Box({40, 20, 0.5f}), {0, 0, 6}, Color::Hex(0x8D6E63));
    MeshObject("ball", Mesh::Sphere(1.2f, 12, 16), {-0.5f, 0.8f, 0}, Color::Hex(0x66BB6A));
    sc.movingBox =
        MeshObject("box", Mesh::Box({1.5f, 1.5f, 1.5f}), {1, 0, -1}, Color::Hex(0xFFD54F));
    MeshObject("glass", Mesh::Box({2, 1, 1}), {3.2f, -0.6f, -1}, Color{0.9f, 0.2f, 0.2f, 0.5f});
    // A world sprite, seen through the tilted camera as a four-sided shape (drawn as triangles).
    auto* spr = GameObject::Create("sprite");
    spr->transform()->setPosition({-2.5f, -0.5f, -2});
    spr->transform()->setLocalScale({2, 1.5f, 1});
    auto* sr = spr->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Picture(100, 100, 0xFFE53935u, true));
    sc.probe = GameObject::Create("probe")->AddComponent<HiddenProbe>();

    GameObject* ui = MakeCanvas(0, "ui")->gameObject();
    // Pictures under the faces: upright and turned, soft-edged (they blend).
    Image* under = ImageBox(ui, "under", {-150, 60}, {160, 120});
    under->sprite = Picture(64, 48, 0xFF1E88E5u, true);
    Image* turned = ImageBox(ui, "turned", {200, -40}, {120, 120});
    turned->sprite = Picture(40, 40, 0xFF9575CDu, true);
    turned->transform()->setLocalEulerAngles({0, 0, 12});
    // A turned picture straddling the panel's left edge: its rows are cut around the face.
    Image* edge = ImageBox(ui, "turnedEdge", {-410, -60}, {190, 150});
    edge->sprite = Picture(50, 40, 0xFF26A69Au, true);
    edge->transform()->setLocalEulerAngles({0, 0, -17});
    // A long turned picture across the second panel: its rows show on both sides of the face.
    Image* across = ImageBox(ui, "turnedAcross", {330, -150}, {640, 70});
    across->sprite = Picture(80, 10, 0xFFEF6C00u, true);
    across->transform()->setLocalEulerAngles({0, 0, 7});
    ImageBox(ui, "veil", {0, 0}, {1280, 720}, Color{0, 0, 0, 0.45f});
    // The first panel, in a parent so groups and scales can be put over it.
    sc.panelRoot = Box(ui, "panelRoot", {-60, 20}, {1280, 720});
    sc.face =
        ImageBox(sc.panelRoot->gameObject(), "panel", {0, 0}, {700, 420}, Color::Hex(0xFFF8E1));
    sc.face->shadowOffset = {0, -10};
    // Drawn over the first panel: a translucent box and a picture on it, a second veil and a
    // second, smaller panel that half overlaps it, then a canvas above everything.
    ImageBox(sc.face->gameObject(), "onPanel", {-100, 0}, {200, 160},
             Color{0.3f, 0.6f, 0.9f, 0.6f});
    Image* badge = ImageBox(sc.face->gameObject(), "badge", {150, 60}, {90, 90});
    badge->sprite = Picture(30, 30, 0xFFFF7043u, true);
    ImageBox(ui, "veil2", {0, 0}, {1280, 720}, Color{0.1f, 0.1f, 0.3f, 0.3f});
    sc.second = ImageBox(ui, "second", {330, -140}, {420, 260}, Color::Hex(0xFFD54F));
    sc.second->cornerRadius = 30;
    sc.second->outlineWidth = 5;
    GameObject* top = MakeCanvas(5, "top")->gameObject();
    ImageBox(top, "overAll", {-60, 20}, {120, 80}, Color{1, 1, 1, 0.5f});
    // The probe looks at a small box a third of the way across the first panel.
    const Vector2 at = ScreenOf({-60 - 700 * 0.5f + 700 * 0.3f, 20});
    sc.probe->box = {static_cast<int>(at.x) - 6, static_cast<int>(at.y) - 6, 12, 12};
    return sc;
  }

  struct Drawn {
    std::vector<uint32_t> pixels;
    std::vector<float> depth;  // outside the panels (infinity under them): the same both ways
    bool probeHidden;
  };

  // The frames of a short sequence: the moving box slides from under the panel to its edge.
  static std::vector<Drawn> Sequence(Scene& sc, bool occlusion) {
    Graphics::SetOcclusion(occlusion);
    std::vector<Drawn> frames;
    for (int k = 0; k < 4; ++k) {
      sc.movingBox->transform()->setPosition({1.0f + 1.1f * k, 0.3f * k, -1});
      Graphics::RenderFrame();
      Drawn d{shots::FramePixels(), Graphics::frameBuffer().depth, sc.probe->hidden};
      for (const Image* panel : {sc.face, sc.second}) {
        if (!panel->gameObject()->activeInHierarchy()) continue;
        const Rect r = panel->rectTransform()->ScreenRect();
        const float m = panel->outlineWidth + 2;
        for (int y = std::max(0, int(r.y - m)); y < std::min(Graphics::kHeight, int(r.yMax() + m));
             ++y)
          for (int x = std::max(0, int(r.x - m)); x < std::min(Graphics::kWidth, int(r.xMax() + m));
               ++x)
            d.depth[static_cast<size_t>(y) * Graphics::kWidth + x] = INFINITY;
      }
      frames.push_back(std::move(d));
    }
    return frames;
  }
};

TEST_P(OccluderTest, FacesLeaveOutOnlyWhatTheyPaintOver) {
  Scene sc = Build();
  Frames(1);  // awake and started
  GetParam().tweak(sc);
  const auto occluded = Sequence(sc, true);
  const auto whole = Sequence(sc, false);
  for (size_t k = 0; k < whole.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "frame " << k);
    shots::ExpectSameFrame(whole[k].pixels, occluded[k].pixels, "pixels");
    shots::ExpectSameFrame(whole[k].depth, occluded[k].depth, "depths outside the panels");
    EXPECT_EQ(occluded[k].probeHidden, GetParam().faceHides);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faces, OccluderTest,
    ::testing::Values(
        OccluderCase{"PlainOpaqueFace", [](Scene&) {}, true},
        OccluderCase{"RoundedCornersAndOpaqueOutline",
                     [](Scene& sc) {
                       sc.face->cornerRadius = 60;
                       sc.face->outlineWidth = 8;
                     },
                     true},
        OccluderCase{"TranslucentOutline",
                     [](Scene& sc) {
                       sc.face->cornerRadius = 24;
                       sc.face->outlineWidth = 10;
                       sc.face->outlineColor = Color{0.2f, 0.2f, 0.2f, 0.5f};
                     },
                     true},
        OccluderCase{"ColourAlphaBelowOne",
                     [](Scene& sc) {
                       sc.face->setColor(Color{1, 0.97f, 0.88f, 0.99f});
                     },
                     false},
        OccluderCase{"CanvasGroupFading",
                     [](Scene& sc) {
                       sc.panelRoot->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.98f;
                     },
                     false},
        OccluderCase{
            "CanvasGroupAtFullAlpha",
            [](Scene& sc) { sc.panelRoot->gameObject()->AddComponent<CanvasGroup>()->alpha = 1; },
            true},
        // A bar filled to 40 %: only the drawn part is a face (the probe is at 30 %).
        OccluderCase{"FilledPartOnly",
                     [](Scene& sc) {
                       sc.face->type = Image::Type::Filled;
                       sc.face->fillAmount = 0.4f;
                     },
                     true},
        OccluderCase{"FilledShortOfTheProbe",
                     [](Scene& sc) {
                       sc.face->type = Image::Type::Filled;
                       sc.face->fillAmount = 0.2f;
                     },
                     false},
        OccluderCase{"TurnedFace",
                     [](Scene& sc) {
                       sc.face->transform()->setLocalEulerAngles({0, 0, 6});
                     },
                     false},
        OccluderCase{"ScaledDownPanel",
                     [](Scene& sc) {
                       sc.panelRoot->setLocalScale({0.6f, 0.6f, 1});
                     },
                     true},
        OccluderCase{"PictureFace",
                     [](Scene& sc) { sc.face->sprite = Picture(70, 42, 0xFFFFF8E1u, false); },
                     false},
        OccluderCase{"InactiveFace", [](Scene& sc) { sc.face->gameObject()->SetActive(false); },
                     false},
        // A face inset well inside the scene: meshes and the wall straddle its edges.
        OccluderCase{"SmallFaceWithMargin",
                     [](Scene& sc) {
                       sc.face->rectTransform()->sizeDelta = {300, 200};
                       sc.face->rectTransform()->setAnchoredPosition({-120, 0});
                     },
                     true},
        OccluderCase{"CameraWithAViewport",
                     [](Scene& sc) {
                       sc.camera->rect = {0.2f, 0.1f, 0.7f, 0.8f};
                     },
                     true},
        OccluderCase{"FaceOffTheScreenEdge",
                     [](Scene& sc) {
                       sc.face->rectTransform()->setAnchoredPosition({-420, 230});
                       sc.face->cornerRadius = 40;
                     },
                     false}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace eng::uitest
