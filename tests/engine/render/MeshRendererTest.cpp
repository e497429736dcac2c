// Own copies of shared materials and meshes, skinning, and a lit mesh in a frame, through a
// perspective and an orthographic camera.
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "RenderTestSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace eng::test {
namespace {

class MeshRendererTest : public RenderTest {};

TEST_F(MeshRendererTest, MaterialsCopiesTheSharedOnesOnce) {
  auto shared = Material::Create(Color::Hex(0x1E88E5), "skin");
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  a->sharedMaterials = {shared, shared};
  b->sharedMaterials = {shared};

  auto own = a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], shared);
  EXPECT_NE(own[0], own[1]);
  EXPECT_EQ(own[0]->name, "skin");
  EXPECT_EQ(a->materials(), own);  // no second copy
  EXPECT_EQ(a->material(), own[0]);
  EXPECT_EQ(a->sharedMaterial(), own[0]);

  a->material()->color = Color::Hex(0xE53935);
  EXPECT_EQ(shared->color, Color::Hex(0x1E88E5));
  EXPECT_EQ(b->sharedMaterial()->color, Color::Hex(0x1E88E5));

  // New shared materials get copied again.
  auto other = Material::Create(Color::white());
  a->sharedMaterials = {other};
  EXPECT_NE(a->material(), other);
  EXPECT_NE(a->material(), own[0]);
}

TEST_F(MeshRendererTest, MeshFilterMeshIsAnOwnCopyMadeOnce) {
  auto shared = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
  auto* f = GameObject::Create("box")->AddComponent<MeshFilter>();
  f->sharedMesh = shared;
  Mesh* own = f->mesh();
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(f->mesh(), own);
  own->vertices[0] = {9, 9, 9};
  EXPECT_NE(shared->vertices[0], (Vector3{9, 9, 9}));
}

// A strip along x from 0 to 2: bone 0 holds x < 1, bone 1 (its joint at x = 1) holds x > 1,
// and the middle vertices are shared half and half.
class SkinnedStrip : public MeshRendererTest {
 protected:
  void SetUp() override {
    MeshRendererTest::SetUp();
    root = GameObject::Create("arm");
    root->transform()->setPosition({5, 1, 0});
    bone0 = GameObject::Create("upper", root)->transform();
    bone1 = GameObject::Create("lower", bone0->gameObject())->transform();
    bone1->setLocalPosition({1, 0, 0});
    smr = root->AddComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    mesh->triangles = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    smr->sharedMesh = mesh;
    smr->bones = {bone0, bone1};
    smr->boneWeights = {{0, 0, 1, 0},       {0, 0, 1, 0}, {0, 1, 0.5f, 0.5f},
                        {0, 1, 0.5f, 0.5f}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    smr->SetBindPosesFromCurrent();
  }
  GameObject* root = nullptr;
  Transform *bone0 = nullptr, *bone1 = nullptr;
  SkinnedMeshRenderer* smr = nullptr;
};

TEST_F(SkinnedStrip, BakeAtRestGivesTheMeshBack) {
  Mesh baked;
  smr->BakeMesh(baked);
  ASSERT_EQ(baked.vertices.size(), 6u);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_LT(Vector3::Distance(baked.vertices[i], smr->sharedMesh->vertices[i]), 1e-4f) << i;
}

TEST_F(SkinnedStrip, BakeFollowsARotatedBone) {
  bone1->setLocalEulerAngles({0, 0, 90});  // the lower part points up
  // Moving the whole arm must not change the baked (local) pose.
  root->transform()->setPosition({-3, 2, 1});
  Mesh baked;
  smr->BakeMesh(baked);
  auto expect = [&](size_t i, Vector3 want) {
    EXPECT_LT(Vector3::Distance(baked.vertices[i], want), 1e-4f)
        << i << ": " << baked.vertices[i].x << "," << baked.vertices[i].y;
  };
  expect(0, {0, 0, 0});
  expect(1, {0, 1, 0});
  expect(4, {1, 1, 0});        // (2,0) turned a quarter about the joint (1,0)
  expect(5, {0, 1, 0});        // (2,1) -> (1 - 1, 0 + 1)
  expect(2, {1, 0, 0});        // on the joint: both bones agree
  expect(3, {0.5f, 0.5f, 0});  // halfway between (1,1) and its turned place (0,0)
}

// Posing a thousand scattered vertices on turned, scaled and moved bones gives, to the bit, the
// positions the plain formula gives: each vertex's bones' images of it (MultiplyPoint) times
// its normalised weights, summed. Among the weights: one bone only, halves, a zero first
// weight, weights summing to nearly nothing, and bone indices out of range (the renderer's own
// placement). One bone's matrix ends in a w a hair off 1, as products of placements do, and
// a few vertices are infinite or not numbers.
TEST_F(SkinnedStrip, PosesEveryVertexByTheFormulaToTheBit) {
  bone0->setLocalEulerAngles({10, 20, 30});
  bone0->setLocalScale({1.5f, 0.75f, 1.1f});
  bone1->setLocalEulerAngles({-35, 5, 80});
  bone1->setLocalPosition({1.25f, -0.3f, 0.2f});
  root->transform()->setLocalEulerAngles({0, 37, 0});
  auto mesh = std::make_shared<Mesh>();
  uint32_t seed = 7;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  std::vector<BoneWeight> weights;
  for (int i = 0; i < 1000; ++i) {
    mesh->vertices.push_back({next(-3, 3), next(-3, 3), next(-3, 3)});
    const float w = next(0, 1);
    switch (i % 6) {
      case 0:
        weights.push_back({0, 0, 1, 0});
        break;
      case 1:
        weights.push_back({1, 0, w, 1 - w});
        break;
      case 2:
        weights.push_back({0, 1, 0, w});
        break;
      case 3:
        weights.push_back({1, 1, 3e-7f, 2e-7f});
        break;
      case 4:
        weights.push_back({2, -1, w, 2 * w});
        break;
      default:
        weights.push_back({0, 1, 0.5f, 0.5f});
        break;
    }
  }
  mesh->vertices[6].y = INFINITY;
  mesh->vertices[13].x = -INFINITY;
  mesh->vertices[20].z = NAN;
  mesh->triangles = {0, 1, 2};
  smr->sharedMesh = mesh;
  smr->bindposes[1].at(3, 3) = 1.00000012f;
  smr->boneWeights = weights;
  std::vector<Vector3> posed;
  smr->BakeVertices(posed);
  ASSERT_EQ(posed.size(), mesh->vertices.size());

  const Matrix4x4 self = root->transform()->localToWorldMatrix();
  const Matrix4x4 skin[2] = {bone0->localToWorldMatrix() * smr->bindposes[0],
                             bone1->localToWorldMatrix() * smr->bindposes[1]};
  const Matrix4x4 toLocal = root->transform()->worldToLocalMatrix();
  size_t differ = 0;
  for (size_t v = 0; v < posed.size(); ++v) {
    const BoneWeight& w = weights[v];
    auto matrixOf = [&](int b) -> const Matrix4x4& { return b == 0 || b == 1 ? skin[b] : self; };
    const float sum = w.weight0 + w.weight1;
    const float w0 = sum > 1e-6f ? w.weight0 / sum : 1, w1 = sum > 1e-6f ? w.weight1 / sum : 0;
    Vector3 q = matrixOf(w.boneIndex0).MultiplyPoint(mesh->vertices[v]) * w0;
    if (w1 > 0) q += matrixOf(w.boneIndex1).MultiplyPoint(mesh->vertices[v]) * w1;
    const Vector3 want = toLocal.MultiplyPoint(q);
    differ += std::memcmp(&want, &posed[v], sizeof want) != 0;
  }
  EXPECT_EQ(differ, 0u);
}

TEST_F(MeshRendererTest, LitBoxIsDrawnBrightAndItsFacesDiffer) {
  auto* camObj = GameObject::Create("cam");
  camObj->transform()->setPosition({0, 2, -6});
  camObj->transform()->setEulerAngles({18, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  auto* box = GameObject::Create("box");
  box->transform()->setEulerAngles({0, 35, 0});
  box->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(Mesh::Box({2, 2, 2}));
  box->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create(Color::Hex(0xFFD54F)));
  Graphics::RenderFrame();
  // The centres of the three faces turned towards the camera.
  Color faces[3];
  const Vector3 centres[3] = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    Vector3 s = cam->WorldToScreenPoint(box->transform()->TransformPoint(centres[i]));
    faces[i] = PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_FALSE(Near(faces[i], Color::Hex(0x4FC3F7), 0.1f)) << "face " << i;
    EXPECT_GT(faces[i].r, 0.4f) << "face " << i;  // even the shaded side is never dark
  }
  // Flat shading with one key light: each face has its own shade.
  EXPECT_FALSE(Near(faces[0], faces[1], 0.02f));
  EXPECT_FALSE(Near(faces[1], faces[2], 0.02f));
}

// A board seen straight on: the orthographic camera draws the meshes of the layers it sees, in
// depth order, and leaves the others out.
TEST_F(MeshRendererTest, OrthographicCameraDrawsTheMeshesOfItsLayers) {
  Camera* cam = OrthoCamera();
  cam->cullingMask = ~(1 << 9);
  auto slab = [](const char* name, Vector3 at, Color c, int layer) {
    auto* o = GameObject::Create(name);
    o->layer = layer;
    o->transform()->setPosition(at);
    o->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(Mesh::Box({2, 2, 0.2f}));
    auto* r = o->AddComponent<MeshRenderer>();
    r->setSharedMaterial(Material::Create(c));
    r->sharedMaterial()->unlit = true;
  };
  const Color yellow = Color::Hex(0xFFD54F), grape = Color::Hex(0x9575CD);
  slab("behind", {0, 0, 1}, grape, 0);
  slab("front", {1, 0, 0}, yellow, 0);    // nearer the camera, so it covers the overlap
  slab("hidden", {-3, 2, -1}, grape, 9);  // on a layer the camera leaves out
  Graphics::RenderFrame();
  auto at = [cam](Vector3 world) {
    Vector3 s = cam->WorldToScreenPoint(world);
    return PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  EXPECT_TRUE(Near(at({-0.5f, 0, 1}), grape));
  EXPECT_TRUE(Near(at({0.5f, 0, 0}), yellow));
  EXPECT_TRUE(Near(at({-3, 2, -1}), cam->backgroundColor));
}

}  // namespace
}  // namespace eng::test
