// Triangle meshes for the 3D scenes: plain value types (copying copies the data), with builders
// for the chunky primitives the characters and props are made from.
//
// Winding: a front face is clockwise when seen from its front, so its normal is
// Cross(b - a, c - a) in our left-handed world.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

struct Bounds {
  Vector3 min, max;
  Vector3 Center() const { return (min + max) * 0.5f; }
  Vector3 Size() const { return max - min; }
};

class Mesh;

// One piece for Mesh::CombineTransformed: a mesh placed by a matrix and tinted by a colour
// (the tint multiplies the piece's vertex colours, or becomes them).
struct MeshPart {
  const Mesh* mesh = nullptr;
  Matrix4x4 transform;
  Color color = Color::white();
};

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // per vertex; empty or the size of vertices
  std::vector<Vector2> uv;       // per vertex; empty or the size of vertices
  std::vector<Color> colors;     // per vertex, optional; multiplies the material colour
  std::vector<int> triangles;    // three vertex indices per triangle
  Bounds bounds;

  void SetVertices(std::vector<Vector3> v) { vertices = std::move(v); }
  const std::vector<Vector3>& GetVertices() const { return vertices; }
  void SetTriangles(std::vector<int> t) { triangles = std::move(t); }
  const std::vector<int>& GetTriangles() const { return triangles; }

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  Mesh Clone() const { return *this; }

  // Smooth normals: each vertex gets the area-weighted sum of the faces that use its index, so
  // split vertices (box corners, the sphere's seam) keep their creases.
  void RecalculateNormals();
  void RecalculateBounds();

  // A box centred on the origin; 4 vertices per face so faces stay flat.
  static Mesh Box(Vector3 size);
  // A UV sphere; rings are latitude bands (>= 2), segments go around y (>= 3). Neighbouring
  // triangles share vertices (one vertex per pole; only the seam at the back, -z, is split) so
  // dents stay smooth after RecalculateNormals. u = 0.5 faces +z, v = 1 at the top.
  static Mesh Sphere(float radius, int rings, int segments);
  // A capped cylinder along y, centred on the origin.
  static Mesh Cylinder(float radius, float height, int segments);
  // A cylinder with half-sphere ends; height is the full length along y including the ends.
  static Mesh Capsule(float radius, float height, int segments, int rings = 8);
  // A flat rectangle in the xz plane facing +y, centred on the origin.
  static Mesh Plane(float width, float depth, int divisionsX = 1, int divisionsZ = 1);

  // Merges several placed pieces into one mesh (one draw call for a character). Normals are
  // transformed properly for non-uniform scale, and mirrored pieces keep their winding.
  static Mesh CombineTransformed(const std::vector<MeshPart>& parts);
};

}  // namespace eng
