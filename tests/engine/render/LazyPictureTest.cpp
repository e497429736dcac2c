// Pictures whose size is read off the SVG file and whose pixels are decoded at their first read:
// the size announced is the size the decode gives, and the pixels are the decoder's own.
#include "engine/render/Graphics.h"

#include "RenderTestSupport.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace eng::test {
namespace {

namespace fs = std::filesystem;
using play::PrintTo;

// The file decoded at once, as ARGB pixels row by row (what an eager load keeps).
struct Decoded {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

Decoded PixelsOf(const SDL_Surface* s) {
  Decoded d;
  if (!s) return d;
  d.w = s->w;
  d.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    d.px.insert(d.px.end(), row, row + s->w);
  }
  return d;
}

Decoded DecodeNow(const std::string& path) {
  Decoded d;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return d;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  d = PixelsOf(s);
  SDL_FreeSurface(s);
  return d;
}

// Loads path lazily and checks the promise: size first, the decoder's exact pixels later.
void ExpectSameAsDecodedNow(const std::string& path, bool lazy) {
  const int before = Graphics::PicturesMade();
  auto t = Graphics::LoadTexture(path);
  ASSERT_FALSE(t->placeholder);
  EXPECT_EQ(!t->decoded(), lazy);
  const Decoded now = DecodeNow(path);
  EXPECT_EQ(t->width, now.w);
  EXPECT_EQ(t->height, now.h);
  SDL_Surface* pixels = t->surface();
  ASSERT_NE(pixels, nullptr);
  EXPECT_TRUE(t->decoded());
  EXPECT_EQ(t->surface(), pixels);  // decoded once
  EXPECT_EQ(Graphics::PicturesMade(), before + (lazy ? 1 : 0));
  const Decoded later = PixelsOf(pixels);
  EXPECT_EQ(later.w, now.w);
  EXPECT_EQ(later.h, now.h);
  EXPECT_TRUE(later.px == now.px) << "the pixels differ from the decoder's";
}

class LazyPicture : public RenderTest {};

struct DecodeCase {
  std::string label;
  bool ahead;  // decoded on the workers from the load on, or at the first read
};

class ShippedPictures : public RenderTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ShippedPictures, AreSizedWithoutDecodingAndDecodeToThatSize) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(Graphics::AssetRoot()))
    if (e.path().extension() == ".svg") files.push_back(e.path().string());
  ASSERT_FALSE(files.empty());
  Graphics::SetDecodeAhead(GetParam().ahead);
  std::vector<std::shared_ptr<Texture>> loaded;  // all queued at once, as a scene's are
  for (const std::string& f : files) loaded.push_back(Graphics::LoadTexture(f));
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    ExpectSameAsDecodedNow(f, true);
  }
}

INSTANTIATE_TEST_SUITE_P(Decodes, ShippedPictures,
                         ::testing::Values(DecodeCase{"AtTheFirstRead", false},
                                           DecodeCase{"AheadOnWorkers", true}),
                         [](const auto& info) { return info.param.label; });

struct SvgCase {
  std::string label;
  std::string text;
  bool lazy;  // whether the size can be read without decoding
};

class SvgSizes : public RenderTest, public ::testing::WithParamInterface<SvgCase> {};

TEST_P(SvgSizes, AnnouncedSizeIsTheDecodedSize) {
  const fs::path file = fs::temp_directory_path() / ("lazy-picture-" + GetParam().label + ".svg");
  std::ofstream(file) << GetParam().text;
  ExpectSameAsDecodedNow(file.string(), GetParam().lazy);
  fs::remove(file);
}

constexpr const char* kBody = R"(><rect width="10" height="10" fill="#E53935"/></svg>)";

INSTANTIATE_TEST_SUITE_P(
    Files, SvgSizes,
    ::testing::Values(
        SvgCase{"WholePixels",
                std::string(R"(<svg width="24" height="10" viewBox="0 0 12 5")") + kBody, true},
        SvgCase{"FractionsRoundUp", std::string(R"(<svg width="24.5" height="10.2")") + kBody,
                true},
        SvgCase{"PixelUnitsAndSingleQuotes",
                std::string(R"(<svg width='24.9px' height = '10.99px')") + kBody, true},
        SvgCase{"ViewBoxOnly", std::string(R"(<svg viewBox="0 0 30.5 20.7")") + kBody, true},
        SvgCase{"ViewBoxWithCommas", std::string(R"(<svg viewBox="0,0,12,8")") + kBody, true},
        SvgCase{"StrokeWidthIsNotTheWidth",
                std::string(R"(<svg stroke-width="3" width="20" height="30")") + kBody, true},
        SvgCase{
            "PreludeAndAttributesOnTheirOwnLines",
            std::string("<?xml version=\"1.0\"?>\n<svg\n  width=\"20\"\n  height=\"30\"") + kBody,
            true},
        SvgCase{"OtherUnitsDecodeAtOnce", std::string(R"(<svg width="1in" height="10mm")") + kBody,
                false},
        SvgCase{"OnlyAWidthDecodesAtOnce", std::string(R"(<svg width="40")") + kBody, false},
        SvgCase{"NoSizeDecodesAtOnce", std::string("<svg") + kBody, false}),
    [](const auto& info) { return info.param.label; });

TEST_F(LazyPicture, AMadePictureKeepsItsSizeAndIsMadeAtItsFirstRead) {
  int calls = 0;
  auto sized = Graphics::CreateTexture(
      8, 4,
      [&calls] {
        ++calls;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF1E88E5u);
        return s;
      },
      "made");
  EXPECT_EQ(sized->width, 8);
  EXPECT_FALSE(sized->decoded());
  EXPECT_EQ(calls, 0);
  Graphics::ClearColor(Color::white());
  Graphics::DrawTexture(*sized, {10, 10, 8, 4});
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Near(PixelAt(13, 12), Color::Hex(0x1E88E5)));
  Graphics::DrawTexture(*sized, {30, 10, 8, 4});
  EXPECT_EQ(calls, 1);

  // Pixels of another size are fitted to the size already announced; none give a placeholder.
  auto wrong = Graphics::CreateTexture(
      16, 16, [] { return SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888); },
      "wrong");
  ASSERT_NE(wrong->surface(), nullptr);
  EXPECT_EQ(wrong->surface()->w, 16);
  EXPECT_EQ(wrong->surface()->h, 16);
  auto none = Graphics::CreateTexture(
      20, 12, [] { return static_cast<SDL_Surface*>(nullptr); }, "none");
  ASSERT_NE(none->surface(), nullptr);
  EXPECT_EQ(none->surface()->w, 20);
  EXPECT_EQ(none->surface()->h, 12);
}

}  // namespace
}  // namespace eng::test
