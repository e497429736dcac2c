#include "engine/physics/MeshCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr int kLeafSize = 4;
// A tree split at the middle every time is never deeper than this for any int count.
constexpr int kMaxDepth = 64;

Bounds Union(const Bounds& a, const Bounds& b) {
  Bounds u = a;
  for (int k = 0; k < 3; ++k) {
    u.min[k] = std::min(u.min[k], b.min[k]);
    u.max[k] = std::max(u.max[k], b.max[k]);
  }
  return u;
}

// Grows a box by a small part of its size and of its distance from the origin, so the rounding
// of a query carried into the mesh's space can never make it miss a triangle it touches.
Bounds Loosened(Bounds b) {
  float reach = 0;
  for (int i = 0; i < 3; ++i)
    reach = std::max({reach, std::fabs(b.min[i]), std::fabs(b.max[i]), b.max[i] - b.min[i]});
  const float e = 1e-4f * reach + 1e-6f;
  b.min -= Vector3{e, e, e};
  b.max += Vector3{e, e, e};
  return b;
}

// Slab test of the points o + t d, 0 <= t <= maxT, against the box; d need not be of unit
// length (a ray carried into the mesh's space keeps the world's parameter).
bool SegmentMeetsBox(Vector3 o, Vector3 d, float maxT, const Bounds& b) {
  float tmin = 0, tmax = maxT;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-20f) {
      if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
      continue;
    }
    float t1 = (b.min[i] - o[i]) / d[i], t2 = (b.max[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}

}  // namespace

void MeshCollider::setSharedMesh(const Mesh* mesh) {
  if (!mesh) {
    mesh_.reset();
    source_.clear();
    triBox_.clear();
    order_.clear();
    nodes_.clear();
    stale_ = Stale::None;
    return;
  }
  // Only the geometry matters here; normals, uvs and colours stay with the renderer. A mesh set
  // again (a pose baked every few frames) is copied into the storage the collider already has,
  // and one equal to the mesh held changes nothing.
  if (mesh_ && mesh_->vertices == mesh->vertices && mesh_->triangles == mesh->triangles) {
    mesh_->name = mesh->name;
    return;
  }
  const bool sameTriangles = mesh_ && mesh_->triangles == mesh->triangles &&
                             mesh_->vertices.size() == mesh->vertices.size();
  if (!mesh_) mesh_ = std::make_unique<Mesh>();
  Mesh& copy = *mesh_;
  copy.name = mesh->name;
  copy.vertices = mesh->vertices;
  copy.bounds = geom::AabbOfPoints(copy.vertices.data(), copy.VertexCount());
  if (sameTriangles) {
    if (stale_ == Stale::None) stale_ = Stale::Vertices;
    return;
  }
  copy.triangles = mesh->triangles;
  source_.clear();
  const int n = copy.VertexCount();
  for (int i = 0; i + 2 < static_cast<int>(copy.triangles.size()); i += 3) {
    const int* t = &copy.triangles[static_cast<size_t>(i)];
    if (t[0] < 0 || t[1] < 0 || t[2] < 0 || t[0] >= n || t[1] >= n || t[2] >= n) continue;
    source_.push_back(i / 3);
  }
  stale_ = Stale::Triangles;
}

void MeshCollider::Ready() const {
  if (stale_ == Stale::Triangles)
    BuildTree();
  else if (stale_ == Stale::Vertices)
    Refit();
  stale_ = Stale::None;
}

// ---- the tree of triangle boxes ------------------------------------------------------------

void MeshCollider::BuildTree() const {
  const size_t n = source_.size();
  triBox_.resize(n);
  order_.resize(n);
  nodes_.clear();
  std::vector<Vector3> centres(n);
  for (size_t i = 0; i < n; ++i) {
    const int* t = &mesh_->triangles[static_cast<size_t>(source_[i]) * 3];
    Vector3 sum;
    for (int k = 0; k < 3; ++k) sum += mesh_->vertices[static_cast<size_t>(t[k])];
    centres[i] = sum / 3.0f;
    order_[i] = static_cast<int>(i);
  }
  if (n > 0) {
    nodes_.reserve(2 * (n / kLeafSize) + 1);
    nodes_.emplace_back();
    BuildNode(0, 0, static_cast<int>(n), centres);
  }
  Refit();
}

// Splits the triangles at the middle of their centres along the widest axis, so the tree stays
// balanced whatever the mesh looks like. Both children are made side by side after the parent.
void MeshCollider::BuildNode(int self, int begin, int end,
                             const std::vector<Vector3>& centres) const {
  if (end - begin <= kLeafSize) {
    nodes_[static_cast<size_t>(self)].first = begin;
    nodes_[static_cast<size_t>(self)].count = end - begin;
    return;
  }
  auto centre = [&](int i) { return centres[static_cast<size_t>(order_[static_cast<size_t>(i)])]; };
  Vector3 lo = centre(begin), hi = lo;
  for (int i = begin + 1; i < end; ++i) {
    const Vector3 c = centre(i);
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], c[k]);
      hi[k] = std::max(hi[k], c[k]);
    }
  }
  const Vector3 size = hi - lo;
  const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
  const int mid = begin + (end - begin) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                   [&](int a, int b) {
                     const float ca = centres[static_cast<size_t>(a)][axis];
                     const float cb = centres[static_cast<size_t>(b)][axis];
                     return ca != cb ? ca < cb : a < b;
                   });
  const int left = static_cast<int>(nodes_.size());
  nodes_[static_cast<size_t>(self)].first = left;
  nodes_[static_cast<size_t>(self)].count = 0;
  nodes_.emplace_back();
  nodes_.emplace_back();
  BuildNode(left, begin, mid, centres);
  BuildNode(left + 1, mid, end, centres);
}

// The corners and boxes from the vertices, then every node's box from its children's (children
// come after their parent, so going backwards meets them first).
void MeshCollider::Refit() const {
  ++boundsBuilds_;
  const Vector3* v = mesh_->vertices.data();
  const int* tris = mesh_->triangles.data();
  for (size_t i = 0; i < source_.size(); ++i) {
    const int* t = tris + static_cast<size_t>(source_[i]) * 3;
    const Vector3 a = v[t[0]], b = v[t[1]], c = v[t[2]];
    triBox_[i] = {
        {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})},
        {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})}};
  }
  for (size_t i = nodes_.size(); i-- > 0;) {
    Node& node = nodes_[i];
    if (node.count > 0) {
      node.box = triBox_[static_cast<size_t>(order_[static_cast<size_t>(node.first)])];
      for (int k = 1; k < node.count; ++k)
        node.box = Union(node.box,
                         triBox_[static_cast<size_t>(order_[static_cast<size_t>(node.first + k)])]);
    } else {
      node.box = Union(nodes_[static_cast<size_t>(node.first)].box,
                       nodes_[static_cast<size_t>(node.first) + 1].box);
    }
  }
}

// ---- queries -------------------------------------------------------------------------------

bool MeshCollider::ToLocal(Matrix4x4& inverse) const {
  const Matrix4x4 m = transform()->localToWorldMatrix();
  const Vector3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
      c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
  const float det = Vector3::Dot(c0, Vector3::Cross(c1, c2));
  const float scale = c0.Length() * c1.Length() * c2.Length();
  if (!(std::fabs(det) > 1e-6f * scale) || m.at(3, 0) != 0 || m.at(3, 1) != 0 || m.at(3, 2) != 0 ||
      m.at(3, 3) != 1)
    return false;
  inverse = m.Inverse();
  return true;
}

void MeshCollider::WorldTriangle(int i, const Matrix4x4& toWorld, Vector3 out[3]) const {
  const int* t = &mesh_->triangles[static_cast<size_t>(source_[static_cast<size_t>(i)]) * 3];
  for (int k = 0; k < 3; ++k)
    out[k] = toWorld.MultiplyPoint(mesh_->vertices[static_cast<size_t>(t[k])]);
}

const std::vector<int>& MeshCollider::All() const {
  Ready();
  found_.resize(source_.size());
  for (size_t i = 0; i < found_.size(); ++i) found_[i] = static_cast<int>(i);
  return found_;
}

template <class Meets>
const std::vector<int>& MeshCollider::Collect(Meets meets) const {
  Ready();
  found_.clear();
  if (nodes_.empty()) return found_;
  int stack[kMaxDepth + 1];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<size_t>(stack[--top])];
    if (!meets(node.box)) continue;
    if (node.count > 0) {
      for (int k = 0; k < node.count; ++k) {
        const int tri = order_[static_cast<size_t>(node.first + k)];
        if (meets(triBox_[static_cast<size_t>(tri)])) found_.push_back(tri);
      }
      continue;
    }
    stack[top++] = node.first + 1;
    stack[top++] = node.first;
  }
  // In the mesh's order, as a walk over every triangle would meet them.
  std::sort(found_.begin(), found_.end());
  return found_;
}

const std::vector<int>& MeshCollider::TrianglesNear(const Bounds& worldBox) const {
  Matrix4x4 inv;
  if (!ToLocal(inv)) return All();
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = inv.MultiplyPoint({(i & 1) ? worldBox.max.x : worldBox.min.x,
                                    (i & 2) ? worldBox.max.y : worldBox.min.y,
                                    (i & 4) ? worldBox.max.z : worldBox.min.z});
  const Bounds box = Loosened(geom::AabbOfPoints(corners, 8));
  return Collect([&](const Bounds& b) { return geom::AabbOverlap(box, b); });
}

const std::vector<int>& MeshCollider::TrianglesAlong(const Ray& ray, float maxDistance) const {
  Ready();
  if (nodes_.empty()) return Collect([](const Bounds&) { return false; });
  Matrix4x4 inv;
  if (!ToLocal(inv)) return All();
  const Vector3 o = inv.MultiplyPoint(ray.origin), d = inv.MultiplyVector(ray.direction);
  // Boxes loosened by the rounding the carried ray may have, measured on the mesh's own box.
  float reach = 0;
  for (int i = 0; i < 3; ++i)
    reach = std::max(
        {reach, std::fabs(o[i]), std::fabs(mesh_->bounds.min[i]), std::fabs(mesh_->bounds.max[i])});
  const float e = 1e-4f * reach + 1e-6f;
  const Vector3 grow{e, e, e};
  return Collect([&](const Bounds& b) {
    return SegmentMeetsBox(o, d, maxDistance, Bounds{b.min - grow, b.max + grow});
  });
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

// Every triangle in the world (the nearest point under a stretching transform is not the one
// in the mesh's space); only point queries such as overlap tests come here.
Vector3 MeshCollider::ClosestPoint(Vector3 p) const {
  const Matrix4x4 m = transform()->localToWorldMatrix();
  Vector3 best = p;
  float bestD = std::numeric_limits<float>::infinity();
  for (int i = 0; i < triangleCount(); ++i) {
    Vector3 t[3];
    WorldTriangle(i, m, t);
    Vector3 q = geom::ClosestPointOnTriangle(p, t[0], t[1], t[2]);
    float d = (q - p).SqrLength();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Matrix4x4 m = transform()->localToWorldMatrix();
  float best = maxDistance;
  int bestTri = -1;
  Vector3 bestCorners[3];
  for (int i : TrianglesAlong(ray, maxDistance)) {
    Vector3 w[3];
    WorldTriangle(i, m, w);
    float t;
    if (geom::RayTriangle(ray.origin, ray.direction, w[0], w[1], w[2], t) && t <= best) {
      best = t;
      bestTri = i;
      std::copy(w, w + 3, bestCorners);
    }
  }
  if (bestTri < 0) return false;
  const Vector3* t = bestCorners;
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
