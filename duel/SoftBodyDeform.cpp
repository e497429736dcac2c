/*
 * Keeps a springy copy of a skinned mesh: contacts push the positions in deformedVertices, and
 * Update draws them back towards originalVertices and hands the array to the mesh's shared
 * VertexBatch. A contact changes only the array; Update is the step that schedules the write to
 * the mesh. Start or AtiveEffect must take the renderer's mesh first, and until then Update and
 * contacts do nothing.
 */
#include "duel/SoftBodyDeform.h"

#include <algorithm>

#include "duel/MeshDeformEffect.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

void SoftBodyDeform::Start() {
  skinnedMeshRenderer = GetComponent<eng::SkinnedMeshRenderer>();
  if (!skinnedMeshRenderer) return;
  TakeMeshFromRenderer();
  if (MeshDeformEffect* face = deformEffect.get()) face->SetMesh(deformableMesh);
}

void SoftBodyDeform::TakeMeshFromRenderer() {
  eng::SkinnedMeshRenderer* r = skinnedMeshRenderer.get();
  // A write still pending on the old mesh is part of its current look.
  VertexBatch::FlushMesh(r->sharedMesh.get());
  // A renderer without a mesh gets an empty one, so the copies below have something to read.
  originalMesh = r->sharedMesh ? r->sharedMesh : std::make_shared<eng::Mesh>();
  deformableMesh = std::make_shared<eng::Mesh>(*originalMesh);
  r->sharedMesh = deformableMesh;
  batch_ = VertexBatch::Of(deformableMesh);
  originalVertices = std::make_shared<Vertices>(originalMesh->vertices);
  deformedVertices = std::make_shared<Vertices>(originalMesh->vertices);
}

void SoftBodyDeform::AtiveEffect() {
  if (!skinnedMeshRenderer) return;
  TakeMeshFromRenderer();
  // Both deformers keep working on the one mesh that is drawn.
  if (MeshDeformEffect* face = deformEffect.get()) face->SetMesh(deformableMesh);
  AtiveHitEffect = true;
}

void SoftBodyDeform::OffEffect() { AtiveHitEffect = false; }

void SoftBodyDeform::Update() {
  if (!AtiveHitEffect || !deformableMesh || !deformedVertices || !originalVertices) return;
  Vertices& cur = *deformedVertices;
  const Vertices& rest = *originalVertices;
  if (rest.size() != cur.size()) return;
  // The clamp stops a long frame from overshooting the rest shape: at restoreSpeed 1.5, a 0.1 s
  // frame closes 15% of the gap and a 1 s frame closes all of it.
  const float f = std::clamp(eng::Time::deltaTime() * restoreSpeed, 0.0f, 1.0f);
  for (size_t i = 0; i < cur.size(); ++i) cur[i] += (rest[i] - cur[i]) * f;
  if (batch_) batch_->Write(deformedVertices);
}

void SoftBodyDeform::OnCollisionStay(const eng::Collision& collision) {
  if (!deformableMesh || !collision.CompareTag("Deformer")) return;
  eng::Debug::Log("Hits");
  for (const eng::ContactPoint& contact : collision.contacts)
    ApplyDeformation(contact.point, deformStrength);
}

void SoftBodyDeform::ApplyDeformation(eng::Vector3 hitPoint, float strength) {
  if (!deformedVertices) return;
  const eng::Vector3 h = transform()->InverseTransformPoint(hitPoint);
  for (eng::Vector3& v : *deformedVertices) {
    const eng::Vector3 away = v - h;
    const float d = away.Length();
    // With a radius of 0 no vertex passes this test, so the division by deformRadius below is
    // never by 0.
    if (!(d < deformRadius)) continue;
    const eng::Vector3 u = d > 0.00001f ? away / d : eng::Vector3{};
    // The push fades linearly with distance: at radius 0.12 and strength 0.005, a vertex 0.06 away
    // moves 0.0025.
    v += u * ((1 - d / deformRadius) * strength);
  }
}

const eng::OpTable* SoftBodyDeform::Ops() const {
  static const eng::OpTable table = eng::OpTable()
                                        .Add("AtiveEffect", &SoftBodyDeform::AtiveEffect)
                                        .Add("OffEffect", &SoftBodyDeform::OffEffect);
  return &table;
}
