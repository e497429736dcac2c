// A collider made of a mesh's triangles (never convex: concave shapes such as a bin or a
// deforming head keep their hollows). The collider keeps its own copy of the mesh, taken when
// the mesh is set, so a mesh that changes later (a skinned pose baked again) is picked up by
// setting it again. Both faces of every triangle count.
//
// The triangles stay in the mesh's own space: a moving collider costs nothing, and a query
// (a box, a ray) is carried into that space instead, where a tree of triangle boxes finds the
// few triangles it may meet. Only those are placed in the world and tested there exactly, so
// every answer is the one testing each triangle in the world would give. The tree is made when
// the mesh's triangles change and its boxes refitted when only the vertices move, both at the
// first query after the change; setting a mesh equal to the one held changes nothing.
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

  // Usable triangles (those whose indices are all in range), numbered 0..triangleCount()-1.
  int triangleCount() const { return static_cast<int>(source_.size()); }
  // The mesh's triangle index of a usable triangle.
  int sourceTriangle(int i) const { return source_[static_cast<size_t>(i)]; }
  // A usable triangle's corners in the world under toWorld (the transform's local-to-world
  // matrix, taken once for all the triangles of a query).
  void WorldTriangle(int i, const Matrix4x4& toWorld, Vector3 out[3]) const;

  // The usable triangles that may have a point inside the world box: every triangle that does
  // is listed (and a few that do not), in ascending order. The list belongs to the collider and
  // holds until its next query.
  const std::vector<int>& TrianglesNear(const Bounds& worldBox) const;
  // The same for the points of a ray up to maxDistance (direction of unit length).
  const std::vector<int>& TrianglesAlong(const Ray& ray, float maxDistance) const;

  // How often the triangles' boxes were made or refitted: only the first query after the mesh
  // changed does it.
  uint64_t boundsBuilds() const { return boundsBuilds_; }

  Shape shape() const override { return Shape::Mesh; }
  Bounds bounds() const override;
  Vector3 ClosestPoint(Vector3 p) const override;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  struct Node {
    Bounds box;
    int first = 0;  // leaf: first entry of order_; inner node: index of the left child
    int count = 0;  // leaf: number of triangles; 0 for an inner node (right child is first + 1)
  };

  enum class Stale { None, Vertices, Triangles };

  // Makes or refits the tree if the mesh changed since; queries call it first, so a mesh set
  // again and again that nothing touches costs only its copy.
  void Ready() const;
  void BuildTree() const;
  void BuildNode(int self, int begin, int end, const std::vector<Vector3>& centres) const;
  void Refit() const;
  // The world-to-local matrix, or false when the transform flattens the mesh (no inverse):
  // then every triangle is a candidate.
  bool ToLocal(Matrix4x4& inverse) const;
  template <class Meets>
  const std::vector<int>& Collect(Meets meets) const;
  const std::vector<int>& All() const;

  std::unique_ptr<Mesh> mesh_;
  std::vector<int> source_;
  mutable Stale stale_ = Stale::None;
  mutable std::vector<Bounds> triBox_;  // per usable triangle, in the mesh's space
  mutable std::vector<int> order_;      // usable triangles in tree order
  mutable std::vector<Node> nodes_;     // nodes_[0] is the root; children follow their parent
  mutable uint64_t boundsBuilds_ = 0;
  mutable std::vector<int> found_;  // the last query's answer
};

}  // namespace eng
