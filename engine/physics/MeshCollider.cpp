#include "engine/physics/MeshCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

#include <cstring>
#include <limits>

namespace eng {

void MeshCollider::setSharedMesh(const Mesh* mesh) {
  ++version_;
  source_.clear();
  if (!mesh) {
    mesh_.reset();
    return;
  }
  // Only the geometry matters here; normals, uvs and colours stay with the renderer. A mesh set
  // again (a pose baked every frame) is copied into the storage the collider already has.
  if (!mesh_) mesh_ = std::make_unique<Mesh>();
  Mesh& copy = *mesh_;
  copy.name = mesh->name;
  copy.vertices = mesh->vertices;
  copy.triangles = mesh->triangles;
  copy.bounds = geom::AabbOfPoints(copy.vertices.data(), copy.VertexCount());
  const int n = copy.VertexCount();
  for (int i = 0; i + 2 < static_cast<int>(copy.triangles.size()); i += 3) {
    const int* t = &copy.triangles[static_cast<size_t>(i)];
    if (t[0] < 0 || t[1] < 0 || t[2] < 0 || t[0] >= n || t[1] >= n || t[2] >= n) continue;
    source_.push_back(i / 3);
  }
}

void MeshCollider::Refresh() const {
  Matrix4x4 m = transform()->localToWorldMatrix();
  if (cachedVersion_ == version_ && std::memcmp(m.m, cachedMatrix_.m, sizeof m.m) == 0) return;
  cachedVersion_ = version_;
  cachedMatrix_ = m;
  world_.clear();
  triBounds_.clear();
  if (!mesh_) return;
  std::vector<Vector3>& wv = worldVertices_;
  wv.resize(mesh_->vertices.size());
  for (size_t i = 0; i < wv.size(); ++i) wv[i] = m.MultiplyPoint(mesh_->vertices[i]);
  world_.reserve(source_.size() * 3);
  triBounds_.reserve(source_.size());
  for (int tri : source_) {
    const int* t = &mesh_->triangles[static_cast<size_t>(tri) * 3];
    for (int k = 0; k < 3; ++k) world_.push_back(wv[static_cast<size_t>(t[k])]);
    triBounds_.push_back(geom::AabbOfPoints(&world_[world_.size() - 3], 3));
  }
}

const std::vector<Vector3>& MeshCollider::worldTriangles() const {
  Refresh();
  return world_;
}

const std::vector<Bounds>& MeshCollider::triangleBounds() const {
  Refresh();
  return triBounds_;
}

// The mesh's own box carried into the world: a little loose under rotation, but it does not
// need the triangles moved, so colliders nobody touches cost nothing per step.
Bounds MeshCollider::bounds() const {
  Matrix4x4 m = transform()->localToWorldMatrix();
  if (!mesh_) {
    Vector3 o = m.MultiplyPoint({});
    return {o, o};
  }
  const Bounds& lb = mesh_->bounds;
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = m.MultiplyPoint({(i & 1) ? lb.max.x : lb.min.x, (i & 2) ? lb.max.y : lb.min.y,
                                  (i & 4) ? lb.max.z : lb.min.z});
  return geom::AabbOfPoints(corners, 8);
}

Vector3 MeshCollider::ClosestPoint(Vector3 p) const {
  const auto& w = worldTriangles();
  Vector3 best = p;
  float bestD = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 2 < w.size(); i += 3) {
    Vector3 q = geom::ClosestPointOnTriangle(p, w[i], w[i + 1], w[i + 2]);
    float d = (q - p).SqrLength();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const auto& w = worldTriangles();
  float best = maxDistance;
  int bestTri = -1;
  for (size_t i = 0; i + 2 < w.size(); i += 3) {
    float t;
    if (geom::RayTriangle(ray.origin, ray.direction, w[i], w[i + 1], w[i + 2], t) && t <= best) {
      best = t;
      bestTri = static_cast<int>(i / 3);
    }
  }
  if (bestTri < 0) return false;
  const Vector3* t = &w[static_cast<size_t>(bestTri) * 3];
  Vector3 n = Vector3::Cross(t[1] - t[0], t[2] - t[0]).Normalized();
  if (Vector3::Dot(n, ray.direction) > 0) n = -n;
  hit.point = ray.GetPoint(best);
  hit.normal = n;
  hit.distance = best;
  hit.collider = const_cast<MeshCollider*>(this);
  hit.transform = transform();
  hit.triangleIndex = source_[static_cast<size_t>(bestTri)];
  return true;
}

}  // namespace eng
