// Keeps a mesh collider on the pose of its object's skinned mesh, so the slapping hand can
// touch the head as it is drawn: the pose is baked at scene start and again every
// updateInterval seconds (not every frame: baking is the costly part).
#pragma once

#include <memory>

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
  std::shared_ptr<eng::Mesh> bakedMesh;
  eng::Ref<eng::MeshCollider> customMeshCollider;
  float lastUpdateTime = 0;

  void Start() override;
  void Update() override;
  // Bakes the current pose into the collider now.
  void TriggerColliderUpdate();

  const eng::OpTable* Ops() const override;
};
