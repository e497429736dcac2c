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
  std::vector<Restore> pushed;
  for (size_t i = 0; i < mod.size(); ++i) {
    float d = (originalVertices[i] - c).Length();
    if (!(d < effectRadius)) continue;
    float a = (1 - d / effectRadius) * effectStrength;
    mod[i] += normals[i] * a;
    if (useRestoringEffect) pushed.push_back({static_cast<int>(i), mod[i], originalVertices[i]});
  }
  if (!pushed.empty()) StartCoroutine(RestoreGroup(modifiedVertices, std::move(pushed)));
}

// The group's vertices ease back together: they were pushed at the same moment, so each one's
// path is the one a routine of its own would take, and they are written in the order such
// routines would run (a vertex in two groups ends where the later group puts it).
eng::Routine MeshDeformEffect::RestoreGroup(std::shared_ptr<Vertices> target,
                                            std::vector<Restore> group) {
  // The count outlives this component if the routine is torn down after it.
  struct Count {
    std::shared_ptr<int> n;
    int size;
    ~Count() { *n -= size; }
  } count{restoring_, static_cast<int>(group.size())};
  *restoring_ += count.size;
  float elapsed = 0;
  while (elapsed < kRestoreDuration) {
    // A new mesh was adopted meanwhile: these vertices belong to the old one.
    if (target != modifiedVertices) co_return;
    const float f = std::clamp(elapsed / kRestoreDuration, 0.0f, 1.0f);
    for (const Restore& r : group)
      (*target)[static_cast<size_t>(r.vertex)] = r.from + (r.to - r.from) * f;
    elapsed += eng::Time::deltaTime();
    UpdateMesh();
    co_await eng::NextFrame{};
  }
  if (target != modifiedVertices) co_return;
  for (const Restore& r : group) (*target)[static_cast<size_t>(r.vertex)] = r.to;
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
