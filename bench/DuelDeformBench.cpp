// What one slap costs a frame on a 10,000-vertex head: the face deformer has just pushed its ten
// groups (several thousand vertices, one restore routine per group) and the soft body springs
// back. Written the first way, every routine rewrites the whole mesh and recalculates its normals
// itself; batched, the mesh is written once per frame with the same values.
#include <benchmark/benchmark.h>

#include <memory>

#include "duel/MeshDeformEffect.h"
#include "duel/SoftBodyDeform.h"
#include "duel/VertexBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// 79 latitude bands of 127 vertices and the two poles: 10,035 vertices.
constexpr int kRings = 80, kSegments = 126;

struct HitHead {
  MeshDeformEffect* face = nullptr;
  SoftBodyDeform* soft = nullptr;
  int vertices = 0;
};

// A fresh head with the fighter's deformer settings, slapped once, with its hit frame done.
HitHead SlappedHead() {
  eng::World::Get().Clear();
  eng::Time::Reset(0);
  eng::Random::Seed(12345);
  eng::World::Get().BeginBuild();
  eng::GameObject* o = eng::GameObject::Create("Head");
  auto* r = o->AddComponent<eng::SkinnedMeshRenderer>();
  r->sharedMesh = std::make_shared<eng::Mesh>(eng::Mesh::Sphere(0.5f, kRings, kSegments));
  HitHead h;
  h.soft = o->AddComponent<SoftBodyDeform>();
  h.face = o->AddComponent<MeshDeformEffect>();
  h.soft->deformEffect = h.face;
  h.face->deform = h.soft;
  h.face->effectRadius = 0.26f;
  h.face->effectStrength = -0.15f;
  h.soft->deformRadius = 0.16f;
  h.soft->deformStrength = 0.02f;
  eng::World::Get().EndBuild();
  eng::World::Get().Frame(kFrame);
  h.vertices = r->sharedMesh->VertexCount();
  h.soft->AtiveHitEffect = true;
  h.face->RandomlyDeformVertices();
  eng::World::Get().Frame(kFrame);
  return h;
}

void HitFrame(benchmark::State& state, bool everyWrite) {
  eng::Debug::SetQuiet(true);
  VertexBatch::writeThrough = everyWrite;
  int restoring = 0, vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HitHead h = SlappedHead();
    restoring = h.face->restoringCount();
    vertices = h.vertices;
    state.ResumeTiming();
    eng::World::Get().Frame(kFrame);
  }
  state.counters["vertices"] = vertices;
  state.counters["restoring_vertices"] = restoring;
  VertexBatch::writeThrough = false;
  eng::World::Get().Clear();
}

void BM_HitFrame_OneWritePerFrame(benchmark::State& state) { HitFrame(state, false); }
void BM_HitFrame_EveryRoutineWrites(benchmark::State& state) { HitFrame(state, true); }

BENCHMARK(BM_HitFrame_OneWritePerFrame)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_HitFrame_EveryRoutineWrites)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
