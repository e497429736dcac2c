// The frame: what covers what, cameras' background and culling, pictures that are missing,
// and text.
#include "engine/render/Graphics.h"
#include "engine/render/Raster3D.h"

#include "engine/render/SpriteRenderer.h"

#include "RenderTestSupport.h"
#include "tests/support/FramePixels.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng::test {
namespace {

class GraphicsTest : public RenderTest {};

SpriteRenderer* Square(const char* name, Vector3 pos, Color c, int order, int layer = 0) {
  static auto tex = SolidTexture(100, 100);
  auto* o = GameObject::Create(name);
  o->layer = layer;
  o->transform()->setPosition(pos);
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(tex);
  sr->setColor(c);
  sr->setSortingOrder(order);
  return sr;
}

TEST_F(GraphicsTest, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
  const Color red = Color::Hex(0xE53935), blue = Color::Hex(0x1E88E5);
  struct Case {
    int firstOrder, secondOrder;
    bool firstOnTop;
  } cases[] = {{1, 0, true}, {0, 1, false}, {0, 0, false}, {-3, -5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstOrder << " vs " << c.secondOrder);
    World::Get().Clear();
    OrthoCamera();
    // Two 1x1 squares overlapping around world (0.25, 0); 72 pixels per unit on screen.
    Square("first", {0, 0, 0}, red, c.firstOrder);
    Square("second", {0.5f, 0, 0}, blue, c.secondOrder);
    Graphics::RenderFrame();
    EXPECT_TRUE(Near(PixelAt(640 + 18, 360), c.firstOnTop ? red : blue));
    EXPECT_TRUE(Near(PixelAt(640 - 30, 360), red));
    EXPECT_TRUE(Near(PixelAt(640 + 66, 360), blue));
  }
}

TEST_F(GraphicsTest, CamerasClearToTheirColourAndSkipLayersOutsideTheirMask) {
  Camera* cam = OrthoCamera();
  cam->backgroundColor = Color::Hex(0x66BB6A);
  cam->cullingMask = ~(1 << 8);
  Square("hidden", {0, 0, 0}, Color::Hex(0xE53935), 0, 8);
  Graphics::RenderFrame();
  EXPECT_TRUE(Near(PixelAt(640, 360), Color::Hex(0x66BB6A)));

  // A second camera on the right half sees only layer 8, after the first (higher depth).
  auto* o = GameObject::Create("right");
  o->transform()->setPosition({0, 0, -10});
  auto* right = o->AddComponent<Camera>();
  right->orthographic = true;
  right->depth = 1;
  right->rect = {0.5f, 0, 0.5f, 1};
  right->cullingMask = 1 << 8;
  right->backgroundColor = Color::Hex(0xFFF8E1);
  Graphics::RenderFrame();
  EXPECT_TRUE(Near(PixelAt(960, 360), Color::Hex(0xE53935)));
  EXPECT_TRUE(Near(PixelAt(1200, 100), Color::Hex(0xFFF8E1)));
  EXPECT_TRUE(Near(PixelAt(300, 360), Color::Hex(0x66BB6A)));
}

// A camera's clear is left out only under an opaque picture that covers all of it: around a
// smaller picture, under a half-clear one and with nothing drawn, the clear colour shows, never
// the frame before.
TEST_F(GraphicsTest, ACameraClearIsLeftOutOnlyUnderAnOpaquePictureCoveringIt) {
  const Color green = Color::Hex(0x66BB6A), red = Color::Hex(0xE53935);
  struct Case {
    const char* label;
    bool drawn;
    Vector2 scale;  // in world units; the whole frame is about 17.8 x 10
    float alpha;
    Color corner, centre;  // at (5, 5), outside the smaller picture, and in the middle
  } cases[] = {
      {"opaque over the whole frame", true, {20, 12}, 1, red, red},
      {"opaque with a margin", true, {10, 5}, 1, green, red},
      {"half clear over the whole frame",
       true,
       {20, 12},
       0.5f,
       Color::Lerp(green, red, 0.5f),
       Color::Lerp(green, red, 0.5f)},
      {"nothing drawn", false, {1, 1}, 1, green, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World::Get().Clear();
    Camera* cam = OrthoCamera();
    cam->backgroundColor = green;
    if (c.drawn) {
      SpriteRenderer* sr = Square("picture", {0, 0, 0}, Color(red.r, red.g, red.b, c.alpha), 0);
      sr->transform()->setLocalScale({c.scale.x, c.scale.y, 1});
    }
    Graphics::RenderFrame();
    Graphics::ClearColor(Color::Hex(0xFF00FF));  // what something else left in the frame
    Graphics::RenderFrame();
    EXPECT_TRUE(Near(PixelAt(5, 5), c.corner, 0.02f));
    EXPECT_TRUE(Near(PixelAt(640, 360), c.centre, 0.02f));
  }
}

// A first camera over only a band of the frame (a sky drawn by its own camera) leaves the rest
// to the frame's clear, in the main camera's colour: whatever the band's colour and whether it
// draws anything, every pixel shows its colour or its picture, never the frame before.
TEST_F(GraphicsTest, WhereTheFirstCameraDoesNotReachTheMainCamerasColourShows) {
  const Color green = Color::Hex(0x66BB6A), cream = Color::Hex(0xFFF8E1),
              red = Color::Hex(0xE53935);
  struct Case {
    const char* label;
    Color band;
    bool picture;
  } cases[] = {
      {"band of the frame's colour", green, false},
      {"band of its own colour", cream, false},
      {"band of the frame's colour with a picture", green, true},
      {"band of its own colour with a picture", cream, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World::Get().Clear();
    Camera* cam = OrthoCamera();
    cam->backgroundColor = green;
    cam->clearFlags = CameraClearFlags::Depth;
    cam->cullingMask = ~(1 << 8);
    auto* o = GameObject::Create("band");
    o->transform()->setPosition({0, 0, -10});
    auto* band = o->AddComponent<Camera>();
    band->orthographic = true;
    band->depth = -1;
    band->rect = {0, 0, 1, 0.25f};  // the top 180 rows
    band->cullingMask = 1 << 8;
    band->backgroundColor = c.band;
    if (c.picture) Square("in the band", {0, 0, 0}, red, 0, 8);
    Graphics::RenderFrame();
    Graphics::ClearColor(Color::Hex(0xFF00FF));  // what something else left in the frame
    Graphics::RenderFrame();
    EXPECT_TRUE(Near(PixelAt(5, 5), c.band));
    EXPECT_TRUE(Near(PixelAt(640, 90), c.picture ? red : c.band));
    EXPECT_TRUE(Near(PixelAt(5, 179), c.band));
    EXPECT_TRUE(Near(PixelAt(5, 180), green));
    EXPECT_TRUE(Near(PixelAt(1279, 719), green));
  }
}

TEST_F(GraphicsTest, NoCameraShowsSkyBlueAndOverlaysDrawByPriority) {
  std::vector<int> order;
  int a = Graphics::AddOverlay(1000, [&] { order.push_back(1000); });
  int b = Graphics::AddOverlay(100, [&] {
    order.push_back(100);
    Graphics::FillRect({0, 0, 10, 10}, Color::Hex(0xFF7043));
  });
  Graphics::RenderFrame();
  Graphics::RemoveOverlay(a);
  Graphics::RemoveOverlay(b);
  EXPECT_EQ(order, (std::vector<int>{100, 1000}));
  EXPECT_TRUE(Near(PixelAt(640, 360), Color::Hex(0x4FC3F7)));
  EXPECT_TRUE(Near(PixelAt(5, 5), Color::Hex(0xFF7043)));
}

TEST_F(GraphicsTest, DrawTextureTurnsClockwiseAndMirrors) {
  // Left half red, right half blue; drawn centred on (120, 110).
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
  SDL_FillRect(surf, &left, 0xFFE53935u);
  SDL_FillRect(surf, &right, 0xFF1E88E5u);
  auto tex = Graphics::CreateTexture(surf, "halves");
  const Color red = Color::Hex(0xE53935), blue = Color::Hex(0x1E88E5);
  struct Case {
    float angle;
    bool flipX;
    Vector2 redAt, blueAt;
  } cases[] = {
      {0, false, {108, 110}, {132, 110}},   {0, true, {132, 110}, {108, 110}},
      {90, false, {120, 98}, {120, 122}},   {90, true, {120, 122}, {120, 98}},
      {180, false, {132, 110}, {108, 110}}, {45, false, {112, 102}, {128, 118}},
      {-30, false, {110, 116}, {130, 104}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << (c.flipX ? " mirrored" : ""));
    Graphics::ClearColor(Color::white());
    Graphics::DrawTexture(*tex, {100, 100, 40, 20}, Color::white(), c.angle, c.flipX);
    EXPECT_TRUE(Near(PixelAt(static_cast<int>(c.redAt.x), static_cast<int>(c.redAt.y)), red));
    EXPECT_TRUE(Near(PixelAt(static_cast<int>(c.blueAt.x), static_cast<int>(c.blueAt.y)), blue));
  }
  // A half-transparent tint blends over what is there.
  Graphics::ClearColor(Color::white());
  Graphics::DrawTexture(*tex, {100, 100, 40, 20}, Color(1, 1, 1, 0.5f), 45);
  EXPECT_TRUE(Near(PixelAt(112, 102), Color::Lerp(Color::white(), red, 0.5f), 0.04f));
}

// Turned pictures against upright ones: soft edges, half-clear pixels, scaled up and down, at
// fractional places, tinted. Turned by a hair, a picture takes the turned path and should land
// where the upright blit puts it (which the renderer's own copy checks on the real screens).
TEST_F(GraphicsTest, PicturesTurnedByAHairLookLikeUprightOnes) {
  auto tex = Graphics::LoadTexture("ui/button_play.svg");
  ASSERT_FALSE(tex->placeholder);
  struct Case {
    SDL_FRect at;
    Color tint;
  } cases[] = {{{300.25f, 120.5f, 310, 290}, Color::white()},
               {{200, 200, 77, 91}, Color::white()},
               {{500.5f, 60, 260, 260}, Color(1.0f, 0.6f, 0.3f, 0.7f)}};
  auto draw = [&tex](const Case& c, float angle) {
    Graphics::ClearColor(Color::Hex(0x3A6B35));
    Graphics::DrawTexture(*tex, c.at, c.tint, angle);
    return shots::FramePixels();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.w << "x" << c.at.h << " tint alpha " << c.tint.a);
    const std::vector<uint32_t> upright = draw(c, 0), turned = draw(c, 0.01f);
    double sum = 0;
    size_t far = 0;
    for (size_t i = 0; i < upright.size(); ++i) {
      int worst = 0;
      for (int shift : {0, 8, 16, 24}) {
        int d = std::abs(static_cast<int>((upright[i] >> shift) & 255) -
                         static_cast<int>((turned[i] >> shift) & 255));
        sum += d;
        worst = std::max(worst, d);
      }
      far += worst > 48;
    }
    const double area = static_cast<double>(c.at.w) * c.at.h;
    EXPECT_LT(sum / (4.0 * area), 0.25) << "mean difference per channel over the picture";
    EXPECT_LT(static_cast<double>(far) / area, 0.001) << far << " pixels differ a lot";
  }
}

// A picture with every kind of row: opaque ones, clear ones, and random texels of which some are
// clear, some half or a quarter clear.
std::shared_ptr<Texture> PatchyPicture(int w, int h, uint32_t seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t alpha[] = {0, 0x40000000u, 0x80000000u, 0xFF000000u};
      uint32_t texel = alpha[seed >> 30] | ((seed >> 4) & 0xFFFFFFu);
      if (y < h / 4) texel |= 0xFF000000u;
      if (y >= h / 4 && y < h / 3) texel = 0;
      static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = texel;
    }
  return Graphics::CreateTexture(s, "patchy");
}

// Scaled, mirrored or tinted pictures standing still keep their filtered pixels between frames:
// every frame of these sequences is the same to the bit as when every picture is filtered
// afresh, whatever changes from one frame to the next (the place by a fraction of a pixel, the
// size, the tint, the flip, the clip, the texture itself, or only the frame under it).
TEST_F(GraphicsTest, KeptPicturesDrawTheSameBitsAsFilteringEveryFrame) {
  constexpr int kFrames = 6;
  std::shared_ptr<Texture> tex, other;
  struct Draw {
    SDL_FRect at;
    Color tint = Color::white();
    bool flipX = false, flipY = false;
    const SDL_Rect* clip = nullptr;
    const SDL_Rect* src = nullptr;
  };
  const SDL_FRect still{200.25f, 100.5f, 123.7f, 91.3f};
  const SDL_Rect clip{230, 120, 61, 50}, part{3, 2, 20, 15};
  const Color soft(1.0f, 0.7f, 0.4f, 0.6f);
  struct Case {
    const char* label;
    std::function<std::vector<Draw>(int frame)> frame;  // what each frame draws
  } cases[] = {
      {"still over a changing frame", [&](int) { return std::vector<Draw>{{still}}; }},
      {"moved by a fraction of a pixel",
       [&](int f) {
         SDL_FRect at = still;
         if (f >= 3) at.x += 0.25f;
         return std::vector<Draw>{{at}};
       }},
      {"rescaled",
       [&](int f) {
         SDL_FRect at = still;
         if (f >= 3) at.w += 0.5f, at.h -= 7;
         return std::vector<Draw>{{at}};
       }},
      {"tint changed",
       [&](int f) {
         return std::vector<Draw>{{still, f >= 3 ? soft : Color(1, 1, 1, 0.99f)}};
       }},
      {"at its own size, tinted",
       [&](int) {
         return std::vector<Draw>{{{40, 300, 37, 29}, soft}};
       }},
      {"mirrored across, then down",
       [&](int f) {
         return std::vector<Draw>{{still, Color::white(), f >= 2, f >= 4}};
       }},
      {"flipped across at its own size, then down",
       [&](int f) {
         return std::vector<Draw>{{{40, 300, 37, 29}, Color::white(), true, f >= 3}};
       }},
      {"clipped, then the clip moved",
       [&](int f) {
         static SDL_Rect moved{235, 125, 56, 45};  // the same right and bottom edges
         return std::vector<Draw>{{still, Color::white(), false, false, f >= 3 ? &moved : &clip}};
       }},
      {"a part of the picture, then another",
       [&](int f) {
         static const SDL_Rect next{4, 2, 20, 15};
         return std::vector<Draw>{
             {still, Color::white(), false, false, nullptr, f >= 3 ? &next : &part}};
       }},
      {"drawn twice a frame, the second over the first",
       [&](int) {
         return std::vector<Draw>{{still}, {still, soft}, {still}};
       }},
      {"left out of a frame, then back",
       [&](int f) {
         return f == 3 ? std::vector<Draw>{} : std::vector<Draw>{{still, soft}};
       }},
      {"texture made again",
       [&](int f) {
         // A picture of the same size made in its place, maybe at the same address.
         if (f == 3) {
           tex.reset();
           tex = PatchyPicture(37, 29, 4242);
         }
         return std::vector<Draw>{{still}};
       }},
  };
  auto run = [&](const Case& c, bool keep) {
    Graphics::SetKeptPictures(keep);
    tex = PatchyPicture(37, 29, 7);
    other = PatchyPicture(64, 36, 11);
    int frame = 0;
    const int overlay = Graphics::AddOverlay(100, [&] {
      // Under the pictures, something else each frame.
      Graphics::DrawTexture(*other, {100, 50, 400, 300});
      Graphics::FillRect({150.0f + 10 * frame, 80, 200, 150}, Color(0.2f, 0.3f, 0.9f, 0.5f));
      for (const Draw& d : c.frame(frame)) {
        Graphics::SetClip(d.clip);
        Graphics::DrawTexture(*tex, d.at, d.tint, 0, d.flipX, d.flipY, d.src);
        Graphics::SetClip(nullptr);
      }
    });
    std::vector<std::vector<uint32_t>> frames;
    size_t keptPixels = 0;
    for (frame = 0; frame < kFrames; ++frame) {
      Graphics::RenderFrame();
      frames.push_back(shots::FramePixels());
      keptPixels = std::max(keptPixels, Graphics::KeptPixels());
    }
    Graphics::RemoveOverlay(overlay);
    Graphics::RenderFrame();
    Graphics::RenderFrame();
    EXPECT_EQ(Graphics::KeptPixels(), 0u) << "pictures no longer drawn keep nothing";
    if (keep) {
      EXPECT_GT(keptPixels, 0u) << "nothing was kept";
    }
    Graphics::SetKeptPictures(true);
    return frames;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto afresh = run(c, false), kept = run(c, true);
    for (int f = 0; f < kFrames; ++f) {
      size_t differ = 0;
      for (size_t i = 0; i < afresh[f].size(); ++i) differ += afresh[f][i] != kept[f][i];
      EXPECT_EQ(differ, 0u) << "frame " << f;
    }
  }
}

// A turned picture drawn from a part of a larger one: the same pixels as that part drawn on
// its own, whatever lies around it (the filter clamps at the part's edges, and reads whole
// texel pairs only inside them), magnified, about its size, minified and tinted.
TEST_F(GraphicsTest, ATurnedPartOfAPictureDrawsLikeThatPartAlone) {
  constexpr int kSheetW = 41, kSheetH = 29;
  const SDL_Rect part{7, 5, 23, 17};
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, kSheetW, kSheetH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* alone =
      SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(sheet && alone);
  uint32_t seed = 99;
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // Random colours, a quarter of them clear and a quarter half clear; magenta around.
      const uint32_t alpha[] = {0, 0x80000000u, 0xFF000000u, 0xFF000000u};
      const uint32_t texel = alpha[seed >> 30] | ((seed >> 4) & 0xFFFFFFu);
      const bool inside = x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h;
      static_cast<uint32_t*>(sheet->pixels)[y * sheet->pitch / 4 + x] =
          inside ? texel : 0xFFFF00FFu;
      if (inside)
        static_cast<uint32_t*>(alone->pixels)[(y - part.y) * alone->pitch / 4 + x - part.x] = texel;
    }
  const auto sheetTex = Graphics::CreateTexture(sheet, "sheet");
  const auto aloneTex = Graphics::CreateTexture(alone, "alone");
  struct Case {
    const char* label;
    Vector2 centre;
    float scale, angle;
    Color tint;
  } cases[] = {
      {"magnified, a third of a turn", {300.3f, 200.7f}, 9, 2.1f, Color::white()},
      {"about its size, by a hair", {700.5f, 300.25f}, 1.1f, 0.03f, Color::white()},
      {"minified, turned back", {900, 500}, 0.6f, -1.2f, Color::white()},
      {"tinted, half clear", {500.6f, 480}, 5, 0.7f, Color(1, 0.5f, 0.2f, 0.6f)},
  };
  auto draw = [&](const Texture& tex, const SDL_Rect* src, const Case& c) {
    Graphics::ClearColor(Color::Hex(0x3A6B35));
    const float cs = std::cos(c.angle), sn = std::sin(c.angle);
    const float hw = part.w * c.scale / 2, hh = part.h * c.scale / 2;
    auto at = [&](float x, float y) {
      return Vector2{c.centre.x + x * cs - y * sn, c.centre.y + x * sn + y * cs};
    };
    const Vector2 corners[4] = {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
    Graphics::DrawQuad(tex, src, corners, c.tint);
    return shots::FramePixels();
  };
  Graphics::ClearColor(Color::Hex(0x3A6B35));
  const std::vector<uint32_t> empty = shots::FramePixels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<uint32_t> fromSheet = draw(*sheetTex, &part, c);
    const std::vector<uint32_t> onItsOwn = draw(*aloneTex, nullptr, c);
    size_t drawn = 0, differ = 0;
    for (size_t i = 0; i < onItsOwn.size(); ++i) {
      drawn += onItsOwn[i] != empty[i];
      differ += fromSheet[i] != onItsOwn[i];
    }
    EXPECT_GT(drawn, static_cast<size_t>(part.w * part.h / 4));
    EXPECT_EQ(differ, 0u);
  }
}

// A shape filled around a hole, then an opaque shape over the hole: the same pixels as the
// whole shape under it, for every mix of rounded and plain shapes, a hole reaching out of the
// shape, and shapes cut by the frame's edges.
// A translucent fill over every value of every channel, at every alpha, takes each channel to
// d x (255 - a) / 255 + c x a / 255 (alpha: d x (255 - a) / 255 + a), whether the pixel is one
// of a group of sixteen, eight or four or of the row's last few, with eight-lane registers or
// four.
TEST_F(GraphicsTest, TranslucentFillsBlendEveryChannelValueByTheirFormula) {
  SDL_Surface* f = Graphics::frame();
  ASSERT_NE(f, nullptr);
  const int x0 = 3, w = 261, y0 = 10, h = 2;
  auto at = [f](int x, int y) -> uint32_t& {
    return static_cast<uint32_t*>(f->pixels)[y * f->pitch / 4 + x];
  };
  for (const SpanVector lanes : {SpanVector::Widest, SpanVector::FourLanes})
    for (const uint32_t rgb : {0x000000u, 0x25C8FFu}) {
      SetSpanVector(lanes);
      for (uint32_t a = 1; a < 255; ++a) {
        auto under = [a](int x, int y) {
          const uint32_t i = static_cast<uint32_t>(x - x0 + 7 * (y - y0));
          return ((i * 5 + a) & 255) << 24 | ((i * 3) & 255) << 16 | ((i + a) & 255) << 8 |
                 (i & 255);
        };
        for (int y = y0; y < y0 + h; ++y)
          for (int x = x0; x < x0 + w; ++x) at(x, y) = under(x, y);
        auto byte = [](uint32_t v) { return static_cast<float>(v) / 255.0f; };
        Graphics::FillRect(
            {float(x0), float(y0), float(w), float(h)},
            Color(byte(rgb >> 16), byte((rgb >> 8) & 255), byte(rgb & 255), byte(a)));
        size_t wrong = 0;
        for (int y = y0; y < y0 + h; ++y)
          for (int x = x0; x < x0 + w; ++x) {
            const uint32_t d = under(x, y);
            uint32_t want = 0;
            for (int shift : {0, 8, 16, 24}) {
              const uint32_t c = shift == 24 ? 255 : (rgb >> shift) & 255;
              const uint32_t v = ((d >> shift) & 255) * (255 - a) / 255 + c * a / 255;
              want |= (v & 255) << shift;
            }
            wrong += at(x, y) != want;
          }
        EXPECT_EQ(wrong, 0u) << "alpha " << a << ", colour " << std::hex << rgb
                             << (lanes == SpanVector::FourLanes ? ", four lanes" : ", widest");
      }
    }
  SetSpanVector(SpanVector::Widest);
}

TEST_F(GraphicsTest, FillAroundAHoleUnderAnOpaqueShapeChangesNoPixel) {
  struct Case {
    const char* label;
    SDL_FRect shape;
    float radius;
    SDL_FRect hole;
    float holeRadius;
  } cases[] = {
      {"shadow below a panel", {100.3f, 108.6f, 500, 300}, 40, {100.3f, 100.6f, 500, 300}, 40},
      {"outline around a face", {90, 90, 520.5f, 320.5f}, 46, {96, 96, 508.5f, 308.5f}, 40},
      {"plain under plain", {10.7f, 20.2f, 300.6f, 100.9f}, 0, {15.5f, 25.5f, 290.2f, 90.7f}, 0},
      {"plain hole in a rounded shape", {50, 400, 200, 120}, 30, {60.5f, 410.5f, 180, 100}, 0},
      {"rounded hole in a plain shape", {700, 100, 300, 200}, 0, {690, 120, 320, 160}, 60},
      {"hole off the frame", {1100, 600, 400, 300}, 50, {1110, 580, 400, 300}, 50},
      {"hole bigger than the shape", {300, 500, 100, 80}, 20, {280, 480, 140, 120}, 30},
  };
  const Color shadow(0.1f, 0.05f, 0.2f, 0.3f), face = Color::Hex(0xFFD54F);
  auto draw = [&](const Case& c, bool withHole) {
    Graphics::ClearColor(Color::Hex(0x4FC3F7));
    if (withHole)
      Graphics::FillRoundedRect(c.shape, c.radius, shadow, c.hole, c.holeRadius);
    else
      Graphics::FillRoundedRect(c.shape, c.radius, shadow);
    Graphics::FillRoundedRect(c.hole, c.holeRadius, face);
    return shots::FramePixels();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<uint32_t> whole = draw(c, false), holed = draw(c, true);
    size_t differ = 0;
    for (size_t i = 0; i < whole.size(); ++i) differ += whole[i] != holed[i];
    EXPECT_EQ(differ, 0u);
  }
}

TEST_F(GraphicsTest, MissingPictureLogsOnceAndDrawsAPlaceholder) {
  auto t1 = Graphics::LoadTexture("ui/not_there.svg");
  auto t2 = Graphics::LoadTexture("ui/not_there.svg");
  EXPECT_EQ(t1, t2);
  EXPECT_TRUE(t1->placeholder);
  ASSERT_GT(t1->width, 0);
  auto logs = Trace::OfKind("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["level"], "error");
  EXPECT_NE(logs[0]["text"].get<std::string>().find("ui/not_there.svg"), std::string::npos);

  Graphics::ClearColor(Color::black());
  Graphics::DrawTexture(*t1, {100, 100, 64, 64});
  bool magenta = false;
  for (int y = 100; y < 164; ++y)
    for (int x = 100; x < 164; ++x) magenta |= Near(PixelAt(x, y), Color::Hex(0xFF00FF));
  EXPECT_TRUE(magenta);

  auto real = Graphics::LoadTexture("particles/confetti_star.svg");
  EXPECT_FALSE(real->placeholder);
  EXPECT_EQ(real->width, 24);
  EXPECT_EQ(Trace::OfKind("log").size(), 1u);
}

TEST_F(GraphicsTest, TextGrowsByItsOutlineAndEmptyTextIsEmpty) {
  auto plain = Graphics::RenderText("Hi", 48, Color::white());
  auto outlined = Graphics::RenderText("Hi", 48, Color::white(), 4);
  ASSERT_GT(plain->width, 0);
  EXPECT_EQ(outlined->width, plain->width + 8);
  EXPECT_EQ(outlined->height, plain->height + 8);
  EXPECT_EQ(Graphics::RenderText("Hi", 48, Color::white()), plain);  // cached
  auto two = Graphics::RenderText("Hi\nthere", 48, Color::white());
  EXPECT_GT(two->height, plain->height * 3 / 2);
  auto empty = Graphics::RenderText("", 48, Color::white());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->width, 0);
  EXPECT_TRUE(Trace::OfKind("log").empty());
}

}  // namespace
}  // namespace eng::test
