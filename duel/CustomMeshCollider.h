// Keeps a mesh collider on the pose of its object's skinned mesh, so the slapping hand can
// touch the head as it is drawn: the pose is baked at scene start and again every
// updateInterval seconds (not every frame: baking is the costly part). A bake is skipped when it
// would give the pose the collider holds: the same mesh, no vertex write since (the deformers
// write through its VertexBatch) and every bone placed as before relative to the renderer, to
// within rounding (a head riding its bone moves with the animation but keeps its pose).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "duel/VertexBatch.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

class CustomMeshCollider : public eng::Component {
 public:
  bool updateColliderContinuously = true;
  // Scaled seconds between two bakes.
  float updateInterval = 0.1f;
  // The object is put under this transform at scene start.
  eng::Ref<eng::Transform> parentst;

  eng::Ref<eng::SkinnedMeshRenderer> skinnedMeshRenderer;
  // The last bake: the posed positions (in this object's space) and the triangles.
  std::shared_ptr<eng::Mesh> bakedMesh;
  eng::Ref<eng::MeshCollider> customMeshCollider;
  float lastUpdateTime = 0;

  // Bakes done (skipped ones not counted), for the benchmark and the tests.
  int64_t bakes() const { return bakes_; }

  void Start() override;
  void Update() override;
  // Bakes the current pose into the collider now.
  void TriggerColliderUpdate();

  const eng::OpTable* Ops() const override;

 private:
  // Whether the pose is the one of the last bake; otherwise remembers the current one.
  bool SamePoseAsLastBake();

  std::weak_ptr<eng::Mesh> bakedFrom_;
  std::shared_ptr<VertexBatch> batch_;
  int64_t bakedFlushes_ = -1;
  std::vector<eng::Matrix4x4> bakedSkin_;
  const eng::BoneWeight* bakedWeights_ = nullptr;
  size_t bakedWeightCount_ = 0;
  int64_t bakes_ = 0;
};
