// The soft-body deformer: contacts with objects tagged "Deformer" push the head's vertices away
// from the contact points, and while the hit effect is on every vertex is pulled back towards
// the rest shape each frame. It makes the private copy of the head mesh that both deformers
// share and hands it to the face deformer at scene start.
#pragma once

#include <memory>
#include <vector>

#include "duel/VertexBatch.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

class MeshDeformEffect;

class SoftBodyDeform : public eng::Component {
 public:
  using Vertices = std::vector<eng::Vector3>;

  // Reach of a contact, in local units.
  float deformRadius = 0.12f;
  // Push at a contact, in local units.
  float deformStrength = 0.005f;
  // Share of the remaining gap closed per second of the pull-back.
  float restoreSpeed = 1.5f;
  // Found on the same object at scene start.
  eng::Ref<eng::SkinnedMeshRenderer> skinnedMeshRenderer;
  // The renderer's mesh before the copy, and the copy now on the renderer.
  std::shared_ptr<eng::Mesh> originalMesh;
  std::shared_ptr<eng::Mesh> deformableMesh;
  // What the pull-back aims at: a copy of the rest shape, and after the face deformer's first
  // change that deformer's current shape itself (the same array, not a copy).
  std::shared_ptr<Vertices> originalVertices;
  // The soft body's own current positions.
  std::shared_ptr<Vertices> deformedVertices;
  // While true, the pull-back runs and the mesh is rewritten every frame.
  bool AtiveHitEffect = false;
  // The partner deformer.
  eng::Ref<MeshDeformEffect> deformEffect;

  void Start() override;
  void Update() override;
  void OnCollisionStay(const eng::Collision& collision) override;

  // Starts over from the renderer's current mesh (a fresh copy) and switches the effect on.
  void AtiveEffect();
  void OffEffect();
  // Pushes the vertices within deformRadius of a world-space point away from it.
  void ApplyDeformation(eng::Vector3 hitPoint, float strength);

  const eng::OpTable* Ops() const override;

 private:
  // Copies the renderer's current mesh onto it and takes the copy as the deformed mesh.
  void TakeMeshFromRenderer();
  std::shared_ptr<VertexBatch> batch_;
};
