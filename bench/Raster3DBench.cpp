// How long the software rasterizer takes for a slap-duel head: a 40x64 sphere (about 5,000
// triangles) covering a third of a 1280x720 frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/Raster3D.h"

namespace eng {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct HeadScene {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight);
  FrameBuffer fb{pixels.data(), kWidth, kHeight};
  Mesh head = Mesh::Sphere(1, 40, 64);
  Matrix4x4 view = Matrix4x4::Identity();
  Matrix4x4 proj = Matrix4x4::Perspective(60, float(kWidth) / kHeight, 0.1f, 100);
  Light3D light;
  std::vector<uint32_t> texture = std::vector<uint32_t>(64 * 64);

  HeadScene() {
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        texture[y * 64 + x] = ((x / 8 + y / 8) & 1) ? 0xFFFFD54Fu : 0xFFFF7043u;
  }

  // At this distance the silhouette covers about a third of the frame (~310 px radius).
  void Frame(const Material3D& mat, float yaw) {
    fb.Fill(0xFF4FC3F7u);
    fb.ClearDepth();
    DrawMesh(fb, head, Matrix4x4::TRS({0, 0, 2.23f}, Quaternion::Euler(10, yaw, 0), Vector3::one()),
             view, proj, mat, light);
  }
};

void Run(benchmark::State& state, Material3D mat) {
  HeadScene scene;
  float yaw = 0;
  for (auto _ : state) {
    scene.Frame(mat, yaw);
    yaw += 1.0f;
    benchmark::DoNotOptimize(scene.pixels.data());
    benchmark::ClobberMemory();
  }
  int covered = 0;
  for (uint32_t p : scene.pixels) covered += p != 0xFF4FC3F7u;
  state.counters["coverage"] = float(covered) / (kWidth * kHeight);
  state.counters["triangles"] = float(scene.head.TriangleCount());
}

void BM_Raster3DHeadFlat(benchmark::State& state) {
  Material3D mat;
  mat.color = Color::Hex(0xFFD54F);
  Run(state, mat);
}
BENCHMARK(BM_Raster3DHeadFlat)->Unit(benchmark::kMillisecond);

void BM_Raster3DHeadSmooth(benchmark::State& state) {
  Material3D mat;
  mat.color = Color::Hex(0xFFD54F);
  mat.flatShading = false;
  Run(state, mat);
}
BENCHMARK(BM_Raster3DHeadSmooth)->Unit(benchmark::kMillisecond);

void BM_Raster3DHeadTextured(benchmark::State& state) {
  static HeadScene texSource;
  Material3D mat;
  mat.texture = texSource.texture.data();
  mat.texW = mat.texH = 64;
  Run(state, mat);
}
BENCHMARK(BM_Raster3DHeadTextured)->Unit(benchmark::kMillisecond);

// The fixed cost of a frame without any triangles: clearing colour and depth.
void BM_Raster3DClearOnly(benchmark::State& state) {
  HeadScene scene;
  for (auto _ : state) {
    scene.fb.Fill(0xFF4FC3F7u);
    scene.fb.ClearDepth();
    benchmark::DoNotOptimize(scene.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Raster3DClearOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
