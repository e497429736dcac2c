// A mesh bent by bones (a waving hand, a nodding head): each vertex follows up to two bone
// transforms by weight. Bind poses map the mesh's space to each bone's space at rest, so a
// bone that has not moved leaves its vertices where the mesh has them.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Transform;

struct BoneWeight {
  int boneIndex0 = 0, boneIndex1 = 0;
  float weight0 = 1, weight1 = 0;
};

class SkinnedMeshRenderer : public Component, public WorldDrawable, public Colored {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Transform*> bones;
  // Per bone: world-to-bone at rest times the renderer's local-to-world at rest.
  std::vector<Matrix4x4> bindposes;
  // Per vertex of sharedMesh; when missing, vertices follow the renderer rigidly.
  std::vector<BoneWeight> boneWeights;
  Transform* rootBone = nullptr;
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  // Takes the bones' current placement as the rest pose.
  void SetBindPosesFromCurrent();
  // The current posed mesh, in the renderer's local space.
  void BakeMesh(Mesh& out) const;
  // Only the posed positions of BakeMesh (the same values), into storage out may already have:
  // for colliders, which need neither normals nor a copy of the rest of the mesh.
  void BakeVertices(std::vector<Vector3>& out) const;

  std::shared_ptr<Material> sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
  }
  // This renderer's own first material (copied from the shared one once).
  std::shared_ptr<Material> material();

  Color color() const override;
  void setColor(Color c) override { material()->color = c; }

  bool is3D() const override { return true; }
  bool transparent() const override;
  void DrawWorld(const Camera& cam) override;

  // A mesh whose every vertex follows one placement (one bone, wholly, or none at all) and that
  // lands wholly under an opaque face drawn later (PointsHidden) is left out before it is posed:
  // on (the default), or off, posing and handing everything to the rasteriser, the reference.
  static void SetLeaveOutHidden(bool on);
  // How many of this renderer's draws were left out so (for tests).
  int64_t leftOut() const { return leftOut_; }

 private:
  // The posed mesh in world space.
  void Pose(Mesh& out) const;
  // Per bone its skinning matrix (the bone's world matrix times its bind pose; the renderer's
  // own, self, for a missing bone or bind pose), into storage kept between calls.
  const std::vector<Matrix4x4>& SkinMatrices(Matrix4x4& self) const;
  // The one placement every vertex follows, into placed; false when they do not all follow
  // the same one.
  bool RigidPlacement(Matrix4x4& placed) const;
  // Moves rest positions (and normals, when given) to the current pose in world space.
  void Skin(std::vector<Vector3>& vertices, std::vector<Vector3>* normals) const;
  // Skin's weighted positions a vertex to a register, when every matrix is affine.
  bool SkinPositionsWide(std::vector<Vector3>& vertices, const std::vector<Matrix4x4>& skin,
                         const Matrix4x4& self) const;
  std::shared_ptr<Material> instance_;
  // The drawn pose, kept so posing every frame allocates nothing.
  std::vector<Vector3> posed_, posedNormals_;
  int64_t leftOut_ = 0;
};

}  // namespace eng
