// The two head deformers and the baked collider: face dents and their restore routines, the
// soft body's contacts and pull-back, the shared arrays, the once-per-frame mesh writes (the
// same values as writing on every change), and the collider rebuilt on its interval.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "duel/CustomMeshCollider.h"
#include "duel/MeshDeformEffect.h"
#include "duel/SoftBodyDeform.h"
#include "duel/VertexBatch.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/duel/FighterTestKit.h"

using namespace eng;
using namespace fighter_test;

namespace {

// A head: a skinned renderer with the given mesh, the soft body and the face deformer as
// partners (the soft body hands its copy of the mesh to the face at start).
struct Head {
  GameObject* object = nullptr;
  SkinnedMeshRenderer* renderer = nullptr;
  SoftBodyDeform* soft = nullptr;
  MeshDeformEffect* face = nullptr;
  std::shared_ptr<Mesh> mesh() const { return renderer->sharedMesh; }
};

Head MakeHead(Mesh mesh, Vector3 at = {}, Vector3 euler = {}) {
  World::Get().BeginBuild();
  Head h;
  h.object = GameObject::Create("Head");
  h.object->transform()->setPosition(at);
  h.object->transform()->setEulerAngles(euler);
  h.renderer = h.object->AddComponent<SkinnedMeshRenderer>();
  mesh.RecalculateNormals();
  h.renderer->sharedMesh = std::make_shared<Mesh>(std::move(mesh));
  h.soft = h.object->AddComponent<SoftBodyDeform>();
  h.face = h.object->AddComponent<MeshDeformEffect>();
  h.soft->deformEffect = h.face;
  h.face->deform = h.soft;
  World::Get().EndBuild();
  return h;
}

// A small patch of four vertices facing up, close enough that every group covers all of them.
Mesh Patch() {
  Mesh m;
  m.vertices = {{0, 0, 0}, {0.01f, 0, 0}, {0, 0, 0.01f}, {0.01f, 0, 0.01f}};
  m.triangles = {0, 2, 1, 1, 2, 3};
  return m;
}

float Distance(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  float d = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, (a[i] - b[i]).Length());
  return d;
}

using HeadDeformTest = FighterFixture;

TEST_F(HeadDeformTest, BothDeformersWorkOnOneCopyOfTheHeadMesh) {
  Head h = MakeHead(Mesh::Sphere(0.5f, 8, 12));
  std::shared_ptr<Mesh> original = h.mesh();
  Frames(1);
  EXPECT_EQ(h.soft->originalMesh, original);
  EXPECT_NE(h.mesh(), original);
  EXPECT_EQ(h.soft->deformableMesh, h.mesh());
  EXPECT_EQ(h.face->deformableMesh, h.mesh());
  // The rest shapes start as separate copies; the face's first change shares its array.
  ASSERT_TRUE(h.soft->originalVertices && h.soft->deformedVertices && h.face->modifiedVertices);
  EXPECT_NE(h.soft->originalVertices, h.soft->deformedVertices);
  EXPECT_NE(h.soft->originalVertices, h.face->modifiedVertices);
  h.face->RandomlyDeformVertices();
  EXPECT_EQ(h.soft->originalVertices, h.face->modifiedVertices);
}

// Ten groups on a mesh of three vertices: the centres repeat and every group still pushes
// (all three vertices lie in every group, so 30 restore routines start).
TEST_F(HeadDeformTest, AHitOnAMeshWithFewerVerticesThanGroupsDeformsEveryGroup) {
  Mesh tri;
  tri.vertices = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0.1f}};
  tri.triangles = {0, 2, 1};
  Head h = MakeHead(tri);
  h.face->effectRadius = 5;
  h.face->effectStrength = 0.01f;
  Frames(1);
  h.face->RandomlyDeformVertices();
  EXPECT_EQ(h.face->restoringCount(), 30);
  // Each vertex went up along its normal by ten pushes of nearly the full strength.
  for (const Vector3& v : *h.face->modifiedVertices) EXPECT_NEAR(v.y, 0.1f, 0.005f);
  // The last routine of a vertex writes last: a frame later it is 1/60 of the way back.
  const float pushed = (*h.face->modifiedVertices)[0].y;
  Frames(1);
  EXPECT_NEAR(h.mesh()->vertices[0].y, pushed * (1 - 1.0f / 60), 1e-5f);
  Frames(62);
  EXPECT_EQ(h.face->restoringCount(), 0);
  EXPECT_EQ(h.mesh()->vertices, h.face->originalVertices);
}

// A vertex pushed by two hits has two restore routines, each easing from its own start; the
// later one writes last every frame and, when it ends, leaves the vertex at rest.
TEST_F(HeadDeformTest, OverlappingPushesEaseBackFromTheirOwnStartsAndEndAtRest) {
  Head h = MakeHead(Patch());
  h.face->effectRadius = 1;
  h.face->effectStrength = 0.2f;
  h.face->randomVertexCount = 1;
  Frames(1);
  const Vector3 rest = h.face->originalVertices[0];
  h.face->RandomlyDeformVertices();
  Frames(30);  // the first push is half way back
  const Vector3 halfWay = (*h.face->modifiedVertices)[0];
  h.face->RandomlyDeformVertices();
  const Vector3 secondStart = (*h.face->modifiedVertices)[0];
  EXPECT_GT(secondStart.y, halfWay.y + 0.15f);
  EXPECT_EQ(h.face->restoringCount(), 8);
  Frames(42);  // the first routine has ended (and written rest); the second is 0.7 s in
  EXPECT_EQ(h.face->restoringCount(), 4);
  const Vector3 now = (*h.face->modifiedVertices)[0];
  const Vector3 expected = secondStart + (rest - secondStart) * 0.7f;
  EXPECT_NEAR(now.y, expected.y, 1e-4f);
  EXPECT_NEAR(h.mesh()->vertices[0].y, expected.y, 1e-4f);
  Frames(20);
  EXPECT_EQ(h.face->restoringCount(), 0);
  EXPECT_EQ((*h.face->modifiedVertices)[0], rest);
  EXPECT_EQ(h.mesh()->vertices[0], rest);
}

TEST_F(HeadDeformTest, WithoutRestoringTheDentsStay) {
  Head h = MakeHead(Patch());
  h.face->effectRadius = 1;
  h.face->effectStrength = 0.2f;
  h.face->useRestoringEffect = false;
  Frames(1);
  h.face->RandomlyDeformVertices();
  EXPECT_EQ(h.face->restoringCount(), 0);
  Frames(90);
  EXPECT_GT(h.mesh()->vertices[0].y, 0.8f);  // ten pushes, each a little less than 0.2
}

// Contacts push vertices within deformRadius straight away from the (world) point; a point
// out of reach of every vertex changes nothing, and a vertex at the point itself stays put.
TEST_F(HeadDeformTest, ContactPointsPushNearVerticesAwayAndFarOnesChangeNothing) {
  Head h = MakeHead(Mesh::Sphere(0.5f, 10, 16), {3, 1, 0}, {0, 90, 0});
  h.soft->deformRadius = 0.2f;
  h.soft->deformStrength = 0.05f;
  Frames(1);
  Transform* t = h.object->transform();
  const std::vector<Vector3> rest = *h.soft->deformedVertices;
  const Vector3 top = rest.front();  // the sphere's north pole, local (0, 0.5, 0)
  struct Case {
    const char* what;
    Vector3 localPoint;
    bool changes;
  } cases[] = {
      {"far away", {0, 5, 0}, false},
      {"just out of reach of every vertex", {0, 0.5f + 0.2001f, 0}, false},
      {"near the pole", {0, 0.62f, 0}, true},
      {"on the pole itself", top, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *h.soft->deformedVertices = rest;
    h.soft->ApplyDeformation(t->TransformPoint(c.localPoint), h.soft->deformStrength);
    const std::vector<Vector3>& now = *h.soft->deformedVertices;
    EXPECT_EQ(now != rest, c.changes);
    for (size_t i = 0; i < now.size(); ++i) {
      const float d = (rest[i] - c.localPoint).Length();
      if (d >= h.soft->deformRadius || d <= 0.00001f) {
        EXPECT_EQ(now[i], rest[i]) << i;
        continue;
      }
      const Vector3 push = (rest[i] - c.localPoint) / d * ((1 - d / 0.2f) * 0.05f);
      EXPECT_NEAR((now[i] - (rest[i] + push)).Length(), 0, 1e-5f) << i;
    }
  }
}

// While the hit effect is off, contacts move the soft body's own vertices but the mesh is not
// rewritten; while it is on, every frame closes 2.5 % of the gap (1.5 per second at 60 fps).
TEST_F(HeadDeformTest, ThePullBackRunsAndWritesOnlyWhileTheHitEffectIsOn) {
  Head h = MakeHead(Mesh::Sphere(0.5f, 10, 16));
  Frames(1);
  const std::vector<Vector3> rest = h.mesh()->vertices;
  (*h.soft->deformedVertices)[0] += Vector3{1, 0, 0};
  Frames(5);
  EXPECT_EQ(h.mesh()->vertices, rest);
  EXPECT_FLOAT_EQ((*h.soft->deformedVertices)[0].x, rest[0].x + 1);
  h.soft->AtiveHitEffect = true;
  Frames(1);
  const float f = std::clamp(static_cast<float>(kFrame) * 1.5f, 0.0f, 1.0f);
  EXPECT_NEAR(h.mesh()->vertices[0].x - rest[0].x, 1 - f, 1e-5f);
  Frames(59);
  EXPECT_NEAR(h.mesh()->vertices[0].x - rest[0].x, std::pow(1 - f, 60.0f), 1e-4f);
  h.soft->OffEffect();
  EXPECT_FALSE(h.soft->AtiveHitEffect);
}

// The pull-back aims at the face's current shape, so a face dent stays while the soft body
// springs back.
TEST_F(HeadDeformTest, ThePullBackAimsAtTheFacesCurrentShape) {
  Head h = MakeHead(Patch());
  h.face->effectRadius = 1;
  h.face->effectStrength = 0.2f;
  h.face->useRestoringEffect = false;
  h.face->randomVertexCount = 1;
  Frames(1);
  h.face->RandomlyDeformVertices();
  h.soft->AtiveHitEffect = true;
  Frames(300);
  EXPECT_LT(Distance(*h.soft->deformedVertices, *h.face->modifiedVertices), 1e-3f);
  EXPECT_GT((*h.soft->deformedVertices)[0].y, 0.1f);
}

// The "Deformer"-tagged hand's contacts dent the soft body ("Hits"); other objects do not.
TEST_F(HeadDeformTest, OnlyDeformerContactsDentTheSoftBody) {
  for (bool tagged : {false, true}) {
    SCOPED_TRACE(tagged ? "tagged" : "untagged");
    World::Get().Clear();
    Trace::ClearCaptured();
    Head h = MakeHead(Mesh::Sphere(0.5f, 12, 16));
    h.soft->deformRadius = 0.3f;  // reaches the vertices round the contact on this coarse ball
    World::Get().BeginBuild();
    h.object->AddComponent<CustomMeshCollider>();
    GameObject* hand = GameObject::Create("Hand");
    hand->tag = tagged ? "Deformer" : "Untagged";
    hand->transform()->setPosition({0.62f, 0, 0});
    hand->AddComponent<SphereCollider>()->radius = 0.15f;
    hand->AddComponent<Rigidbody>()->isKinematic = true;
    World::Get().EndBuild();
    Frames(1);
    const std::vector<Vector3> rest = *h.soft->deformedVertices;
    Frames(3);
    EXPECT_EQ(Count(Lines("info"), "Hits") > 0, tagged);
    EXPECT_EQ(*h.soft->deformedVertices != rest, tagged);
  }
}

// A soft body without a renderer does nothing at all; a face without a mesh ignores hits.
TEST_F(HeadDeformTest, DeformersWithoutAMeshDoNothing) {
  World::Get().BeginBuild();
  GameObject* o = GameObject::Create("Bare");
  auto* soft = o->AddComponent<SoftBodyDeform>();
  auto* face = o->AddComponent<MeshDeformEffect>();
  soft->deformEffect = face;
  face->deform = soft;
  World::Get().EndBuild();
  Frames(1);
  soft->AtiveEffect();
  EXPECT_FALSE(soft->AtiveHitEffect);
  soft->ApplyDeformation({0, 0, 0}, 1);
  face->RandomlyDeformVertices();
  EXPECT_EQ(face->restoringCount(), 0);
  Frames(3);
  EXPECT_EQ(face->deformableMesh, nullptr);
}

// Starting over from the renderer's current mesh keeps both deformers on the mesh that is
// drawn: the face's next dent shows.
TEST_F(HeadDeformTest, ActivatingAfreshKeepsTheFaceOnTheDrawnMesh) {
  Head h = MakeHead(Patch());
  h.face->effectRadius = 1;
  h.face->effectStrength = 0.2f;
  Frames(1);
  std::shared_ptr<Mesh> before = h.mesh();
  h.soft->AtiveEffect();
  EXPECT_TRUE(h.soft->AtiveHitEffect);
  EXPECT_NE(h.mesh(), before);
  EXPECT_EQ(h.soft->originalMesh, before);
  EXPECT_EQ(h.face->deformableMesh, h.mesh());
  h.soft->AtiveHitEffect = false;
  h.face->RandomlyDeformVertices();
  Frames(1);
  EXPECT_GT(h.mesh()->vertices[0].y, 0.1f);
}

// The mesh is written once per frame after every routine has run, and it holds exactly what
// writing it on every change would have left: the same vertices and normals, frame by frame,
// through hits, contacts and the pull-back.
TEST_F(HeadDeformTest, OneWritePerFrameGivesTheSameMeshAsWritingOnEveryChange) {
  struct Run {
    std::vector<std::vector<Vector3>> vertices, normals;
    std::vector<int64_t> flushesPerFrame;
    int64_t writes = 0;
  };
  auto run = [&](bool writeThrough) {
    World::Get().Clear();
    Time::Reset(0);
    Random::Seed(7);
    VertexBatch::writeThrough = writeThrough;
    Head h = MakeHead(Mesh::Sphere(0.5f, 24, 32));
    h.face->effectRadius = 0.2f;
    h.face->effectStrength = -0.06f;
    h.soft->deformRadius = 0.15f;
    h.soft->deformStrength = 0.01f;
    Frames(1);
    auto batch = VertexBatch::Of(h.mesh());
    Run r;
    for (int frame = 0; frame < 100; ++frame) {
      if (frame == 2 || frame == 35) {
        h.soft->AtiveHitEffect = true;
        h.face->RandomlyDeformVertices();
      }
      if (frame >= 2 && frame < 8) h.soft->ApplyDeformation({0.45f, 0.1f, 0.1f}, 0.01f);
      if (frame == 70) h.soft->AtiveHitEffect = false;
      const int64_t before = batch->flushes();
      Frames(1);
      r.flushesPerFrame.push_back(batch->flushes() - before);
      r.vertices.push_back(h.mesh()->vertices);
      r.normals.push_back(h.mesh()->normals);
    }
    r.writes = batch->writes();
    return r;
  };
  const Run direct = run(true);
  const Run batched = run(false);
  ASSERT_EQ(direct.vertices.size(), batched.vertices.size());
  for (size_t f = 0; f < direct.vertices.size(); ++f) {
    ASSERT_EQ(direct.vertices[f], batched.vertices[f]) << "frame " << f;
    ASSERT_EQ(direct.normals[f], batched.normals[f]) << "frame " << f;
  }
  EXPECT_EQ(direct.writes, batched.writes);
  EXPECT_GT(direct.writes, 1000);  // one per restore routine and frame
  for (size_t f = 0; f < batched.flushesPerFrame.size(); ++f)
    EXPECT_LE(batched.flushesPerFrame[f], 1) << "frame " << f;
}

// A head mesh skinned to one bone, and the collider that follows its pose.
class HeadColliderTest : public FighterFixture {
 protected:
  void SetUp() override {
    FighterFixture::SetUp();
    World::Get().BeginBuild();
    GameObject* rig = GameObject::Create("Rig");
    bone = GameObject::Create("Bone", rig)->transform();
    holder = GameObject::Create("Holder")->transform();
    GameObject* headObj = GameObject::Create("HeadMesh", rig);
    renderer = headObj->AddComponent<SkinnedMeshRenderer>();
    Mesh ball = Mesh::Sphere(0.5f, 6, 8);
    renderer->sharedMesh = std::make_shared<Mesh>(ball);
    renderer->bones = {bone};
    renderer->boneWeights.assign(ball.vertices.size(), BoneWeight{0, 0, 1, 0});
    renderer->SetBindPosesFromCurrent();
    collider = headObj->AddComponent<CustomMeshCollider>();
    collider->parentst = holder;
    World::Get().EndBuild();
  }
  float BakedTop() const { return collider->customMeshCollider->sharedMesh()->vertices[0].y; }
  Transform* bone = nullptr;
  Transform* holder = nullptr;
  SkinnedMeshRenderer* renderer = nullptr;
  CustomMeshCollider* collider = nullptr;
};

TEST_F(HeadColliderTest, TheColliderBakesThePoseAtStartAndOnItsInterval) {
  Frames(1);
  ASSERT_TRUE(collider->customMeshCollider);
  EXPECT_FALSE(collider->customMeshCollider->convex);
  EXPECT_EQ(collider->transform()->parent(), holder);
  EXPECT_NEAR(BakedTop(), 0.5f, 1e-5f);
  // The bone stretches the head: the collider follows at the next bake, not before.
  bone->setLocalScale({1, 2, 1});
  Frames(1);
  EXPECT_NEAR(BakedTop(), 0.5f, 1e-5f);
  double rebuilt = SecondsUntil([&] { return std::fabs(BakedTop() - 0.5f) > 0.1f; }, 1);
  EXPECT_GT(rebuilt, 0);
  EXPECT_LE(rebuilt, collider->updateInterval + 1e-6);
  // Without continuous updates only an explicit rebuild bakes again.
  collider->updateColliderContinuously = false;
  bone->setLocalScale({1, 1, 1});
  Frames(30);
  EXPECT_GT(BakedTop(), 0.6f);
  collider->TriggerColliderUpdate();
  EXPECT_NEAR(BakedTop(), 0.5f, 1e-5f);
}

// Carrying the whole rig keeps the head's pose: the interval passes without a bake, and the
// collider still follows (it holds the pose in its own space). Bending the bone bakes again.
TEST_F(HeadColliderTest, ABakeIsSkippedWhileThePoseStaysTheSame) {
  Frames(1);
  const int64_t bakes = collider->bakes();
  EXPECT_EQ(bakes, 1);
  // The rig carries the bone, the holder the head: both move as one.
  Transform* rig = bone->parent();
  for (int i = 0; i < 40; ++i) {
    for (Transform* t : {rig, holder}) {
      t->setPosition({0.05f * i, 0, 0});
      t->setEulerAngles({0, 4.0f * i, 2.0f * i});
    }
    Frames(1);
  }
  EXPECT_EQ(collider->bakes(), bakes);
  eng::RaycastHit hit;
  const eng::Vector3 top = rig->TransformPoint({0, 0.5f, 0});
  ASSERT_TRUE(collider->customMeshCollider->Raycast(
      eng::Ray{top + eng::Vector3{0, 3, 0}, {0, -1, 0}}, hit, 10));
  EXPECT_NEAR(hit.point.y, top.y, 0.05f);
  bone->setLocalEulerAngles({30, 0, 0});
  Frames(static_cast<int>(collider->updateInterval * 60) + 2);
  EXPECT_EQ(collider->bakes(), bakes + 1);
}

// A rebuild in the middle of a frame sees the deformers' writes of that frame.
TEST_F(HeadColliderTest, ARebuildSeesThisFramesDents) {
  World::Get().BeginBuild();
  auto* soft = renderer->gameObject()->AddComponent<SoftBodyDeform>();
  auto* face = renderer->gameObject()->AddComponent<MeshDeformEffect>();
  soft->deformEffect = face;
  face->deform = soft;
  face->effectRadius = 10;
  face->effectStrength = 0.3f;
  face->useRestoringEffect = false;
  World::Get().EndBuild();
  Frames(1);
  face->RandomlyDeformVertices();
  collider->TriggerColliderUpdate();
  EXPECT_EQ(collider->customMeshCollider->sharedMesh()->vertices, *face->modifiedVertices);
}

}  // namespace
