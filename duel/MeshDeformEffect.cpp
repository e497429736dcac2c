#include "duel/MeshDeformEffect.h"

#include <algorithm>

#include "duel/SoftBodyDeform.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void MeshDeformEffect::SetMesh(std::shared_ptr<eng::Mesh> meshTranfer) {
  deformableMesh = std::move(meshTranfer);
  batch_ = VertexBatch::Of(deformableMesh);
  if (!deformableMesh) {
    originalVertices.clear();
    modifiedVertices.reset();
    normals.clear();
    return;
  }
  // Any write still pending belongs to this mesh's current look: take that as the rest shape.
  if (batch_) batch_->Flush();
  originalVertices = deformableMesh->vertices;
  modifiedVertices = std::make_shared<Vertices>(originalVertices);
  normals = deformableMesh->normals;
  if (normals.size() != originalVertices.size()) {
    eng::Mesh copy = *deformableMesh;
    copy.RecalculateNormals();
    normals = copy.normals;
  }
}

void MeshDeformEffect::RandomlyDeformVertices() {
  if (!deformableMesh || !modifiedVertices || modifiedVertices->empty()) return;
  const int count = static_cast<int>(modifiedVertices->size());
  // Centres may repeat, also when the mesh has fewer vertices than groups.
  for (int g = 0; g < randomVertexCount; ++g) DeformGroup(eng::Random::Range(0, count));
  UpdateMesh();
}

void MeshDeformEffect::DeformGroup(int k) {
  Vertices& mod = *modifiedVertices;
  // The centre is where vertex k is now (possibly pushed already); distances are measured
  // from the rest positions.
  const eng::Vector3 c = mod[static_cast<size_t>(k)];
  std::shared_ptr<Vertices> target = modifiedVertices;
  for (size_t i = 0; i < mod.size(); ++i) {
    float d = (originalVertices[i] - c).Length();
    if (!(d < effectRadius)) continue;
    float a = (1 - d / effectRadius) * effectStrength;
    mod[i] += normals[i] * a;
    if (useRestoringEffect) StartCoroutine(RestoreVertex(target, static_cast<int>(i)));
  }
}

eng::Routine MeshDeformEffect::RestoreVertex(std::shared_ptr<Vertices> target, int i) {
  // The count outlives this component if the routine is torn down after it.
  struct Count {
    std::shared_ptr<int> n;
    ~Count() { --*n; }
  } count{restoring_};
  ++*restoring_;
  const size_t v = static_cast<size_t>(i);
  const eng::Vector3 s = (*target)[v];
  const eng::Vector3 t = originalVertices[v];
  float elapsed = 0;
  while (elapsed < kRestoreDuration) {
    // A new mesh was adopted meanwhile: this vertex belongs to the old one.
    if (target != modifiedVertices) co_return;
    (*target)[v] = s + (t - s) * std::clamp(elapsed / kRestoreDuration, 0.0f, 1.0f);
    elapsed += eng::Time::deltaTime();
    UpdateMesh();
    co_await eng::NextFrame{};
  }
  if (target != modifiedVertices) co_return;
  (*target)[v] = t;
  UpdateMesh();
}

void MeshDeformEffect::UpdateMesh() {
  if (!modifiedVertices) return;
  if (batch_) batch_->Write(modifiedVertices);
  if (SoftBodyDeform* partner = deform.get()) partner->originalVertices = modifiedVertices;
}

void MeshDeformEffect::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::D)) RandomlyDeformVertices();
}

const eng::OpTable* MeshDeformEffect::Ops() const {
  static const eng::OpTable table =
      eng::OpTable().Add("RandomlyDeformVertices", &MeshDeformEffect::RandomlyDeformVertices);
  return &table;
}
