#include "duel/CustomMeshCollider.h"

#include "duel/VertexBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

void CustomMeshCollider::Start() {
  skinnedMeshRenderer = GetComponent<eng::SkinnedMeshRenderer>();
  bakedMesh = std::make_shared<eng::Mesh>();
  auto* collider = gameObject()->AddComponent<eng::MeshCollider>();
  collider->convex = false;
  customMeshCollider = collider;
  if (eng::Transform* p = parentst.get()) transform()->SetParent(p);
  TriggerColliderUpdate();
}

void CustomMeshCollider::Update() {
  if (!updateColliderContinuously) return;
  const float now = eng::Time::time();
  if (now - lastUpdateTime < updateInterval) return;
  TriggerColliderUpdate();
  lastUpdateTime = now;
}

void CustomMeshCollider::TriggerColliderUpdate() {
  eng::SkinnedMeshRenderer* r = skinnedMeshRenderer.get();
  eng::MeshCollider* c = customMeshCollider.get();
  if (!r || !c || !bakedMesh) return;
  // The deformers' writes of this frame go into the mesh before it is baked.
  VertexBatch::FlushMesh(r->sharedMesh.get());
  if (SamePoseAsLastBake()) return;
  // Only what the collider reads: the posed positions and the triangles.
  r->BakeVertices(bakedMesh->vertices);
  if (const eng::Mesh* source = r->sharedMesh.get()) {
    bakedMesh->name = source->name;
    if (bakedMesh->triangles != source->triangles) bakedMesh->triangles = source->triangles;
  } else {
    bakedMesh->name.clear();
    bakedMesh->triangles.clear();
  }
  bakedMesh->RecalculateBounds();
  ++bakes_;
  // Setting the mesh copies it again, into the collider's own storage.
  c->setSharedMesh(bakedMesh.get());
}

bool CustomMeshCollider::SamePoseAsLastBake() {
  // Rounding moves a bone's placement relative to the renderer by about 4e-7 between frames
  // when nothing bends the mesh; any real bend of a bone moves it by far more.
  constexpr float kSame = 2e-6f;
  eng::SkinnedMeshRenderer* r = skinnedMeshRenderer.get();
  const std::shared_ptr<eng::Mesh>& mesh = r->sharedMesh;
  bool same = mesh && bakedFrom_.lock() == mesh;
  if (!same || !batch_ || batch_->mesh() != mesh) batch_ = VertexBatch::Of(mesh);
  const int64_t flushes = batch_ ? batch_->flushes() : 0;
  same = same && flushes == bakedFlushes_ && r->boneWeights.data() == bakedWeights_ &&
         r->boneWeights.size() == bakedWeightCount_;
  bakedWeights_ = r->boneWeights.data();
  bakedWeightCount_ = r->boneWeights.size();
  // Each bone's skinning matrix in the renderer's own space, the way the bake combines them.
  const eng::Matrix4x4 toLocal = r->transform()->worldToLocalMatrix();
  const size_t bones = r->bones.size();
  same = same && bakedSkin_.size() == bones;
  bakedSkin_.resize(bones);
  for (size_t i = 0; i < bones; ++i) {
    eng::Matrix4x4 skin;
    if (r->bones[i] && i < r->bindposes.size())
      skin = toLocal * r->bones[i]->localToWorldMatrix() * r->bindposes[i];
    for (int k = 0; k < 16 && same; ++k) same = std::fabs(skin.m[k] - bakedSkin_[i].m[k]) <= kSame;
    bakedSkin_[i] = skin;
  }
  bakedFrom_ = mesh;
  bakedFlushes_ = flushes;
  return same;
}

const eng::OpTable* CustomMeshCollider::Ops() const {
  static const eng::OpTable table =
      eng::OpTable().Add("TriggerColliderUpdate", &CustomMeshCollider::TriggerColliderUpdate);
  return &table;
}
