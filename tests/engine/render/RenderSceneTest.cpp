// One small scene with everything that draws: a 3D camera with a lit box under a 2D camera
// with sprites, world text, a line and confetti. Saved as a picture for people to look at.
#include "engine/render/CollectionSprite.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#include "RenderTestSupport.h"

#include <filesystem>

namespace eng::test {
namespace {

class RenderSceneTest : public RenderTest {};

TEST_F(RenderSceneTest, EverythingDrawsTogether) {
  constexpr int k3D = 9;
  auto* cam3 = GameObject::Create("3D Camera");
  // Over the 7 units to the origin a tilt of 20 degrees drops the view by 7 * tan 20 = 2.55 units,
  // so from a height of 2.5 the camera looks almost straight at the origin.
  cam3->transform()->setPosition({0, 2.5f, -7});
  cam3->transform()->setEulerAngles({20, 0, 0});
  auto* persp = cam3->AddComponent<Camera>();
  persp->cullingMask = 1 << k3D;
  persp->backgroundColor = Color::Hex(0x4FC3F7);

  Camera* ortho = OrthoCamera();
  ortho->depth = 1;
  ortho->clearFlags = CameraClearFlags::Depth;
  // The two masks are complements: layer 9 goes to the 3D camera alone and the other layers to
  // this one, so no object is drawn twice. A new 3D object needs its layer set to k3D, or it turns
  // up in the flat view instead.
  ortho->cullingMask = ~(1 << k3D);

  auto* box = GameObject::Create("box");
  box->layer = k3D;
  box->transform()->setEulerAngles({0, 35, 0});
  box->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(Mesh::Box({2, 2, 2}));
  box->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create(Color::Hex(0x66BB6A)));
  auto* ball = GameObject::Create("ball");
  ball->layer = k3D;
  // The ball's left side is at 2.6 - 0.9 = 1.7, clear of the turned box, whose corners reach at
  // most 1.41 sideways.
  ball->transform()->setPosition({2.6f, 0, 0.5f});
  ball->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(Mesh::Sphere(0.9f, 6, 10));
  ball->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create(Color::Hex(0xFF7043)));

  auto hands = SpriteCollection::FromFiles(
      {"handgame/left-rock.svg", "handgame/left-papper.svg", "handgame/left-secor.svg"}, 72);
  auto* left = GameObject::Create("left hand");
  left->transform()->setPosition({-6, -2, 0});
  auto* ls = left->AddComponent<CollectionSprite>();
  ls->collection = hands;
  // Frame names are the file names without folder and extension, odd spelling included. An unknown
  // name logs a warning, which would fail the empty log check below.
  ls->SetSprite("left-rock");
  auto* right = GameObject::Create("right hand");
  right->transform()->setPosition({6, -2, 0});
  right->transform()->setEulerAngles({0, 0, -15});
  auto* rs = right->AddComponent<CollectionSprite>();
  rs->collection = hands;
  rs->SetSprite("left-secor");
  rs->flipX = true;
  rs->setColor(Color::Hex(0xFFFFFF, 0.8f));

  auto* star = GameObject::Create("star");
  star->transform()->setPosition({-6, 3, 0});
  auto* ss = star->AddComponent<SpriteRenderer>();
  ss->sprite = Sprite::Load("handgame/round_star_blue.svg", 72);

  auto* label = GameObject::Create("label");
  label->transform()->setPosition({0, 3.8f, 0});
  auto* tm = label->AddComponent<TextMesh>();
  tm->text = "Rock, paper...\nscissors!";
  tm->fontSize = 56;
  // The flat view shows 10 units over 720 rows, so at 72 pixels per unit one picture pixel covers
  // one screen pixel.
  tm->pixelsPerUnit = 72;
  tm->outlineWidth = 5;
  tm->setSortingOrder(5);

  auto* rope = GameObject::Create("rope");
  auto* lr = rope->AddComponent<LineRenderer>();
  lr->SetPositions({{-4, -4, 0}, {-1, -3, 0}, {1, -4.2f, 0}, {4, -3, 0}});
  lr->startWidth = 0.25f;
  lr->endWidth = 0.1f;
  lr->startColor = Color::Hex(0x9575CD);
  lr->endColor = Color::Hex(0xFFD54F);

  auto* party = GameObject::Create("confetti");
  party->transform()->setPosition({0, -1, 0});
  auto* ps = party->AddComponent<ParticleSystem>();
  ps->burstCount = 80;
  ps->setSortingOrder(10);
  // Twenty steps of 1/60 s let a third of a second pass, giving the confetti time to spread before
  // the picture is taken.
  Frames(20);

  // The picture and the pixel checks below read the frame buffer, so the frame has to be drawn
  // first.
  Graphics::RenderFrame();
  const std::string path = "/tmp/duoplay-render-scene.png";
  ASSERT_TRUE(Graphics::SavePNG(path));
  EXPECT_GT(std::filesystem::file_size(path), 10000u);
  EXPECT_TRUE(Trace::OfKind("log").empty());

  // The 3D box shows through the 2D camera (it cleared depth only).
  Vector3 boxOnScreen = persp->WorldToScreenPoint({0, 0, -1.2f});
  // Turned by 35 degrees, the box meets the z axis at 1 / cos 35 = 1.22 in front of its centre, so
  // the point at z = -1.2 lies just inside its near face.
  EXPECT_FALSE(Near(PixelAt(static_cast<int>(boxOnScreen.x), static_cast<int>(boxOnScreen.y)),
                    Color::Hex(0x4FC3F7), 0.1f));
  // The rope's thick start is drawn in its colour.
  Vector3 ropeStart = ortho->WorldToScreenPoint({-3.9f, -3.97f, 0});
  // The rope rises 1 unit over its first 3, so 0.1 to the right of its start the centre line is at
  // y = -3.967. The sample sits on it, about 1% along, where the blend towards the end colour is
  // far below the tolerance.
  EXPECT_TRUE(Near(PixelAt(static_cast<int>(ropeStart.x), static_cast<int>(ropeStart.y)),
                   Color::Hex(0x9575CD), 0.08f));
  EXPECT_GT(ps->particleCount(), 40);
}

}  // namespace
}  // namespace eng::test
