/*
 * Finds where two colliders touch and reports contact points. Find hands the pair to FindRaw,
 * which picks a routine by shape and swaps the operands when only the mirrored pairing has one;
 * two meshes never report contact. The routines share a contract: shapes count as touching up to
 * skin apart, a null out asks for just yes or no, and otherwise points are appended with normals
 * from the second shape towards the first. Mesh routines narrow the work to nearby triangles
 * before testing them exactly, and Reduce thins clustered points.
 */
#include "engine/physics/Contacts.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace eng::contacts {
namespace {

using geom::Obb;

// A contact before the colliders are attached to it. The separation is negative by the depth of
// overlap and positive for shapes apart but within skin.
struct Raw {
  Vector3 point, normal;
  float separation;
};

// Keeps the deepest points that are at least `spacing` apart.
void Reduce(std::vector<Raw>& pts, float spacing) {
  // Deepest first, so a point dropped for being too near a kept one is never the deeper of the
  // two. The stable sort leaves equal depths in the order found, which makes the outcome
  // repeatable.
  std::stable_sort(pts.begin(), pts.end(),
                   [](const Raw& x, const Raw& y) { return x.separation < y.separation; });
  std::vector<Raw> kept;
  for (const Raw& p : pts) {
    // Stopping here loses only the shallowest candidates, thanks to the sort.
    if (static_cast<int>(kept.size()) >= kMaxPoints) break;
    bool near = std::any_of(kept.begin(), kept.end(),
                            [&](const Raw& k) { return (k.point - p.point).Length() < spacing; });
    if (!near) kept.push_back(p);
  }
  pts = std::move(kept);
}

// Example: radii 1 and 0.5 with centres 1.4 apart give separation -0.1. At 1.52 apart a skin of
// 0.05 still reports contact, with separation 0.02.
bool SphereSphere(Vector3 ca, float ra, Vector3 cb, float rb, float skin, std::vector<Raw>* out) {
  Vector3 d = ca - cb;
  float dist = d.Length();
  if (dist > ra + rb + skin) return false;
  if (out) {
    // Coinciding centres give no direction, so up is chosen to avoid dividing by zero.
    Vector3 n = dist > 1e-6f ? d / dist : Vector3{0, 1, 0};
    out->push_back({cb + n * rb, n, dist - ra - rb});
  }
  return true;
}

bool SphereBox(Vector3 c, float r, const Obb& box, float skin, std::vector<Raw>* out) {
  // With the centre inside, the nearest point of the box is the centre itself and gives no
  // direction, so the sphere is pushed out through the nearest face instead.
  if (box.Contains(c)) {
    if (!out) return true;
    Vector3 l = box.ToLocal(c);
    int axis = 0;
    // Depth of the centre below the face on this axis; the smallest depth wins, and a tie stays
    // with the earlier axis.
    float pen = box.half[0] - std::fabs(l[0]);
    for (int i = 1; i < 3; ++i) {
      float p = box.half[i] - std::fabs(l[i]);
      if (p < pen) {
        pen = p;
        axis = i;
      }
    }
    float s = l[axis] < 0 ? -1.0f : 1.0f;
    l[axis] = s * box.half[axis];
    // To come free, the centre must reach the face and then go a full radius further. In a box of
    // half extents 1, a centre at local x = 0.8 with radius 0.5 gives -(0.2 + 0.5) = -0.7.
    out->push_back({box.FromLocal(l), box.axis[axis] * s, -(pen + r)});
    return true;
  }
  Vector3 q = box.ClosestPoint(c);
  Vector3 d = c - q;
  float dist = d.Length();
  if (dist > r + skin) return false;
  // A centre almost on the surface leaves too short a vector to normalise, so up stands in for it.
  if (out) out->push_back({q, dist > 1e-6f ? d / dist : Vector3{0, 1, 0}, dist - r});
  return true;
}

// The side it faces follows from the order of the corners; callers flip it towards their own
// shape.
Vector3 FaceNormal(const Vector3* t) {
  return Vector3::Cross(t[1] - t[0], t[2] - t[0]).Normalized();
}

// Treats the mesh as a surface without an inside: each triangle within reach of the centre gives
// one candidate point.
bool SphereMesh(Vector3 c, float r, const MeshCollider& mesh, float skin, std::vector<Raw>* out) {
  float reach = r + skin;
  Bounds sb{c - Vector3{reach, reach, reach}, c + Vector3{reach, reach, reach}};
  if (!geom::AabbOverlap(sb, mesh.bounds())) return false;
  // Fetched once, as the same matrix serves every triangle in the loop.
  const Matrix4x4 toWorld = mesh.transform()->localToWorldMatrix();
  std::vector<Raw> found;
  for (int i : mesh.TrianglesNear(sb)) {
    Vector3 t[3];
    mesh.WorldTriangle(i, toWorld, t);
    if (!geom::AabbOverlap(sb, geom::AabbOfPoints(t, 3))) continue;
    Vector3 q = geom::ClosestPointOnTriangle(c, t[0], t[1], t[2]);
    Vector3 d = c - q;
    float dist = d.Length();
    if (dist > reach) continue;
    // One touching triangle settles a yes-or-no query.
    if (!out) return true;
    // The face's normal, turned to the side the centre is on (the front, by winding, when the
    // centre lies in the face): near edges this stays a surface normal instead of sliding
    // sideways as the direction to the nearest point would.
    Vector3 n = FaceNormal(t);
    if (Vector3::Dot(d, n) < -1e-6f) n = -n;
    found.push_back({q, n, dist - r});
  }
  if (found.empty()) return false;
  // Triangles sharing an edge or corner often yield almost the same nearest point; half a radius
  // of spacing merges these.
  Reduce(found, r * 0.5f);
  out->insert(out->end(), found.begin(), found.end());
  return true;
}

// All points share the normal and depth found by ObbOverlap; only their positions differ. They are
// the corners of either box that lie within the other, grown by skin.
bool BoxBox(const Obb& a, const Obb& b, float skin, std::vector<Raw>* out) {
  Vector3 n;
  float depth;
  if (!geom::ObbOverlap(a, b, skin, n, depth)) return false;
  if (!out) return true;
  std::vector<Raw> found;
  Vector3 ca[8], cb[8];
  a.Corners(ca);
  b.Corners(cb);
  for (const Vector3& p : ca)
    if (b.Contains(p, skin)) found.push_back({p, n, -depth});
  for (const Vector3& p : cb)
    if (a.Contains(p, skin)) found.push_back({p, n, -depth});
  if (found.empty())  // edge against edge: the middle of the two nearest points
    found.push_back({(a.ClosestPoint(b.centre) + b.ClosestPoint(a.centre)) * 0.5f, n, -depth});
  // Spacing follows the thinnest side of both boxes: a smallest half extent of 0.1 keeps points
  // 0.05 apart. As the depths are equal, corners of a come before those of b.
  Reduce(found, std::min({a.half.x, a.half.y, a.half.z, b.half.x, b.half.y, b.half.z}) * 0.5f);
  out->insert(out->end(), found.begin(), found.end());
  return true;
}

// Gives one candidate point per touching triangle, with its depth measured against the triangle's
// plane.
bool BoxMesh(const Obb& box, const MeshCollider& mesh, float skin, std::vector<Raw>* out) {
  Bounds bb = box.Aabb();
  if (!geom::AabbOverlap(bb, mesh.bounds(), skin)) return false;
  // Every triangle the box grown by skin along its own axes can meet lies in that box's box.
  Obb grown = box;
  grown.half += Vector3{skin, skin, skin};
  const Matrix4x4 toWorld = mesh.transform()->localToWorldMatrix();
  std::vector<Raw> found;
  for (int i : mesh.TrianglesNear(grown.Aabb())) {
    Vector3 t[3];
    mesh.WorldTriangle(i, toWorld, t);
    // A cheap box test that spares most far triangles the costlier exact one.
    if (!geom::AabbOverlap(bb, geom::AabbOfPoints(t, 3), skin)) continue;
    if (!geom::TriangleObbOverlap(t[0], t[1], t[2], box, skin)) continue;
    if (!out) return true;
    Vector3 q = geom::ClosestPointOnTriangle(box.centre, t[0], t[1], t[2]);
    Vector3 n = FaceNormal(t);
    // Faces the normal towards the box's centre, so a triangle pushes the box back to the side its
    // centre is on, whatever the winding.
    if (Vector3::Dot(box.centre - q, n) < 0) n = -n;
    float extent = 0;
    // Sums how far the box reaches along n: 1 for an upright cube of half extent 1 on a floor,
    // about 1.414 when it is tipped by 45 degrees.
    for (int k = 0; k < 3; ++k) extent += box.half[k] * std::fabs(Vector3::Dot(box.axis[k], n));
    // Height of the centre above the plane less that reach: a centre 0.9 above the floor with
    // reach 1 gives -0.1.
    found.push_back({q, n, Vector3::Dot(box.centre - q, n) - extent});
  }
  if (found.empty()) return false;
  Reduce(found, std::min({box.half.x, box.half.y, box.half.z}) * 0.5f);
  out->insert(out->end(), found.begin(), found.end());
  return true;
}

// Normals of the raw points point from b towards a.
bool FindRaw(const Collider& a, const Collider& b, float skin, std::vector<Raw>* out) {
  using S = Collider::Shape;
  // The shape value decides the static_casts below, so a class must return the Shape that matches
  // its real type.
  S ka = a.shape(), kb = b.shape();
  if (ka == S::Sphere) {
    auto& sa = static_cast<const SphereCollider&>(a);
    Vector3 c = sa.worldCenter();
    float r = sa.worldRadius();
    switch (kb) {
      case S::Sphere: {
        auto& sb = static_cast<const SphereCollider&>(b);
        return SphereSphere(c, r, sb.worldCenter(), sb.worldRadius(), skin, out);
      }
      case S::Box:
        return SphereBox(c, r, static_cast<const BoxCollider&>(b).worldBox(), skin, out);
      case S::Mesh:
        return SphereMesh(c, r, static_cast<const MeshCollider&>(b), skin, out);
    }
  }
  if (ka == S::Box && kb == S::Box)
    return BoxBox(static_cast<const BoxCollider&>(a).worldBox(),
                  static_cast<const BoxCollider&>(b).worldBox(), skin, out);
  if (ka == S::Box && kb == S::Mesh)
    return BoxMesh(static_cast<const BoxCollider&>(a).worldBox(),
                   static_cast<const MeshCollider&>(b), skin, out);
  if (ka == S::Mesh && kb == S::Mesh) return false;
  // The remaining pairs are the mirror of a supported one.
  size_t from = out ? out->size() : 0;
  // Recurses once at most, since each swapped pair has its own branch above. Only the points added
  // by this call get their normals flipped; those already in out keep theirs.
  bool hit = FindRaw(b, a, skin, out);
  if (hit && out)
    for (size_t i = from; i < out->size(); ++i) (*out)[i].normal = -(*out)[i].normal;
  return hit;
}

}  // namespace

// Appends to out without clearing it, so one list can gather several pairs. In each point a
// becomes thisCollider and the normal points towards it.
bool Find(const Collider& a, const Collider& b, float skin, std::vector<ContactPoint>* out) {
  if (!out) return FindRaw(a, b, skin, nullptr);
  std::vector<Raw> raw;
  if (!FindRaw(a, b, skin, &raw)) return false;
  for (const Raw& r : raw)
    out->push_back(
        {r.point, r.normal, r.separation, const_cast<Collider*>(&a), const_cast<Collider*>(&b)});
  return true;
}

}  // namespace eng::contacts
