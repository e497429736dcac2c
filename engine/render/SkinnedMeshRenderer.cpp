#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/RunState.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/HiddenBound.h"
#include "engine/render/Raster3D.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {
bool gLeaveOutHidden = true;
[[maybe_unused]] const bool kLeaveOutHiddenKept =
    RunState::Keep(gLeaveOutHidden, "SkinnedMeshRenderer::leaveOutHidden");
}  // namespace

void SkinnedMeshRenderer::SetLeaveOutHidden(bool on) { gLeaveOutHidden = on; }

namespace {

// Whether every vertex is on the same bone and wholly: weight1 zero and weight0 a positive,
// finite float above Skin's least weight sum make Skin's normalised weights exactly 1 and 0, so
// the vertex is that bone's matrix times its rest position and nothing else. Anything else (two
// bones, weights Skin rescales, a vertex on bone 1 with weight0 zero) counts as not rigid.
bool WhollyOnOneBone(const std::vector<BoneWeight>& weights, int& bone) {
  static_assert(sizeof(BoneWeight) == 16 && offsetof(BoneWeight, weight0) == 8 &&
                    offsetof(BoneWeight, weight1) == 12,
                "a weight is four 32-bit lanes: bone0, bone1, weight0, weight1");
  if (weights.empty()) return false;
  bone = weights.front().boneIndex0;
  const size_t n = weights.size();
  size_t i = 0;
#if defined(__SSE2__)
  // Lane by lane over all of them, with no branch but one per block: bone0 equal to the
  // first's; the least and greatest weight0, the greatest weight1 without its sign, and whether
  // either weight was NaN (bone indices are not floats: their lanes are masked out).
  const __m128 noSign = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0x7FFFFFFF));
  const __m128i same = _mm_set1_epi32(bone);
  const auto* w = reinterpret_cast<const float*>(weights.data());
  __m128 lo = _mm_set1_ps(INFINITY), hi = _mm_set1_ps(-INFINITY), nan = _mm_setzero_ps();
  __m128i eq = _mm_set1_epi32(-1);
  while (i < n) {
    for (const size_t end = std::min(n, i + 64); i < end; ++i) {
      const __m128 v = _mm_loadu_ps(w + 4 * i);
      lo = _mm_min_ps(lo, v);
      hi = _mm_max_ps(hi, _mm_and_ps(v, noSign));
      nan = _mm_or_ps(nan, _mm_cmpunord_ps(v, v));
      eq = _mm_and_si128(eq, _mm_cmpeq_epi32(_mm_castps_si128(v), same));
    }
    if ((_mm_movemask_epi8(eq) & 0xF) != 0xF) return false;
  }
  alignas(16) float l[4], h[4];
  _mm_store_ps(l, lo);
  _mm_store_ps(h, hi);
  return !(_mm_movemask_ps(nan) & 0xC) && l[2] > 1e-6f && h[2] <= FLT_MAX && h[3] == 0;
#else
  for (; i < n; ++i) {
    const BoneWeight& v = weights[i];
    if (!(v.boneIndex0 == bone && v.weight1 == 0 && v.weight0 > 1e-6f && v.weight0 <= FLT_MAX))
      return false;
  }
  return true;
#endif
}

}  // namespace

void SkinnedMeshRenderer::SetBindPosesFromCurrent() {
  Matrix4x4 self = transform()->localToWorldMatrix();
  bindposes.assign(bones.size(), Matrix4x4::Identity());
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i]) bindposes[i] = bones[i]->worldToLocalMatrix() * self;
}

void SkinnedMeshRenderer::Pose(Mesh& out) const {
  // Copied into the storage `out` already has, so posing every frame allocates nothing.
  if (sharedMesh)
    out = *sharedMesh;
  else
    out = Mesh{};
  Skin(out.vertices, out.normals.size() == out.vertices.size() ? &out.normals : nullptr);
}

// Skin's weighted positions with x, y and z of a vertex in one register: the same products and
// sums in the same order as MultiplyPoint, then the same products by the weights and the same
// sum, so the same floats. Under a bottom row (0, 0, 0, c) with c > 0 MultiplyPoint's w is c
// for a finite point, which it divides by unless it is 1 (a product of placements leaves it a
// hair off 1 at times), and NaN for any other, whose coordinates are then infinite or NaN and
// come out of a division by c unchanged. False, with nothing done, for any other bottom row.
bool SkinnedMeshRenderer::SkinPositionsWide(std::vector<Vector3>& vertices,
                                            const std::vector<Matrix4x4>& skin,
                                            const Matrix4x4& self) const {
#if defined(__SSE2__)
  struct Columns {
    __m128 c[4], w;
    bool divide;
  };
  static std::vector<Columns> columns;  // per bone, then self for bones out of range
  columns.resize(skin.size() + 1);
  for (size_t b = 0; b <= skin.size(); ++b) {
    const Matrix4x4& m = b < skin.size() ? skin[b] : self;
    const float w = m.at(3, 3);
    if (!(m.at(3, 0) == 0 && m.at(3, 1) == 0 && m.at(3, 2) == 0 && w > 1e-12f && w <= FLT_MAX))
      return false;
    for (int j = 0; j < 4; ++j)
      columns[b].c[j] = _mm_setr_ps(m.at(0, j), m.at(1, j), m.at(2, j), 0);
    columns[b].w = _mm_set1_ps(w);
    columns[b].divide = w != 1.0f;
  }
  const int bones = static_cast<int>(skin.size());
  auto columnsOf = [&](int bone) -> const Columns& {
    return columns[bone >= 0 && bone < bones ? static_cast<size_t>(bone) : skin.size()];
  };
  const size_t n = vertices.size();
  for (size_t v = 0; v < n; ++v) {
    Vector3& p = vertices[v];
    const __m128 x = _mm_set1_ps(p.x), y = _mm_set1_ps(p.y), z = _mm_set1_ps(p.z);
    auto apply = [&](const Columns& m) {
      const __m128 q =
          _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m.c[0], x), _mm_mul_ps(m.c[1], y)),
                                _mm_mul_ps(m.c[2], z)),
                     m.c[3]);
      return m.divide ? _mm_div_ps(q, m.w) : q;
    };
    const BoneWeight& w = boneWeights[v];
    const float sum = w.weight0 + w.weight1;
    const float w0 = sum > 1e-6f ? w.weight0 / sum : 1, w1 = sum > 1e-6f ? w.weight1 / sum : 0;
    __m128 q = _mm_mul_ps(apply(columnsOf(w.boneIndex0)), _mm_set1_ps(w0));
    if (w1 > 0) q = _mm_add_ps(q, _mm_mul_ps(apply(columnsOf(w.boneIndex1)), _mm_set1_ps(w1)));
    _mm_storel_pi(reinterpret_cast<__m64*>(&p.x), q);
    _mm_store_ss(&p.z, _mm_movehl_ps(q, q));
  }
  return true;
#else
  (void)vertices, (void)skin, (void)self;
  return false;
#endif
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::SkinMatrices(Matrix4x4& self) const {
  self = transform()->localToWorldMatrix();
  // One skinning matrix per bone; a missing bone or bind pose leaves its vertices rigid. A
  // bone's world matrix is the one its transform keeps (made once per move, up the chain, and
  // shared by every mesh on the same bones: a fighter's torso, hands and head).
  static std::vector<Matrix4x4> skin;
  skin.assign(bones.size(), self);
  for (size_t i = 0; i < bones.size() && i < bindposes.size(); ++i)
    if (bones[i]) skin[i] = bones[i]->localToWorldMatrix() * bindposes[i];
  return skin;
}

void SkinnedMeshRenderer::Skin(std::vector<Vector3>& vertices,
                               std::vector<Vector3>* normals) const {
  Matrix4x4 self;
  const std::vector<Matrix4x4>& skin = SkinMatrices(self);
  bool weighted = boneWeights.size() == vertices.size() && !skin.empty();
  if (weighted && !normals && SkinPositionsWide(vertices, skin, self)) return;
  auto matrixOf = [&](int bone) -> const Matrix4x4& {
    return bone >= 0 && bone < static_cast<int>(skin.size()) ? skin[static_cast<size_t>(bone)]
                                                             : self;
  };
  for (size_t v = 0; v < vertices.size(); ++v) {
    Vector3 p = vertices[v];
    if (!weighted) {
      vertices[v] = self.MultiplyPoint(p);
      if (normals) (*normals)[v] = self.MultiplyVector((*normals)[v]).Normalized();
      continue;
    }
    const BoneWeight& w = boneWeights[v];
    float sum = w.weight0 + w.weight1;
    float w0 = sum > 1e-6f ? w.weight0 / sum : 1, w1 = sum > 1e-6f ? w.weight1 / sum : 0;
    const Matrix4x4& a = matrixOf(w.boneIndex0);
    Vector3 q = a.MultiplyPoint(p) * w0;
    if (w1 > 0) q += matrixOf(w.boneIndex1).MultiplyPoint(p) * w1;
    vertices[v] = q;
    if (normals) {
      Vector3 n = a.MultiplyVector((*normals)[v]) * w0;
      if (w1 > 0) n += matrixOf(w.boneIndex1).MultiplyVector((*normals)[v]) * w1;
      (*normals)[v] = n.Normalized();
    }
  }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  Pose(out);
  Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  for (Vector3& p : out.vertices) p = toLocal.MultiplyPoint(p);
  for (Vector3& n : out.normals) n = toLocal.MultiplyVector(n).Normalized();
  out.RecalculateBounds();
}

void SkinnedMeshRenderer::BakeVertices(std::vector<Vector3>& out) const {
  if (sharedMesh)
    out = sharedMesh->vertices;
  else
    out.clear();
  Skin(out, nullptr);
  Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  for (Vector3& p : out) p = toLocal.MultiplyPoint(p);
}

std::shared_ptr<Material> SkinnedMeshRenderer::material() {
  if (!instance_ || sharedMaterials.empty() || sharedMaterials.front() != instance_) {
    auto shared = sharedMaterial();
    instance_ = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    if (sharedMaterials.empty())
      sharedMaterials.push_back(instance_);
    else
      sharedMaterials.front() = instance_;
  }
  return instance_;
}

Color SkinnedMeshRenderer::color() const {
  auto m = sharedMaterial();
  return m ? m->color : Color::white();
}

bool SkinnedMeshRenderer::transparent() const {
  auto m = sharedMaterial();
  return m && m->transparent();
}

void SkinnedMeshRenderer::DrawWorld(const Camera& cam) {
  if (!sharedMesh || sharedMesh->triangles.empty()) return;
  auto m = sharedMaterial();
  Material3D mat = m ? m->ToRaster() : Material3D{};
  // Only the positions are posed, and the normals only where they light the faces (smooth
  // shading): flat faces take their own normal. The rest of the mesh is drawn as it is.
  const bool normals =
      !mat.flatShading && !mat.unlit && sharedMesh->normals.size() == sharedMesh->vertices.size();
  const Matrix4x4 view = cam.worldToCameraMatrix(), proj = cam.projectionMatrix();
  FrameBuffer& fb = Graphics::frameBuffer();
  // Wholly under a face drawn later, whatever it draws is painted over: neither posed nor
  // projected. The bound is taken from the rest vertices as they are now (the deformers move
  // them in place between frames), through the one placement they all follow.
  if (gLeaveOutHidden && Graphics::Occluded(fb)) {
    Matrix4x4 placed;
    if (RigidPlacement(placed) &&
        PointsHidden(fb, sharedMesh->vertices, placed, proj * view * Matrix4x4::Identity())) {
      ++leftOut_;
      return;
    }
  }
  posed_ = sharedMesh->vertices;
  if (normals) posedNormals_ = sharedMesh->normals;
  Skin(posed_, normals ? &posedNormals_ : nullptr);
  DrawMesh(fb, *sharedMesh, posed_, normals ? &posedNormals_ : nullptr, Matrix4x4::Identity(), view,
           proj, mat, Graphics::KeyLight());
}

// Skin's placement of every vertex is one matrix when no vertex is weighted (the renderer's
// own), or when each is wholly on the same bone (WhollyOnOneBone).
bool SkinnedMeshRenderer::RigidPlacement(Matrix4x4& placed) const {
  if (boneWeights.size() != sharedMesh->vertices.size() || bones.empty()) {
    placed = transform()->localToWorldMatrix();
    return true;
  }
  int bone;
  if (!WhollyOnOneBone(boneWeights, bone)) return false;
  Matrix4x4 self;
  const std::vector<Matrix4x4>& skin = SkinMatrices(self);
  placed =
      bone >= 0 && bone < static_cast<int>(skin.size()) ? skin[static_cast<size_t>(bone)] : self;
  return true;
}

}  // namespace eng
