// The face deformer: one hit pushes groups of vertices along their normals around randomly
// picked centres, and each pushed vertex eases back to rest over a second (one routine per
// group). It shares the head mesh with the soft-body deformer (its partner), which pulls back
// towards this deformer's current shape, so the face dents stay while the body springs back.
#pragma once

#include <memory>
#include <vector>

#include "duel/VertexBatch.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Mesh.h"

class SoftBodyDeform;

class MeshDeformEffect : public eng::Component {
 public:
  using Vertices = std::vector<eng::Vector3>;

  // Radius of one group, in mesh units.
  float effectRadius = 0.5f;
  // Push at a group's centre, in mesh units (negative values dent inwards).
  float effectStrength = 1;
  // Each pushed vertex eases back over restoreDuration.
  bool useRestoringEffect = true;
  // Groups per hit.
  int randomVertexCount = 10;
  // The mesh being deformed (given by SetMesh).
  std::shared_ptr<eng::Mesh> deformableMesh;
  // Rest positions, read from the mesh by SetMesh.
  Vertices originalVertices;
  // Current positions. Shared with the partner, which aims its pull-back at them.
  std::shared_ptr<Vertices> modifiedVertices;
  // The mesh's vertex normals at SetMesh.
  Vertices normals;
  // The partner deformer on the same mesh.
  eng::Ref<SoftBodyDeform> deform;

  static constexpr float kRestoreDuration = 1.0f;

  // Adopts the mesh: its positions become the rest shape and the current shape (a copy).
  void SetMesh(std::shared_ptr<eng::Mesh> meshTranfer);
  // One hit on the face: randomVertexCount groups around random vertices, then the mesh is
  // updated. Nothing without a mesh.
  void RandomlyDeformVertices();

  // The D key is a test trigger for a hit.
  void Update() override;
  const eng::OpTable* Ops() const override;

  // Vertices still easing back, one for each push of a vertex (tests and the benchmark).
  int restoringCount() const { return *restoring_; }

 private:
  // A pushed vertex: where the push left it and where it rests.
  struct Restore {
    int vertex;
    eng::Vector3 from, to;
  };

  void DeformGroup(int k);
  // One routine per group eases all its vertices back.
  eng::Routine RestoreGroup(std::shared_ptr<Vertices> target, std::vector<Restore> group);
  // Writes the current shape into the mesh (batched, see VertexBatch) and points the partner's
  // rest shape at it.
  void UpdateMesh();

  std::shared_ptr<VertexBatch> batch_;
  std::shared_ptr<int> restoring_ = std::make_shared<int>(0);
};
