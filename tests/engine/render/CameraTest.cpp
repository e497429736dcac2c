// Screen <-> world mapping of orthographic and perspective cameras, rays, and which camera is
// the main one.
#include "engine/render/Camera.h"

#include "RenderTestSupport.h"

#include <cmath>

namespace eng::test {
namespace {

class CameraTest : public RenderTest {};

// The default tolerance leaves room for rounded literals: 8.8889 is about 0.00001 units off, which
// at 72 pixels per unit is under 0.001 pixel.
void ExpectNear(Vector3 a, Vector3 b, float tol = 2e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, OrthoViewShowsTheDocumentedArea) {
  Camera* cam = OrthoCamera();
  // Screen y grows downwards, so pixel row 0 is world y = 5. The half width is 5 * 1280 / 720 =
  // 8.8889, and depth 10 from a camera at z = -10 lands on z = 0.
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-8.8889f, 5, 0});
  ExpectNear(cam->ScreenToWorldPoint({1280, 720, 10}), {8.8889f, -5, 0});
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {640, 360, 10});
  ExpectNear(cam->WorldToScreenPoint({8.8889f, 5, 3}), {1280, 0, 13});
}

struct CameraCase {
  const char* label;
  bool ortho;
  Vector3 position, euler;
  ViewportRect rect;
};

TEST_F(CameraTest, ScreenWorldRoundTrips) {
  const CameraCase cases[] = {
      {"ortho", true, {0, 0, -10}, {0, 0, 0}, {}},
      {"ortho turned and moved", true, {3, -2, -7}, {0, 0, 30}, {}},
      {"perspective", false, {0, 1, -10}, {0, 0, 0}, {}},
      {"perspective tilted", false, {1, 4, -8}, {25, -15, 5}, {}},
      {"perspective right half", false, {0, 2, -6}, {10, 0, 0}, {0.5f, 0, 0.5f, 1}},
      {"ortho lower strip", true, {0, 0, -10}, {0, 0, 0}, {0, 0.6f, 1, 0.4f}},
  };
  // x and y are pixels and z is depth. Some points lie outside the partial viewports, such as x =
  // 37 for the right half, which starts at 640; the mapping has to hold there too.
  const Vector3 screens[] = {{0, 0, 1}, {640, 360, 10}, {1000, 200, 25}, {37, 700, 4.5f}};
  for (const CameraCase& c : cases) {
    SCOPED_TRACE(c.label);
    World::Get().Clear();
    auto* o = GameObject::Create("cam");
    o->transform()->setPosition(c.position);
    o->transform()->setEulerAngles(c.euler);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = c.ortho;
    cam->rect = c.rect;
    for (Vector3 s : screens) {
      // The round trip alone would miss an error that both conversions share, so the depth is also
      // measured independently from the camera's pose.
      Vector3 w = cam->ScreenToWorldPoint(s);
      ExpectNear(cam->WorldToScreenPoint(w), s);
      // The depth is the distance along the camera's forward.
      EXPECT_NEAR(Vector3::Dot(w - c.position, o->transform()->forward()), s.z, 1e-3f);
    }
  }
}

TEST_F(CameraTest, ViewportRectAspectAndPixels) {
  Camera* cam = OrthoCamera();
  EXPECT_NEAR(cam->aspect(), 1280.0f / 720.0f, 1e-5f);
  // Half the width at full height halves the aspect to 640 / 720, while the visible height stays
  // 10 units.
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-5f);
  // The centre of the right half shows the camera's axis.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {960, 360, 10});
  // Pixel 640 is now the viewport's left edge, so it shows x = -5 * 640 / 720, about -4.44.
  ExpectNear(cam->ScreenToWorldPoint({640, 0, 10}), {-640.0f / 720.0f * 5, 5, 0});
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheWorldPointShownThere) {
  auto* o = GameObject::Create("cam");
  o->transform()->setPosition({2, 3, -9});
  o->transform()->setEulerAngles({15, 20, 0});
  auto* cam = o->AddComponent<Camera>();
  const Vector3 targets[] = {{0, 0, 0}, {4, 1, 3}, {-1, 5, 2}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (Vector3 p : targets) {
      Vector3 s = cam->WorldToScreenPoint(p);
      // The depth in s.z is dropped here, so the target can only be found again somewhere along
      // the ray.
      Ray r = cam->ScreenPointToRay({s.x, s.y});
      EXPECT_NEAR(r.direction.Length(), 1, 1e-4f);
      // With a unit direction, this projection is the distance to the ray's closest point to p;
      // that point must coincide with p, and lie ahead of the origin.
      float along = Vector3::Dot(p - r.origin, r.direction);
      EXPECT_GT(along, 0);
      EXPECT_LT(Vector3::Distance(r.GetPoint(along), p), 2e-3f) << (ortho ? "ortho" : "persp");
      // The ray starts on the near plane.
      EXPECT_NEAR(Vector3::Dot(r.origin - o->transform()->position(), o->transform()->forward()),
                  cam->nearClipPlane, 1e-3f);
    }
    Ray centre = cam->ScreenPointToRay({640, 360});
    ExpectNear(centre.direction, o->transform()->forward(), 1e-4f);
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveEnabledCamera) {
  // Without a tagged camera, an untagged one serves as the main camera.
  auto* first = GameObject::Create("first")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  Camera* tagged = OrthoCamera();
  EXPECT_EQ(Camera::main(), tagged);
  tagged->setEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  // Enabled again first, so that only the inactive object can explain why the tagged camera is
  // passed over next.
  tagged->setEnabled(true);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  // Two cameras still exist, but the one on the inactive object is not listed.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace eng::test
