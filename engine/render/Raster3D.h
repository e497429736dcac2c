// CPU rasterizer for the 3D scenes: the same pixels for the window and for headless
// screenshots, no GPU needed. Depth-buffered, near-plane clipped, lit by one key light.
//
// Conventions: left-handed world, y up; the camera looks along +z in view space; clip z in
// [-1, 1] (Matrix4x4::Perspective/Ortho); screen y goes down. Front faces wind clockwise as
// seen from the front (see Mesh.h). Transparent meshes (alpha < 1) test depth but do not write
// it, so draw them after the opaque ones, far to near.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Mesh.h"

namespace eng {

struct Material3D {
  Color color = Color::white();  // alpha < 1 blends and leaves depth untouched
  // Optional ARGB8888 texture, texW * texH texels, row 0 at the top (v = 1). It is sampled
  // nearest, repeating, at uv + textureOffset, and multiplies the colour. In opaque materials
  // texels with alpha below one half are cut out.
  const uint32_t* texture = nullptr;
  int texW = 0, texH = 0;
  Vector2 textureOffset;
  bool flatShading = true;   // light per face (the low-poly look); false: per vertex (Gouraud)
  bool doubleSided = false;  // draw back faces too, lit as seen from the viewer's side
  bool unlit = false;        // ignore the light (eyes, drop shadows, sky)
};

struct Light3D {
  Vector3 direction{0.35f, 0.8f, -0.5f};  // world space, pointing towards the light
  Color color{1.0f, 0.95f, 0.85f};        // warm key light
  float ambient = 0.45f;                  // added to every face, so nothing goes black
};

// Draws a mesh into the frame buffer's colour and depth. Lit colour per channel is
// material * vertex colour * (ambient + light * max(0, n . l)), clamped to 1.
void DrawMesh(FrameBuffer& fb, const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& view,
              const Matrix4x4& proj, const Material3D& mat, const Light3D& light);

// The same with the mesh's positions (and normals, when given) replaced by posed ones of the
// same count: a skinned mesh draws its pose without copying the rest of the mesh.
void DrawMesh(FrameBuffer& fb, const Mesh& mesh, const std::vector<Vector3>& vertices,
              const std::vector<Vector3>* normals, const Matrix4x4& model, const Matrix4x4& view,
              const Matrix4x4& proj, const Material3D& mat, const Light3D& light);

// How triangles are filled: the wide path (vertices projected four at a time, small flat
// triangles filled a whole box row at once, edge bounds stepped from row to row, spans four
// pixels at a time; the default) or the plain one, vertex by vertex and pixel by pixel with a
// division per edge and row, kept as the reference the wide path must match to the bit.
enum class SpanFill { Wide, Reference };
void SetSpanFill(SpanFill fill);

// The registers the wide path's flat kernels (small and medium triangles, flat opaque spans) and
// the frame's translucent fills use: the widest the processor has (eight lanes where it runs
// AVX2, asked at run time; the default) or four lanes (SSE2) everywhere. Both give the
// reference's bits; tests draw with each.
enum class SpanVector { Widest, FourLanes };
void SetSpanVector(SpanVector vector);
// Whether eight-lane kernels run now: the processor has them and SetSpanVector allows them.
bool UseEightLanes();

// Where a world point lands on a width x height screen (pixel units, y down, pixel centres at
// .5). z is the point's view-space depth: negative or zero means behind the camera, and x/y are
// then meaningless.
Vector3 ProjectToScreen(Vector3 point, const Matrix4x4& view, const Matrix4x4& proj, int width,
                        int height);

}  // namespace eng
