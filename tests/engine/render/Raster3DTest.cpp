#include "engine/render/Raster3D.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace eng {
namespace {

constexpr uint32_t kBackground = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A square facing the camera (which looks along +z), centred on (0, 0, z).
Mesh FacingQuad(float half, float z) {
  Mesh m;
  m.vertices = {{-half, half, z}, {half, half, z}, {half, -half, z}, {-half, -half, z}};
  m.uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  return m;
}

Mesh Reversed(Mesh m) {
  for (size_t i = 0; i < m.triangles.size(); i += 3)
    std::swap(m.triangles[i + 1], m.triangles[i + 2]);
  return m;
}

Material3D Unlit(Color c) {
  Material3D m;
  m.color = c;
  m.unlit = true;
  return m;
}

// Draws a scene with the reference span fill, then with the wide one in four-lane registers and
// in the widest the processor has (eight lanes with AVX2): each must leave the reference's
// pixels and depths to the bit. `draw` clears the frame and draws the scene. The reference
// frame goes to `reference` when asked for; the frame buffer keeps the last wide one.
void ExpectWideMatchesReference(const std::vector<uint32_t>& pixels, const FrameBuffer& fb,
                                int width, const std::function<void()>& draw,
                                std::vector<uint32_t>* reference = nullptr) {
  auto frame = [&](SpanFill fill) {
    SetSpanFill(fill);
    draw();
    return std::make_pair(pixels, fb.depth);
  };
  const auto ref = frame(SpanFill::Reference);
  if (reference) *reference = ref.first;
  for (SpanVector vector : {SpanVector::FourLanes, SpanVector::Widest}) {
    SCOPED_TRACE(vector == SpanVector::FourLanes ? "four lanes" : "widest registers");
    SetSpanVector(vector);
    const auto wide = frame(SpanFill::Wide);
    const int n = static_cast<int>(pixels.size());
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(wide.first[i], ref.first[i]) << "pixel " << i % width << "," << i / width;
      ASSERT_EQ(wide.second[i], ref.second[i]) << "depth " << i % width << "," << i / width;
    }
  }
}

// A small screen with the camera at the origin looking along +z.
class Raster3DTest : public play::FreshRun {
 protected:
  static constexpr int kW = 64, kH = 64;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH, kBackground);
  FrameBuffer fb{pixels.data(), kW, kH};
  Matrix4x4 view = Matrix4x4::Identity();
  Matrix4x4 proj = Matrix4x4::Perspective(60, 1, 0.1f, 100);
  Light3D light;

  void Draw(const Mesh& mesh, const Material3D& mat,
            const Matrix4x4& model = Matrix4x4::Identity()) {
    DrawMesh(fb, mesh, model, view, proj, mat, light);
  }
  int CountNot(uint32_t colour) const {
    int n = 0;
    for (uint32_t p : pixels) n += p != colour;
    return n;
  }
  // The pixel a world point lands on.
  uint32_t PixelAt(Vector3 world) const {
    Vector3 s = ProjectToScreen(world, view, proj, kW, kH);
    return fb.At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
};

TEST_F(Raster3DTest, NearerSurfaceWinsWhateverTheDrawOrder) {
  Mesh nearRed = FacingQuad(0.5f, 2), farBlue = FacingQuad(2, 4);
  for (bool redFirst : {true, false}) {
    SCOPED_TRACE(redFirst ? "red first" : "blue first");
    fb.Fill(kBackground);
    fb.ClearDepth();
    if (redFirst) Draw(nearRed, Unlit(Color(1, 0, 0)));
    Draw(farBlue, Unlit(Color(0, 0, 1)));
    if (!redFirst) Draw(nearRed, Unlit(Color(1, 0, 0)));
    EXPECT_EQ(fb.At(32, 32), kRed);
    EXPECT_EQ(fb.At(8, 32), kBlue);
  }
}

TEST_F(Raster3DTest, IntersectingSurfacesAreResolvedPerPixel) {
  // A wall at z = 3 and a quad tilted from z = 2 (left) to z = 4 (right) cross in the middle.
  Mesh wall = FacingQuad(1.5f, 3);
  Mesh tilted = FacingQuad(1, 3);
  for (Vector3& v : tilted.vertices) v.z = 3 + v.x;
  Draw(wall, Unlit(Color(0, 0, 1)));
  Draw(tilted, Unlit(Color(1, 0, 0)));
  EXPECT_EQ(PixelAt({-0.5f, 0, 2.5f}), kRed);
  EXPECT_EQ(PixelAt({0.5f, 0, 3.0f}), kBlue);
}

TEST_F(Raster3DTest, GeometryIsClippedAtTheNearPlane) {
  // The floor reaches behind the camera; unclipped, its corners behind would project upside
  // down into the sky. The huge one also reaches far past the screen edges.
  for (float size : {20.0f, 2e6f}) {
    SCOPED_TRACE(size);
    fb.Fill(kBackground);
    fb.ClearDepth();
    Draw(Mesh::Plane(size, size), Unlit(Color(0, 1, 0)),
         Matrix4x4::TRS({0, -1, 0}, {}, Vector3::one()));
    for (int y = 0; y < kH / 2; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(fb.At(x, y), kBackground) << x << "," << y;
    for (int x = 0; x < kW; ++x) {
      ASSERT_EQ(fb.At(x, kH - 1), kGreen) << x;
      float d = fb.DepthAt(x, kH - 1);
      EXPECT_TRUE(d >= -1 && d <= 1) << d;
    }
  }

  // A floor just under the eye: the strip nearer than the near plane (0.1) would fill the bottom
  // of the screen; only the part beyond it, seen close to the horizon, may be drawn.
  fb.Fill(kBackground);
  fb.ClearDepth();
  Draw(Mesh::Plane(1, 1), Unlit(Color(0, 1, 0)),
       Matrix4x4::TRS({0, -0.01f, 0.5f}, {}, Vector3::one()));
  EXPECT_EQ(fb.At(32, 34), kGreen);
  for (int y = 40; y < kH; ++y) ASSERT_EQ(fb.At(32, y), kBackground) << y;
  for (float d : fb.depth) ASSERT_TRUE(std::isinf(d) || (d >= -1 && d <= 1)) << d;

  // Entirely behind the camera: nothing, whichever way it winds.
  Material3D both = Unlit(Color(1, 0, 0));
  both.doubleSided = true;
  fb.Fill(kBackground);
  Draw(FacingQuad(1, -3), both);
  EXPECT_EQ(CountNot(kBackground), 0);
}

TEST_F(Raster3DTest, HugeWallRightInFrontFillsTheScreen) {
  // Far beyond the screen edges on both axes: snapped coordinates must not overflow.
  for (float half : {1e3f, 3e5f, 1e6f, 1e7f}) {
    SCOPED_TRACE(half);
    fb.Fill(kBackground);
    fb.ClearDepth();
    Draw(FacingQuad(half, 0.2f), Unlit(Color(1, 0, 0)),
         Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 30), Vector3::one()));
    EXPECT_EQ(CountNot(kRed), 0);
  }
}

TEST_F(Raster3DTest, BackFacesAreCulledUnlessDoubleSided) {
  struct Case {
    std::string name;
    bool reversed, doubleSided, mirrored, drawn;
  };
  const Case cases[] = {
      {"front", false, false, false, true},
      {"back", true, false, false, false},
      {"back, double sided", true, true, false, true},
      {"front, mirrored model", false, false, true, true},
      {"back, mirrored model", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fb.Fill(kBackground);
    fb.ClearDepth();
    Mesh quad = FacingQuad(1, 3);
    if (c.reversed) quad = Reversed(quad);
    Material3D mat = Unlit(Color(1, 0, 0));
    mat.doubleSided = c.doubleSided;
    Matrix4x4 model = Matrix4x4::TRS({}, {}, {c.mirrored ? -1.0f : 1.0f, 1, 1});
    Draw(quad, mat, model);
    EXPECT_EQ(fb.At(32, 32), c.drawn ? kRed : kBackground);
  }
}

TEST_F(Raster3DTest, FlatShadingFollowsTheAngleToTheLight) {
  struct Case {
    std::string name;
    Vector3 towardsLight;
    float expected;  // ambient + n . l, clamped
  };
  const float ambient = 0.2f;
  const Case cases[] = {
      {"facing the light", {0, 0, -1}, 1.0f},
      {"at 60 degrees", {0, std::sin(kPi / 3), -std::cos(kPi / 3)}, ambient + 0.5f},
      {"edge on", {1, 0, 0}, ambient},
      {"turned away", {0, 0, 1}, ambient},
  };
  light.color = Color::white();
  light.ambient = ambient;
  Material3D mat;  // lit, flat, white
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fb.Fill(kBackground);
    fb.ClearDepth();
    light.direction = c.towardsLight;
    Draw(FacingQuad(1, 3), mat);
    uint32_t p = fb.At(32, 32);
    EXPECT_NEAR(static_cast<int>(p & 255), c.expected * 255, 1.0f);
    // Flat: one colour over the whole face.
    EXPECT_EQ(fb.At(20, 40), p);
  }
}

TEST_F(Raster3DTest, SmoothShadingInterpolatesVertexNormals) {
  Mesh quad = FacingQuad(1, 3);
  quad.normals = {
      {0, 0, -1}, Vector3{1, 0, 0}, Vector3{1, 0, 0}, {0, 0, -1}};  // right side turns away
  light.direction = {0, 0, -1};
  light.color = Color::white();
  light.ambient = 0.1f;
  Material3D mat;
  mat.flatShading = false;
  Draw(quad, mat);
  int left = fb.At(16, 32) & 255, middle = fb.At(32, 32) & 255, right = fb.At(48, 32) & 255;
  EXPECT_GT(left, middle);
  EXPECT_GT(middle, right);
}

TEST_F(Raster3DTest, TextureIsSampledAtUvPlusOffsetAndRepeats) {
  // 2x2 texels: red, green on the top row; blue, white below. v = 1 is the top row.
  const uint32_t texels[] = {kRed, kGreen, kBlue, kWhite};
  struct Case {
    Vector2 offset;
    uint32_t topLeft, bottomRight;
  };
  const Case cases[] = {
      {{0, 0}, kRed, kWhite},       {{0.5f, 0}, kGreen, kBlue},  {{0, 0.5f}, kBlue, kGreen},
      {{0.5f, 0.5f}, kWhite, kRed}, {{1.5f, -1}, kGreen, kBlue}, {{-0.5f, 2.5f}, kWhite, kRed},
  };
  Material3D mat = Unlit(Color::white());
  mat.texture = texels;
  mat.texW = 2;
  mat.texH = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
    fb.Fill(kBackground);
    fb.ClearDepth();
    mat.textureOffset = c.offset;
    Draw(FacingQuad(1, 3), mat);
    EXPECT_EQ(PixelAt({-0.5f, 0.5f, 3}), c.topLeft);
    EXPECT_EQ(PixelAt({0.5f, -0.5f, 3}), c.bottomRight);
  }
}

TEST_F(Raster3DTest, SharedEdgesCoverEachPixelExactlyOnce) {
  // A fan of triangles blended at half alpha: a gap would leave background and a doubly drawn
  // pixel would come out brighter than its neighbours.
  // The centre and the diagonal spokes run exactly through pixel centres, where only the fill
  // rule decides which triangle owns a pixel.
  Mesh fan;
  const int spokes = 16;
  const float radius = 1.0f, z = 2.0f;
  fan.vertices.push_back({0, 0, z});
  for (int i = 0; i < spokes; ++i) {
    float a = -2 * kPi * i / spokes;  // clockwise as the camera sees it
    fan.vertices.push_back({radius * std::cos(a), radius * std::sin(a), z});
  }
  for (int i = 0; i < spokes; ++i)
    fan.triangles.insert(fan.triangles.end(), {0, 1 + i, 1 + (i + 1) % spokes});
  Draw(fan, Unlit(Color(1, 0, 0, 0.5f)));
  const uint32_t once = FrameBuffer::Blend(kBackground, 0xFF0000u, 128);

  const Vector3 centre = ProjectToScreen({0, 0, z}, view, proj, kW, kH);
  const float inner =
      (ProjectToScreen({radius * std::cos(kPi / spokes), 0, z}, view, proj, kW, kH).x - centre.x) -
      1.0f;
  int inside = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      uint32_t p = fb.At(x, y);
      ASSERT_TRUE(p == kBackground || p == once) << x << "," << y << " " << std::hex << p;
      if (std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) < inner) {
        ++inside;
        ASSERT_EQ(p, once) << "gap at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(inside, 500);
}

TEST_F(Raster3DTest, WideSpansMatchTheReferenceOnScatteredTriangles) {
  // Triangles of every size and slope: slivers, ones reaching far off screen (clipped at the
  // guard band) or behind the camera (clipped at the near plane), flat and varying colours,
  // opaque and blended. The stepped edge bounds and the four-at-a-time spans must give the
  // reference path's pixels and depths to the bit.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  Mesh mesh;
  for (int i = 0; i < 600; ++i) {
    const float spread = i % 7 == 0 ? 60.0f : (i % 3 == 0 ? 0.3f : 3.0f);
    const Vector3 c{(next() - 0.5f) * 4, (next() - 0.5f) * 4, 0.5f + next() * 6};
    for (int k = 0; k < 3; ++k) {
      mesh.vertices.push_back(c + Vector3{(next() - 0.5f) * spread, (next() - 0.5f) * spread,
                                          (next() - 0.5f) * (i % 5 == 0 ? 8.0f : 0.5f)});
      const bool flat = i % 2 == 0;
      mesh.colors.push_back(flat ? Color(0.9f, 0.4f, 0.2f) : Color(next(), next(), next()));
    }
    mesh.triangles.insert(mesh.triangles.end(), {3 * i, 3 * i + 1, 3 * i + 2});
  }
  Material3D opaque = Unlit(Color::white()), glass = Unlit(Color(1, 1, 1, 0.5f));
  opaque.doubleSided = glass.doubleSided = true;
  ExpectWideMatchesReference(pixels, fb, kW, [&] {
    std::fill(pixels.begin(), pixels.end(), kBackground);
    fb.ClearDepth();
    Draw(mesh, opaque);
    Draw(mesh, glass, Matrix4x4::TRS({0.3f, 0, 0}, Quaternion::identity(), Vector3::one()));
  });
  EXPECT_GT(CountNot(kBackground), kW * kH / 2);
}

TEST_F(Raster3DTest, WideTexturedSpansMatchTheReference) {
  // Textured triangles drawn four pixels a loop must give the one-by-one path's pixels and depths
  // to the bit: under an orthographic camera (1/w the same across every triangle) and in
  // perspective (some triangles facing the camera, so 1/w is the same across them too), with
  // every texel inside one period, one period of repeat either way and many, a texture offset, a
  // tint, cut-out texels, and the blended and vertex-coloured paths beside them. Quads lying
  // square to the screen with their texture square to them have v the same along each row
  // (every pixel of a row reads one texel row), and a row crossing the repeat's seams a few
  // times or many.
  uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // 7 x 5 texels, so repeats do not line up with pixels; alpha anywhere, about half cut out.
  std::vector<uint32_t> texels(7 * 5);
  for (uint32_t& t : texels) t = static_cast<uint32_t>(next() * 4294967295.0);
  struct Case {
    std::string label;
    bool orthographic;
    float uvLow, uvHigh;
    Vector2 offset;
    Color colour;
    bool vertexColours;
    bool squareQuads = false;
  };
  const Color white = Color::white(), tint(0.8f, 0.5f, 0.3f);
  const Case cases[] = {
      {"OrthographicOnePeriod", true, 0, 1, {}, white, false},
      {"OrthographicRepeatedOnce", true, -0.9f, 1.9f, {}, white, false},
      {"OrthographicRepeatedFar", true, -20, 20, {}, white, false},
      {"OrthographicOffsetTinted", true, -0.9f, 1.9f, {0.37f, 0.81f}, tint, false},
      {"PerspectiveOnePeriod", false, 0, 1, {}, white, false},
      {"PerspectiveRepeated", false, -3, 4, {0.5f, 0.25f}, white, false},
      {"PerspectiveTinted", false, -0.9f, 1.9f, {}, tint, false},
      {"Blended", false, -0.9f, 1.9f, {}, Color(1, 1, 1, 0.6f), false},
      {"VertexColoured", false, -0.9f, 1.9f, {}, white, true},
      {"OrthographicSquareQuadsOnePeriod", true, 0, 1, {}, white, false, true},
      {"OrthographicSquareQuadsAcrossSeams", true, -1.6f, 2.3f, {}, white, false, true},
      {"OrthographicSquareQuadsManySeams", true, -9, 9, {0.37f, 0.81f}, tint, false, true},
      {"PerspectiveSquareQuadsAcrossSeams", false, -1.6f, 2.3f, {0.5f, 0.25f}, white, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Mesh mesh;
    // Rectangles square to the screen (facing it in perspective), their texture's corners on
    // theirs, overlapping at different depths.
    for (int i = 0; c.squareQuads && i < 150; ++i) {
      const float x0 = (next() - 0.7f) * 4, y0 = (next() - 0.7f) * 4;
      const float w = 0.3f + next() * 3, h = 0.3f + next() * 3, z = 0.5f + next() * 6;
      const float u0 = c.uvLow + next() * (c.uvHigh - c.uvLow),
                  v0 = c.uvLow + next() * (c.uvHigh - c.uvLow);
      const float u1 = c.uvLow + next() * (c.uvHigh - c.uvLow),
                  v1 = c.uvLow + next() * (c.uvHigh - c.uvLow);
      const int b = static_cast<int>(mesh.vertices.size());
      mesh.vertices.insert(mesh.vertices.end(),
                           {{x0, y0, z}, {x0 + w, y0, z}, {x0 + w, y0 + h, z}, {x0, y0 + h, z}});
      mesh.uv.insert(mesh.uv.end(), {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
      mesh.colors.insert(mesh.colors.end(), 4, white);
      mesh.triangles.insert(mesh.triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    for (int i = 0; !c.squareQuads && i < 300; ++i) {
      const float spread = i % 7 == 0 ? 60.0f : (i % 3 == 0 ? 0.5f : 3.0f);
      const Vector3 centre{(next() - 0.5f) * 4, (next() - 0.5f) * 4, 0.5f + next() * 6};
      for (int k = 0; k < 3; ++k) {
        const float dz = i % 4 == 0 ? 0.0f : (next() - 0.5f) * 2;
        mesh.vertices.push_back(centre +
                                Vector3{(next() - 0.5f) * spread, (next() - 0.5f) * spread, dz});
        mesh.uv.push_back(
            {c.uvLow + next() * (c.uvHigh - c.uvLow), c.uvLow + next() * (c.uvHigh - c.uvLow)});
        mesh.colors.push_back(c.vertexColours ? Color(next(), next(), next()) : white);
      }
      mesh.triangles.insert(mesh.triangles.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    Material3D mat = Unlit(c.colour);
    mat.doubleSided = true;
    mat.texture = texels.data();
    mat.texW = 7;
    mat.texH = 5;
    mat.textureOffset = c.offset;
    proj = c.orthographic ? Matrix4x4::Ortho(-2, 2, -2, 2, 0.1f, 100)
                          : Matrix4x4::Perspective(60, 1, 0.1f, 100);
    ExpectWideMatchesReference(pixels, fb, kW, [&] {
      std::fill(pixels.begin(), pixels.end(), kBackground);
      fb.ClearDepth();
      Draw(mesh, mat);
    });
    EXPECT_GT(CountNot(kBackground), kW * kH / 2);
  }
}

// Small flat triangles are filled by testing all the columns of their box at once instead of
// walking their edges row by row. Each case scatters triangles of one kind over a screen seen
// straight on (screen position = world x, y), with depths varying across each triangle so the
// depth of every span's first pixel matters, overlapping so the depth test both passes and
// fails, and a few triangles of varying colour among them (these take the row walk). The wide
// fill must give the reference fill's pixels and depths to the bit.
struct SmallTriangles {
  std::string label;
  float size;        // how far the corners spread, in pixels
  float across;      // the spread across a sliver (0: as size)
  bool onGrid;       // corners on pixel centres and pixel edges, so edges run through centres
  Vector2 from, to;  // the box the triangles' centres fall in, in pixels
  PixelRect viewport;
  friend void PrintTo(const SmallTriangles& c, std::ostream* os) { *os << c.label; }
};

class SmallTrianglePath : public play::FreshRun,
                          public ::testing::WithParamInterface<SmallTriangles> {
 protected:
  static constexpr int kW = 72, kH = 300;
};

TEST_P(SmallTrianglePath, MatchesTheRowWalk) {
  const SmallTriangles& c = GetParam();
  uint32_t seed = 2024;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  Mesh mesh;
  for (int i = 0; i < 500; ++i) {
    const Vector2 centre{c.from.x + next() * (c.to.x - c.from.x),
                         c.from.y + next() * (c.to.y - c.from.y)};
    // A sliver lies along a random direction; other triangles spread evenly.
    const float angle = next() * 6.2831853f;
    const Vector2 along{std::cos(angle), std::sin(angle)}, side{-along.y, along.x};
    const float across = c.across > 0 ? c.across : c.size;
    for (int k = 0; k < 3; ++k) {
      Vector2 p = centre + along * ((next() - 0.5f) * c.size) + side * ((next() - 0.5f) * across);
      if (c.onGrid) p = {std::round(p.x * 2) / 2, std::round(p.y * 2) / 2};
      mesh.vertices.push_back({p.x, p.y, 1 + next() * 8});
      const bool varying = i % 9 == 0;
      mesh.colors.push_back(varying ? Color(next(), next(), next())
                                    : Color(0.2f + (i % 7) * 0.1f, 0.5f, 0.9f - (i % 5) * 0.1f));
    }
    mesh.triangles.insert(mesh.triangles.end(), {3 * i, 3 * i + 1, 3 * i + 2});
  }
  Material3D mat;
  mat.unlit = true;
  mat.doubleSided = true;  // either winding: the screen's y runs the other way here
  const Matrix4x4 proj = Matrix4x4::Ortho(0, kW, kH, 0, 0.1f, 10);
  std::vector<uint32_t> pixels(kW * kH);
  FrameBuffer fb(pixels.data(), kW, kH);
  std::vector<uint32_t> reference;
  ExpectWideMatchesReference(
      pixels, fb, kW,
      [&] {
        fb.Fill(kBackground);
        fb.ClearDepth();
        fb.viewport = c.viewport;
        DrawMesh(fb, mesh, Matrix4x4::Identity(), Matrix4x4::Identity(), proj, mat, Light3D{});
      },
      &reference);
  int drawn = 0;
  for (uint32_t p : reference) drawn += p != kBackground;
  EXPECT_GT(drawn, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Raster3D, SmallTrianglePath,
    ::testing::Values(
        SmallTriangles{"Tiny", 3, 0, false, {0, 0}, {72, 300}, {}},
        SmallTriangles{"AroundTheBoxLimit", 17, 0, false, {0, 0}, {72, 300}, {}},
        // Boxes of 16 to 32 columns: the eight-lane kernels' own limit.
        SmallTriangles{"AroundTheWideBoxLimit", 34, 0, false, {0, 0}, {72, 300}, {}},
        SmallTriangles{"OnPixelCentresAndEdges", 6, 0, true, {0, 0}, {72, 300}, {}},
        SmallTriangles{"MediumOnPixelCentresAndEdges", 22, 0, true, {0, 0}, {72, 300}, {}},
        SmallTriangles{"Slivers", 40, 0.6f, false, {0, 0}, {72, 300}, {}},
        SmallTriangles{"TallSlivers", 300, 3, false, {0, 0}, {72, 300}, {}},
        // The last columns and rows: columns written a register at a time must stay inside.
        SmallTriangles{"AtTheRightEdge", 8, 0, false, {62, 0}, {76, 300}, {}},
        SmallTriangles{"MediumAtTheRightEdge", 24, 0, false, {50, 0}, {80, 300}, {}},
        SmallTriangles{"AtTheLastRow", 8, 0, false, {50, 292}, {76, 304}, {}},
        SmallTriangles{"InAViewport", 7, 0, false, {0, 0}, {72, 300}, {13, 9, 37, 260}},
        SmallTriangles{"MediumInAViewport", 20, 0, false, {0, 0}, {72, 300}, {13, 9, 37, 260}}),
    [](const auto& info) { return info.param.label; });

TEST_F(Raster3DTest, TransparentSurfacesBlendAndLeaveDepthAlone) {
  Mesh nearGlass = FacingQuad(1, 2), farWall = FacingQuad(1, 4);
  // Glass first: the wall behind it must still be drawn, so the glass wrote no depth.
  Draw(nearGlass, Unlit(Color(1, 0, 0, 0.5f)));
  Draw(farWall, Unlit(Color(0, 0, 1)));
  EXPECT_EQ(fb.At(32, 32), kBlue);
  // Glass over the wall: half and half.
  Draw(nearGlass, Unlit(Color(1, 0, 0, 0.5f)));
  uint32_t p = fb.At(32, 32);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 128, 2);
  EXPECT_NEAR(static_cast<int>(p & 255), 127, 2);
}

TEST_F(Raster3DTest, DrawingStaysInsideViewportAndRowPitch) {
  const int pitch = 80;
  const uint32_t sentinel = 0xFF123456u;
  std::vector<uint32_t> padded(pitch * kH, sentinel);
  FrameBuffer small(padded.data(), kW, kH, pitch);
  small.SetViewport(10, 20, 30, 16);
  DrawMesh(small, FacingQuad(50, 3), {}, view, proj, Unlit(Color(1, 0, 0)), light);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < pitch; ++x) {
      bool inViewport = x >= 10 && x < 40 && y >= 20 && y < 36;
      ASSERT_EQ(padded[y * pitch + x], inViewport ? kRed : sentinel) << x << "," << y;
    }
  }
  // The viewport is also where the camera's picture lands: a centred quad ends up in its middle.
  std::fill(padded.begin(), padded.end(), sentinel);
  small.ClearDepth();
  Matrix4x4 wideProj = Matrix4x4::Perspective(60, 30.0f / 16.0f, 0.1f, 100);
  DrawMesh(small, FacingQuad(0.5f, 3), {}, view, wideProj, Unlit(Color(1, 0, 0)), light);
  EXPECT_EQ(padded[28 * pitch + 25], kRed);
  EXPECT_EQ(padded[28 * pitch + 12], sentinel);
}

TEST(ProjectToScreen, MapsViewDirectionsToPixelsWithYDown) {
  Matrix4x4 view = Matrix4x4::TRS({0, 1, -5}, {}, Vector3::one()).Inverse();
  Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100);
  Vector3 ahead = ProjectToScreen({0, 1, 5}, view, proj, 1280, 720);
  EXPECT_NEAR(ahead.x, 640, 1e-3f);
  EXPECT_NEAR(ahead.y, 360, 1e-3f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  Vector3 upRight = ProjectToScreen({1, 2, 5}, view, proj, 1280, 720);
  EXPECT_GT(upRight.x, 640);
  EXPECT_LT(upRight.y, 360);
  EXPECT_LT(ProjectToScreen({0, 1, -6}, view, proj, 1280, 720).z, 0);  // behind the camera
}

}  // namespace
}  // namespace eng
