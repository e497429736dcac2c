#include "duel/CustomMeshCollider.h"

#include "duel/VertexBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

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
  r->BakeMesh(*bakedMesh);
  // Setting the mesh copies it again, into the collider's own storage.
  c->setSharedMesh(bakedMesh.get());
}

const eng::OpTable* CustomMeshCollider::Ops() const {
  static const eng::OpTable table =
      eng::OpTable().Add("TriggerColliderUpdate", &CustomMeshCollider::TriggerColliderUpdate);
  return &table;
}
