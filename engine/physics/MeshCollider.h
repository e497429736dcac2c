// A collider made of a mesh's triangles (never convex: concave shapes such as a bin or a
// deforming head keep their hollows). The collider keeps its own copy of the mesh, taken when
// the mesh is set, so a mesh that changes later (a skinned pose baked again) is picked up by
// setting it again. Both faces of every triangle count.
#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class MeshCollider : public Collider {
 public:
  // Kept for scene data; contacts and casts always use the triangles.
  bool convex = false;

  // The collider's copy of the mesh, or nullptr when none is set.
  const Mesh* sharedMesh() const { return mesh_.get(); }
  // Copies the mesh's vertices and triangles (nullptr clears the collider).
  void setSharedMesh(const Mesh* mesh);
  void setSharedMesh(const Mesh& mesh) { setSharedMesh(&mesh); }

  // World-space corners, three per usable triangle, and each triangle's box; rebuilt when the
  // transform or the mesh has changed since the last call.
  const std::vector<Vector3>& worldTriangles() const;
  const std::vector<Bounds>& triangleBounds() const;
  int triangleCount() const { return static_cast<int>(worldTriangles().size() / 3); }
  // The mesh's triangle index of a usable triangle (triangles with bad indices are skipped).
  int sourceTriangle(int i) const { return source_[static_cast<size_t>(i)]; }

  Shape shape() const override { return Shape::Mesh; }
  Bounds bounds() const override;
  Vector3 ClosestPoint(Vector3 p) const override;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  void Refresh() const;

  std::unique_ptr<Mesh> mesh_;
  std::vector<int> source_;
  uint64_t version_ = 0;
  mutable uint64_t cachedVersion_ = ~0ull;
  mutable Matrix4x4 cachedMatrix_;
  mutable std::vector<Vector3> worldVertices_;  // kept between refreshes
  mutable std::vector<Vector3> world_;
  mutable std::vector<Bounds> triBounds_;
};

}  // namespace eng
