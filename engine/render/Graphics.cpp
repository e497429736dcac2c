#include "engine/render/Graphics.h"

#include "engine/core/Application.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Raster3D.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace eng {
namespace {

constexpr Color kSky = Color::Hex(0x4FC3F7);
constexpr size_t kTextCacheSize = 256;

struct Overlay {
  int priority;
  int id;
  std::function<void()> draw;
  std::function<void()> occluders;
};

// An opaque face to come: a rectangle of the frame that the given step of an overlay's drawing
// replaces outright.
struct Occluder {
  SDL_Rect r;
  int priority, overlay, step;
};

// Engine-lifetime state; never destroyed, so textures freed during static destruction still
// find it.
struct State {
  bool libsReady = false;
  SDL_Surface* frame = nullptr;
  SDL_Renderer* renderer = nullptr;
  FrameBuffer fb;
  std::string assetRoot = Application::assetsPath();
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
  std::unordered_set<const Texture*> live;  // every Texture made here, to drop renderer textures
  std::map<int, TTF_Font*> fonts;
  std::string fontPath;
  // The font file's bytes, read once: each size opens from memory (a third of the time of
  // opening the file again; a screen asks for ten sizes or so).
  std::optional<std::string> fontData;
  bool fontSearched = false;
  bool fontOpenFailed = false;
  // Text cache: most recently used at the front.
  std::list<std::string> textOrder;
  std::string textKey;  // RenderText's lookup key, kept for its capacity
  std::unordered_map<std::string,
                     std::pair<std::shared_ptr<Texture>, std::list<std::string>::iterator>>
      texts;
  std::vector<Overlay> overlays;
  int nextOverlay = 1;
  Light3D light;
  SDL_Rect clip{0, 0, Graphics::kWidth, Graphics::kHeight};
  int picturesMade = 0;
  int textsMade = 0;
  bool lazyPictures = true;
  bool decodeAhead = false;
  // Gathering a scene's pictures ahead of it (BeginGathering): what LoadTexture gave, and the
  // texts to make into the cache later, in the order they were asked for.
  bool gathering = false;
  std::vector<std::shared_ptr<Texture>> gathered;
  struct TextAsk {
    std::string text;
    int pixelSize, outlinePx;
    Color color, outline;
    TextAlign align;
  };
  std::deque<TextAsk> textQueue;
  // A camera's solid-colour clear not written yet: the first drawing after it writes it first,
  // unless that drawing covers all of it with opaque pixels (a full-screen picture), which
  // makes the clear a wasted pass over the frame.
  bool clearPending = false;
  SDL_Rect clearRect{};
  uint32_t clearColour = 0;
  // This frame's occluders in drawing order; those before `occluderAhead` have been drawn (or
  // are being drawn) and hide nothing any more. `reporting` is the overlay whose faces are
  // being reported or drawn.
  bool occlusion = true;
  std::vector<Occluder> occluders;
  size_t occluderAhead = 0;
  const Overlay* reporting = nullptr;
};

State& S() {
  static State* s = new State;
  return *s;
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Calls f(piece) for each piece of r that no occluder still to come covers (r itself when none
// overlaps it): what a drawing still has to write when its pixels under those faces would be
// painted over anyway.
template <class F>
void ForEachUncovered(const SDL_Rect& r, F&& f) {
  State& s = S();
  const size_t n = s.occluders.size();
  size_t i = s.occluderAhead;
  while (i < n && !Overlaps(s.occluders[i].r, r)) ++i;
  if (i == n) return f(r);
  // Lists kept between calls, so that drawing allocates nothing once they have grown.
  static std::vector<SDL_Rect> pieces, next;
  pieces.reserve(64);
  next.reserve(64);
  pieces.assign(1, r);
  for (; i < n && !pieces.empty(); ++i) {
    const SDL_Rect& o = s.occluders[i].r;
    next.clear();
    for (const SDL_Rect& p : pieces) {
      if (!Overlaps(o, p)) {
        next.push_back(p);
        continue;
      }
      // The parts of p above, below, left and right of its overlap with o.
      const int x0 = std::max(p.x, o.x), x1 = std::min(p.x + p.w, o.x + o.w);
      const int y0 = std::max(p.y, o.y), y1 = std::min(p.y + p.h, o.y + o.h);
      if (y0 > p.y) next.push_back({p.x, p.y, p.w, y0 - p.y});
      if (y1 < p.y + p.h) next.push_back({p.x, y1, p.w, p.y + p.h - y1});
      if (x0 > p.x) next.push_back({p.x, y0, x0 - p.x, y1 - y0});
      if (x1 < p.x + p.w) next.push_back({x1, y0, p.x + p.w - x1, y1 - y0});
    }
    pieces.swap(next);
  }
  for (const SDL_Rect& p : pieces) f(p);
}

// Drops what a texture's pictures kept of their filtered pixels (see BlitUpright).
void ForgetKept(const Texture* tex);

// Writes the pending camera clear, if any. Everything that writes the frame's pixels, or hands
// them out, calls this first. Under the occluders still to come it is left out.
void WritePendingClear() {
  State& s = S();
  if (!s.clearPending) return;
  s.clearPending = false;
  auto* frame = static_cast<uint32_t*>(s.frame->pixels);
  const int pitch = s.frame->pitch / 4;
  ForEachUncovered(s.clearRect, [&](const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
      FrameBuffer::FillWords(frame + static_cast<size_t>(y) * pitch + r.x, static_cast<size_t>(r.w),
                             s.clearColour);
  });
}

// A drawing about to make every pixel of [x0, x1) x [y0, y1) opaque, whatever was there: a
// pending clear inside it is dropped, any other is written.
void CoverPendingClear(int x0, int y0, int x1, int y1) {
  State& s = S();
  if (!s.clearPending) return;
  const SDL_Rect& r = s.clearRect;
  if (x0 <= r.x && y0 <= r.y && x1 >= r.x + r.w && y1 >= r.y + r.h)
    s.clearPending = false;
  else
    WritePendingClear();
}

// Warm, from the upper left front; the ambient share keeps faces turned away from it bright
// (tops full, fronts a step darker, shaded sides at about 60 %).
Light3D DefaultLight() {
  Light3D l;
  l.direction = Vector3{-0.5f, 1.0f, -0.35f}.Normalized();
  l.color = {0.55f, 0.51f, 0.45f};
  l.ambient = 0.62f;
  return l;
}

// The picture and text caches go (a missing picture logs its error again), and the asset
// folder, key light and clip are the defaults. The window, the renderer, the fonts and the
// overlays are the run's set-up and stay.
[[maybe_unused]] const bool kReset = RunState::Register(
    "Graphics",
    [] {
      State& s = S();
      s.textures.clear();
      s.texts.clear();
      s.textOrder.clear();
      s.assetRoot = Application::assetsPath();
      s.light = DefaultLight();
      s.clip = SDL_Rect{0, 0, Graphics::kWidth, Graphics::kHeight};
      s.picturesMade = 0;
      s.textsMade = 0;
      s.lazyPictures = true;
      s.decodeAhead = false;
      s.occlusion = true;
      s.gathering = false;
      s.gathered.clear();
      s.textQueue.clear();
      PictureDecoder::Stop();
    },
    RunState::Phase::Engine);

Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// SDL, SDL_image and SDL_ttf without a video device; pictures and text work before Init.
void EnsureLibs() {
  State& s = S();
  if (s.libsReady) return;
  if (SDL_WasInit(0) == 0) SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  if (!TTF_WasInit()) TTF_Init();
  s.libsReady = true;
}

SDL_Surface* ToArgb(SDL_Surface* src) {
  if (!src) return nullptr;
  if (src->format->format == SDL_PIXELFORMAT_ARGB8888) return src;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(src);
  return out;
}

// A magenta and white checker with a dark rim: impossible to miss, never mistaken for art.
SDL_Surface* PlaceholderSurface(int w = 64, int h = 64) {
  constexpr int cell = 16, rim = 4;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      bool edge = x < rim || y < rim || x >= w - rim || y >= h - rim;
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      row[x] = edge ? 0xFF2D2A32u : (magenta ? 0xFFFF00FFu : 0xFFFFFFFFu);
    }
  }
  return s;
}

// Straight-alpha "over" of src onto dst at (dx, dy); both ARGB8888.
void CompositeOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
  for (int y = 0; y < src->h; ++y) {
    int ty = y + dy;
    if (ty < 0 || ty >= dst->h) continue;
    auto* srow =
        reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
    auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch);
    for (int x = 0; x < src->w; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= dst->w) continue;
      uint32_t sp = srow[x], dp = drow[tx];
      float sa = (sp >> 24) / 255.0f, da = (dp >> 24) / 255.0f;
      float oa = sa + da * (1 - sa);
      if (oa <= 0) {
        drow[tx] = 0;
        continue;
      }
      auto ch = [&](int shift) {
        float sc = ((sp >> shift) & 255) / 255.0f, dc = ((dp >> shift) & 255) / 255.0f;
        return static_cast<uint32_t>(Clamp01((sc * sa + dc * da * (1 - sa)) / oa) * 255 + 0.5f);
      };
      drow[tx] = static_cast<uint32_t>(oa * 255 + 0.5f) << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
  }
}

SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

// One line of text, the outline behind the fill.
SDL_Surface* RenderLine(TTF_Font* font, const std::string& line, SDL_Color fill, int outlinePx,
                        SDL_Color outline) {
  if (line.empty()) return nullptr;
  TTF_SetFontOutline(font, 0);
  SDL_Surface* front = ToArgb(TTF_RenderUTF8_Blended(font, line.c_str(), fill));
  if (!front || outlinePx <= 0) return front;
  TTF_SetFontOutline(font, outlinePx);
  SDL_Surface* back = ToArgb(TTF_RenderUTF8_Blended(font, line.c_str(), outline));
  TTF_SetFontOutline(font, 0);
  if (!back) return front;
  CompositeOver(back, front, outlinePx, outlinePx);
  SDL_FreeSurface(front);
  return back;
}

// The value of attribute `name` in the tag text (between its quotes), if there is one.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// Numbers separated by spaces or commas, each optionally followed by "px"; nullopt for any
// other unit or text.
std::optional<std::vector<double>> Lengths(std::string_view text) {
  std::vector<double> out;
  std::string s(text);
  const char* p = s.c_str();
  while (true) {
    while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (!*p) return out;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    if (end == p || !std::isfinite(v)) return std::nullopt;
    p = end;
    if (p[0] == 'p' && p[1] == 'x') p += 2;
    if (*p && *p != ' ' && *p != ',' && *p != '\t' && *p != '\n' && *p != '\r') return std::nullopt;
    out.push_back(v);
  }
}

// The pixel size an SVG file decodes to, read from its root element without decoding it: its
// width and height in pixels, or else its view box, each rounded up. nullopt when the size is
// given any other way (other units, one of the two missing): such a file is decoded at once.
std::optional<std::pair<int, int>> SvgSize(std::string_view text) {
  size_t at = text.find("<svg");
  while (at != std::string_view::npos && at + 4 < text.size() &&
         !std::isspace(static_cast<unsigned char>(text[at + 4])))
    at = text.find("<svg", at + 4);
  if (at == std::string_view::npos) return std::nullopt;
  size_t close = text.find('>', at);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view tag = text.substr(at, close - at);
  auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
  double x = 0, y = 0;
  if (w || h) {
    if (!w || !h) return std::nullopt;
    auto lw = Lengths(*w), lh = Lengths(*h);
    if (!lw || !lh || lw->size() != 1 || lh->size() != 1) return std::nullopt;
    x = (*lw)[0];
    y = (*lh)[0];
  } else if (auto box = Attribute(tag, "viewBox")) {
    auto l = Lengths(*box);
    if (!l || l->size() != 4) return std::nullopt;
    x = (*l)[2];
    y = (*l)[3];
  } else {
    return std::nullopt;
  }
  if (!(x > 0 && y > 0 && x < 16384 && y < 16384)) return std::nullopt;
  return std::pair{static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(y))};
}

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[16384];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return out;
}

std::string FindFont() {
  namespace fs = std::filesystem;
  std::vector<std::string> candidates = {
      "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
      S().assetRoot + "/ui/ComicNeue-Bold.otf",
  };
  for (auto& c : candidates)
    if (fs::exists(c)) return c;
  // Anywhere under the system fonts: Comic Neue Bold first, then any outline font at all.
  std::string any;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string p = it->path().string();
    std::string ext = it->path().extension().string();
    if (ext != ".otf" && ext != ".ttf") continue;
    if (p.find("ComicNeue-Bold.") != std::string::npos) return p;
    if (any.empty() ||
        (p.find("Bold") != std::string::npos && any.find("Bold") == std::string::npos))
      any = p;
  }
  return any;
}

}  // namespace

Texture::~Texture() {
  State& s = S();
  s.live.erase(this);
  ForgetKept(this);  // a later picture may come at the same address
  if (texture && s.renderer) SDL_DestroyTexture(texture);
  if (pixels_) SDL_FreeSurface(pixels_);
}

SDL_Surface* Texture::surface() const {
  if (pixels_ || !make_) return pixels_;
  auto make = std::move(make_);
  make_ = nullptr;
  ++S().picturesMade;
  SDL_Surface* made = ToArgb(make());
  if (made && (made->w != width || made->h != height)) {
    // Pixels of another size than the one announced: fitted, so every size already used holds.
    SDL_Surface* fitted =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fitted) SDL_SoftStretchLinear(made, nullptr, fitted, nullptr);
    SDL_FreeSurface(made);
    made = fitted;
  }
  if (!made) made = PlaceholderSurface(width, height);
  if (made) SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_BLEND);
  pixels_ = made;
  return pixels_;
}

bool Graphics::Init() {
  State& s = S();
  if (s.renderer) return true;
  EnsureLibs();
  s.frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s.frame) {
    Debug::LogError(std::string("Graphics: cannot create the frame: ") + SDL_GetError());
    return false;
  }
  s.renderer = SDL_CreateSoftwareRenderer(s.frame);
  if (!s.renderer) {
    Debug::LogError(std::string("Graphics: cannot create the renderer: ") + SDL_GetError());
    SDL_FreeSurface(s.frame);
    s.frame = nullptr;
    return false;
  }
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  s.fb.Attach(static_cast<uint32_t*>(s.frame->pixels), kWidth, kHeight, s.frame->pitch / 4);
  s.light = DefaultLight();
  ClearColor(kSky);
  return true;
}

void Graphics::Shutdown() {
  State& s = S();
  // The renderer frees its textures; forget them first so nothing frees them twice.
  for (const Texture* t : s.live) {
    auto* m = const_cast<Texture*>(t);
    if (m->texture && s.renderer) SDL_DestroyTexture(m->texture);
    m->texture = nullptr;
  }
  s.textures.clear();
  s.texts.clear();
  s.textOrder.clear();
  for (auto& [size, font] : s.fonts)
    if (font) TTF_CloseFont(font);
  s.fonts.clear();
  s.overlays.clear();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  s.renderer = nullptr;
  if (s.frame) SDL_FreeSurface(s.frame);
  s.frame = nullptr;
  s.fb = FrameBuffer();
}

bool Graphics::ready() { return S().renderer != nullptr; }
SDL_Renderer* Graphics::renderer() { return S().renderer; }
SDL_Surface* Graphics::frame() {
  WritePendingClear();
  return S().frame;
}

FrameBuffer& Graphics::frameBuffer() {
  State& s = S();
  if (!s.renderer) Init();
  WritePendingClear();
  if (s.renderer) SDL_RenderFlush(s.renderer);
  return s.fb;
}

const Light3D& Graphics::KeyLight() { return S().light; }

// ---- pictures --------------------------------------------------------------------------------

std::string Graphics::AssetRoot() { return S().assetRoot; }
void Graphics::SetAssetRoot(const std::string& dir) {
  S().assetRoot = dir;
  S().textures.clear();
}

std::shared_ptr<Texture> Graphics::CreateTexture(SDL_Surface* surface, std::string name) {
  auto t = std::make_shared<Texture>();
  t->path = std::move(name);
  t->pixels_ = ToArgb(surface);
  if (t->pixels_) {
    t->width = t->pixels_->w;
    t->height = t->pixels_->h;
    SDL_SetSurfaceBlendMode(t->pixels_, SDL_BLENDMODE_BLEND);
  }
  S().live.insert(t.get());
  return t;
}

std::shared_ptr<Texture> Graphics::CreateTexture(int width, int height,
                                                 std::function<SDL_Surface*()> make,
                                                 std::string name) {
  auto t = std::make_shared<Texture>();
  t->path = std::move(name);
  t->width = std::max(width, 1);
  t->height = std::max(height, 1);
  t->make_ = std::move(make);
  if (!t->make_) t->make_ = [] { return static_cast<SDL_Surface*>(nullptr); };
  S().live.insert(t.get());
  return t;
}

void Graphics::SetLazyPictures(bool lazy) { S().lazyPictures = lazy; }
void Graphics::SetDecodeAhead(bool ahead) { S().decodeAhead = ahead; }
int Graphics::PicturesMade() { return S().picturesMade; }
int Graphics::TextsMade() { return S().textsMade; }
bool Graphics::decodesAhead() { return S().decodeAhead; }

void Graphics::BeginGathering() {
  State& s = S();
  s.gathering = true;
  s.gathered.clear();
}

std::vector<std::shared_ptr<Texture>> Graphics::EndGathering() {
  State& s = S();
  s.gathering = false;
  return std::move(s.gathered);
}

size_t Graphics::MakeQueuedTexts(double budgetMs) {
  State& s = S();
  const uint64_t began = SDL_GetPerformanceCounter();
  const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  for (bool first = true; budgetMs > 0 && !s.textQueue.empty(); first = false) {
    if (!first && static_cast<double>(SDL_GetPerformanceCounter() - began) >= budgetMs * perMs)
      break;
    State::TextAsk ask = std::move(s.textQueue.front());
    s.textQueue.pop_front();
    RenderText(ask.text, ask.pixelSize, ask.color, ask.outlinePx, ask.outline, ask.align);
  }
  return s.textQueue.size();
}

SDL_Texture* Graphics::TextureOf(const Texture& tex) {
  State& s = S();
  if (tex.texture || !s.renderer || !tex.surface()) return tex.texture;
  auto& m = const_cast<Texture&>(tex);
  m.texture = SDL_CreateTextureFromSurface(s.renderer, tex.surface());
  if (m.texture) {
    SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m.texture, SDL_ScaleModeLinear);  // pictures drawn scaled stay smooth
  }
  s.live.insert(&tex);
  return m.texture;
}

std::shared_ptr<Texture> Graphics::LoadTexture(const std::string& assetPath) {
  State& s = S();
  if (auto it = s.textures.find(assetPath); it != s.textures.end()) {
    if (s.gathering) s.gathered.push_back(it->second);
    return it->second;
  }
  EnsureLibs();
  std::string full =
      !assetPath.empty() && assetPath[0] == '/' ? assetPath : s.assetRoot + "/" + assetPath;
  std::shared_ptr<Texture> t;
  std::optional<std::string> text;
  const bool svg = assetPath.size() > 4 && assetPath.compare(assetPath.size() - 4, 4, ".svg") == 0;
  if (svg && s.lazyPictures && (text = ReadFile(full))) {
    // Decoded at the first read of its pixels, from the text read now (on a worker from now
    // on, when the run draws every frame); a file whose size cannot be read off its root
    // element is decoded at once below.
    if (auto size = SvgSize(*text)) {
      auto bytes = std::make_shared<const std::string>(std::move(*text));
      auto job = s.decodeAhead ? PictureDecoder::Start(bytes)
                               : std::make_shared<PictureDecoder::Job>(bytes);
      t = CreateTexture(
          size->first, size->second,
          [job, assetPath, full]() -> SDL_Surface* {
            std::string error;
            SDL_Surface* decoded = job->Take(&error);
            if (!decoded)
              Debug::LogError("Graphics: cannot load picture '" + assetPath + "' (" + full +
                              "): " + error);
            return decoded;
          },
          assetPath);
      if (s.decodeAhead) t->ready_ = [job] { return job->settled(); };
    }
  }
  if (!t && !assetPath.empty()) {
    SDL_Surface* loaded = nullptr;
    if (text) {
      SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
      loaded = rw ? IMG_LoadTyped_RW(rw, 1, "SVG") : nullptr;
    } else {
      loaded = IMG_Load(full.c_str());
    }
    if (loaded) t = CreateTexture(loaded, assetPath);
  }
  if (!t || (!t->make_ && !t->pixels_)) {
    Debug::LogError("Graphics: cannot load picture '" + assetPath + "' (" + full +
                    "): " + IMG_GetError());
    t = CreateTexture(PlaceholderSurface(), assetPath);
    t->placeholder = true;
  }
  s.textures[assetPath] = t;
  if (s.gathering) s.gathered.push_back(t);
  return t;
}

// ---- text ------------------------------------------------------------------------------------

TTF_Font* Graphics::Font(int pixelSize) {
  State& s = S();
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (auto it = s.fonts.find(pixelSize); it != s.fonts.end()) return it->second;
  EnsureLibs();
  if (!s.fontSearched) {
    s.fontSearched = true;
    s.fontPath = FindFont();
    if (s.fontPath.empty())
      Debug::LogError("Graphics: no font found (install fonts-comic-neue); text is not drawn");
    else
      s.fontData = ReadFile(s.fontPath);
  }
  TTF_Font* f = nullptr;
  if (!s.fontPath.empty()) {
    SDL_RWops* rw =
        s.fontData ? SDL_RWFromConstMem(s.fontData->data(), static_cast<int>(s.fontData->size()))
                   : nullptr;
    f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : TTF_OpenFont(s.fontPath.c_str(), pixelSize);
    if (!f && !s.fontOpenFailed) {
      s.fontOpenFailed = true;
      Debug::LogError("Graphics: cannot open font " + s.fontPath + ": " + TTF_GetError());
    }
  }
  s.fonts[pixelSize] = f;
  return f;
}

std::shared_ptr<Texture> Graphics::RenderText(const std::string& text, int pixelSize, Color color,
                                              int outlinePx, Color outline, TextAlign align) {
  State& s = S();
  SDL_Color fill = ToSdl(color), ink = ToSdl(outline);
  outlinePx = std::max(outlinePx, 0);
  // The key is built in a kept string, so a text drawn every frame finds its picture without
  // taking memory from the heap, however long the text.
  std::string& key = s.textKey;
  key.clear();
  for (long n :
       {static_cast<long>(pixelSize), static_cast<long>(outlinePx), static_cast<long>(align),
        static_cast<long>(fill.r << 24 | fill.g << 16 | fill.b << 8 | fill.a),
        static_cast<long>(ink.r << 24 | ink.g << 16 | ink.b << 8 | ink.a)}) {
    char digits[24];
    key.append(digits, static_cast<size_t>(std::snprintf(digits, sizeof digits, "%ld", n)));
    key += '|';
  }
  key += text;
  if (auto it = s.texts.find(key); it != s.texts.end()) {
    s.textOrder.splice(s.textOrder.begin(), s.textOrder, it->second.second);
    return it->second.first;
  }

  if (s.gathering) {
    // Made later, into the cache, where the scene's real build finds it.
    s.textQueue.push_back({text, pixelSize, outlinePx, color, outline, align});
    auto later = std::make_shared<Texture>();
    later->path = "text:" + text;
    return later;
  }
  std::shared_ptr<Texture> result;
  ++s.textsMade;
  TTF_Font* font = text.empty() ? nullptr : Font(pixelSize);
  if (font) {
    SDL_Color opaqueFill = fill, opaqueInk = ink;
    opaqueFill.a = opaqueInk.a = 255;
    std::vector<SDL_Surface*> lines;
    size_t start = 0;
    while (true) {
      size_t nl = text.find('\n', start);
      std::string line =
          text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      lines.push_back(RenderLine(font, line, opaqueFill, outlinePx, opaqueInk));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    int lineH = TTF_FontHeight(font) + 2 * outlinePx, skip = TTF_FontLineSkip(font);
    int w = 0;
    for (SDL_Surface* l : lines)
      if (l) w = std::max(w, l->w);
    int h = skip * static_cast<int>(lines.size() - 1) + lineH;
    SDL_Surface* all = nullptr;
    if (lines.size() == 1 && lines[0]) {
      all = lines[0];
      lines[0] = nullptr;
    } else if (w > 0) {
      all = NewSurface(w, h);
      for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        int x = align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? w - lines[i]->w
                                            : (w - lines[i]->w) / 2;
        if (all) CompositeOver(all, lines[i], x, skip * static_cast<int>(i));
      }
    }
    for (SDL_Surface* l : lines)
      if (l) SDL_FreeSurface(l);
    if (all && (fill.a < 255 || ink.a < 255)) {
      // Bake the colours' alpha in: fill pixels use the fill's, the rest the outline's.
      float a = std::min(fill.a, ink.a) / 255.0f;
      for (int y = 0; y < all->h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(all->pixels) + y * all->pitch);
        for (int x = 0; x < all->w; ++x)
          row[x] = (static_cast<uint32_t>((row[x] >> 24) * a + 0.5f) << 24) | (row[x] & 0xFFFFFFu);
      }
    }
    if (all) result = CreateTexture(all, "text:" + text);
  }
  if (!result) {
    result = std::make_shared<Texture>();
    result->path = "text:" + text;
  }
  s.textOrder.push_front(key);
  s.texts[key] = {result, s.textOrder.begin()};
  while (s.texts.size() > kTextCacheSize) {
    s.texts.erase(s.textOrder.back());
    s.textOrder.pop_back();
  }
  return result;
}

// ---- drawing ---------------------------------------------------------------------------------

namespace {

FillPath gFillPath = FillPath::Direct;

// v / 255, rounded, for v up to 255 * 255.
inline uint32_t Div255(uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

// One premultiplied source pixel (pa, pr, pg, pb: 0..255, tint applied) over a frame pixel.
[[gnu::always_inline]] inline void BlendOver(uint32_t& d, uint32_t pa, uint32_t pr, uint32_t pg,
                                             uint32_t pb) {
  if (pa >= 255) {
    d = 0xFF000000u | std::min(pr, 255u) << 16 | std::min(pg, 255u) << 8 | std::min(pb, 255u);
    return;
  }
  const uint32_t inv = 255 - pa;
  const uint32_t outA = pa + Div255((d >> 24) * inv);
  const uint32_t outR = pr + Div255(((d >> 16) & 255) * inv);
  const uint32_t outG = pg + Div255(((d >> 8) & 255) * inv);
  const uint32_t outB = pb + Div255((d & 255) * inv);
  d = std::min(outA, 255u) << 24 | std::min(outR, 255u) << 16 | std::min(outG, 255u) << 8 |
      std::min(outB, 255u);
}

// A run of premultiplied pixels over frame pixels, exactly as BlendOver does it one by one
// (d = s + d x (255 - sa) / 255 rounded, per channel, at most 255), four at a time.
void OverPremultiplied(uint32_t* d, const uint32_t* src, int n) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255),
                alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; n >= 4; n -= 4, d += 4, src += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i sa = _mm_and_si128(sp, alphaBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaBits)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sp);  // four opaque texels
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sp, zero)) == 0xFFFF) continue;  // four clear ones
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    // Each pixel's alpha in all four of its 16-bit lanes, then 255 minus it.
    const __m128i a = _mm_srli_epi32(sp, 24);
    const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i invLo = _mm_sub_epi16(c255, _mm_unpacklo_epi32(a2, a2));
    const __m128i invHi = _mm_sub_epi16(c255, _mm_unpackhi_epi32(a2, a2));
    auto div255 = [&](__m128i v) {
      v = _mm_add_epi16(v, c128);
      return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    const __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), invLo));
    const __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), invHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_adds_epu8(sp, _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; n > 0; --n, ++d, ++src) {
    const uint32_t p = *src, a = p >> 24;
    if (a == 255)
      *d = p;
    else if (a)
      BlendOver(*d, a, (p >> 16) & 255, (p >> 8) & 255, p & 255);
  }
}

// Where each destination column (or row) samples the source: the two texels and the weight of
// the second (0..256), for bilinear filtering with pixel centres on texel centres.
struct Tap {
  int i0, i1;
  uint32_t w;
};

void SampleTaps(std::vector<Tap>& out, int from, int to, float dst0, float dstSize, int src0,
                int srcSize, bool flip) {
  out.clear();
  out.reserve(Graphics::kWidth);  // once: a clipped run is never longer than the frame
  const float scale = static_cast<float>(srcSize) / dstSize;
  for (int x = from; x < to; ++x) {
    float t = (static_cast<float>(x) + 0.5f - dst0) * scale;
    if (flip) t = static_cast<float>(srcSize) - t;
    float u = static_cast<float>(src0) + t - 0.5f;
    float fl = std::floor(u);
    int i = static_cast<int>(fl);
    uint32_t w = static_cast<uint32_t>(std::lround((u - fl) * 256.0f));
    if (w == 256) ++i, w = 0;
    // A weight of 0 samples one texel: a picture drawn texel for pixel needs no filtering.
    const int i0 = std::clamp(i, src0, src0 + srcSize - 1);
    const int i1 = w == 0 ? i0 : std::clamp(i + 1, src0, src0 + srcSize - 1);
    out.push_back({i0, i1, i0 == i1 ? 0u : w});
  }
}

// An upright texture (maybe mirrored) drawn into a rectangle of the frame, straight into its
// pixels: bilinear filtering (none where it lands texel for pixel), tint, source-over blending,
// clipped. Much faster than the renderer's scaled copy, which builds a filtered copy per call.
// The texture's premultiplied pixels, made once.
const std::vector<uint32_t>& Premultiplied(const Texture& tex) {
  auto& m = const_cast<Texture&>(tex);
  if (!m.premultiplied.empty() || !tex.surface()) return m.premultiplied;
  const SDL_Surface* ts = tex.surface();
  m.premultiplied.resize(static_cast<size_t>(ts->w) * ts->h);
  bool opaque = true;
  for (int y = 0; y < ts->h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(ts->pixels) +
                                                       static_cast<size_t>(y) * ts->pitch);
    uint32_t* out = m.premultiplied.data() + static_cast<size_t>(y) * ts->w;
    for (int x = 0; x < ts->w; ++x) {
      const uint32_t t = in[x], a = t >> 24;
      opaque = opaque && a == 255;
      out[x] = a == 255 ? t
                        : a << 24 | Div255(((t >> 16) & 255) * a) << 16 |
                              Div255(((t >> 8) & 255) * a) << 8 | Div255((t & 255) * a);
    }
  }
  m.opaque = opaque;
  return m.premultiplied;
}

// Linear mix of two premultiplied pixels, w of the second in 0..256, two channels at a time.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t w) {
  if (p == q || w == 0) return p;
  const uint32_t iw = 256 - w;
  const uint32_t rb = ((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * w) >> 8 & 0x00FF00FFu;
  const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

// Tint factors as the blits use them: each channel's byte plus one (256 leaves it as it is).
struct Tint {
  uint32_t r, g, b, a;
  bool on;
  explicit Tint(Color c)
      : r(FrameBuffer::ToByte(c.r) + 1),
        g(FrameBuffer::ToByte(c.g) + 1),
        b(FrameBuffer::ToByte(c.b) + 1),
        a(FrameBuffer::ToByte(c.a) + 1),
        on(r != 256 || g != 256 || b != 256 || a != 256) {}
};

// One filtered pixel, p = Mix(Mix(t00, t01, wx), Mix(t10, t11, wx), wy), tinted and blended
// over d: the per-pixel form of what Filter4 does four at a time, for the ends of runs.
[[gnu::always_inline]] inline void FilterOne(uint32_t& d, uint32_t t00, uint32_t t01, uint32_t t10,
                                             uint32_t t11, uint32_t wx, uint32_t wy,
                                             const Tint& tint) {
  const uint32_t p = Mix(Mix(t00, t01, wx), Mix(t10, t11, wx), wy);
  uint32_t pa = p >> 24;
  if (!pa) return;
  uint32_t pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
  if (tint.on) {
    pa = pa * tint.a >> 8;
    pr = (pr * tint.r >> 8) * tint.a >> 8, pg = (pg * tint.g >> 8) * tint.a >> 8,
    pb = (pb * tint.b >> 8) * tint.a >> 8;
    if (!pa) return;
  }
  BlendOver(d, pa, pr, pg, pb);
}

// The pixel FilterOne blends, premultiplied and tinted (0 where it blends nothing): blending it
// later with OverPremultiplied gives FilterOne's bits.
[[gnu::always_inline]] inline uint32_t MakeOne(uint32_t t00, uint32_t t01, uint32_t t10,
                                               uint32_t t11, uint32_t wx, uint32_t wy,
                                               const Tint& tint) {
  const uint32_t p = Mix(Mix(t00, t01, wx), Mix(t10, t11, wx), wy);
  if (!tint.on || !(p >> 24)) return p;
  const uint32_t pa = (p >> 24) * tint.a >> 8;
  if (!pa) return 0;
  return pa << 24 | ((((p >> 16) & 255) * tint.r >> 8) * tint.a >> 8) << 16 |
         ((((p >> 8) & 255) * tint.g >> 8) * tint.a >> 8) << 8 |
         (((p & 255) * tint.b >> 8) * tint.a >> 8);
}

#if defined(__SSE2__)
// Four filtered pixels at once, the same integers as FilterOne in 16-bit lanes (two pixels a
// register): the bilinear mixes, the tint and the blend over d[0..3]. t00..t11 hold each pixel's
// four texels, wx and wy its weights (0..255). Every intermediate fits 16 bits: a mix is at most
// 255 x 256, a blend product 255 x 255. A pixel whose mix is clear adds nothing (its colour is
// never above its alpha), which is FilterOne's early return.
struct Filter4 {
  __m128i tintRgb, tintA;  // per-channel factors (alpha lane 256), then alpha's for every lane
  bool tinted;

  explicit Filter4(const Tint& t)
      : tintRgb(_mm_set_epi16(256, static_cast<short>(t.r), static_cast<short>(t.g),
                              static_cast<short>(t.b), 256, static_cast<short>(t.r),
                              static_cast<short>(t.g), static_cast<short>(t.b))),
        tintA(_mm_set1_epi16(static_cast<short>(t.a))),
        tinted(t.on) {}

  // Each of four 16-bit weights in the four lanes of its pixel: pixels 0-1 and 2-3.
  static void Spread(__m128i w, __m128i& lo, __m128i& hi) {
    w = _mm_unpacklo_epi16(w, w);
    lo = _mm_unpacklo_epi32(w, w);
    hi = _mm_unpackhi_epi32(w, w);
  }

  static __m128i Lerp(__m128i p, __m128i q, __m128i w) {
    const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, iw), _mm_mullo_epi16(q, w)), 8);
  }

  // Two pixels' mixes (16-bit lanes) tinted and blended over two frame pixels (16-bit lanes).
  __m128i Over(__m128i p, __m128i d) const {
    if (tinted) {
      p = _mm_srli_epi16(_mm_mullo_epi16(p, tintRgb), 8);
      p = _mm_srli_epi16(_mm_mullo_epi16(p, tintA), 8);
    }
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                              _mm_set1_epi16(128));
    v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    return _mm_add_epi16(p, v);
  }

  [[gnu::always_inline]] void operator()(uint32_t* d, __m128i t00, __m128i t01, __m128i t10,
                                         __m128i t11, __m128i wx, __m128i wy) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i any = _mm_or_si128(_mm_or_si128(t00, t01), _mm_or_si128(t10, t11));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xFFFF) return;  // all four clear
    if (!tinted) {
      // Each pixel inside a flat opaque patch of the picture (most of a cartoon): its texel.
      const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      const __m128i flat =
          _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(t00, t01), _mm_cmpeq_epi32(t00, t10)),
                        _mm_and_si128(_mm_cmpeq_epi32(t00, t11),
                                      _mm_cmpeq_epi32(_mm_and_si128(t00, alpha), alpha)));
      if (_mm_movemask_epi8(flat) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), t00);
        return;
      }
    }
    __m128i lo, hi;
    Mixes(t00, t01, t10, t11, wx, wy, lo, hi);
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_packus_epi16(Over(lo, _mm_unpacklo_epi8(dp, zero)),
                                      Over(hi, _mm_unpackhi_epi8(dp, zero))));
  }

  // The four pixels operator() blends, premultiplied and tinted, stored in out[0..3] (0 where
  // it blends nothing): blending them later with OverPremultiplied gives operator()'s bits, as
  // Over is OverPremultiplied's blend in the same lanes.
  [[gnu::always_inline]] void Make(uint32_t* out, __m128i t00, __m128i t01, __m128i t10,
                                   __m128i t11, __m128i wx, __m128i wy) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i any = _mm_or_si128(_mm_or_si128(t00, t01), _mm_or_si128(t10, t11));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), zero);
      return;
    }
    __m128i lo, hi;
    Mixes(t00, t01, t10, t11, wx, wy, lo, hi);
    if (tinted) {
      lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(lo, tintRgb), 8), tintA),
                          8);
      hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(hi, tintRgb), 8), tintA),
                          8);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
  }

  // The bilinear mixes of four pixels in 16-bit lanes: pixels 0-1 in lo, 2-3 in hi.
  [[gnu::always_inline]] static void Mixes(__m128i t00, __m128i t01, __m128i t10, __m128i t11,
                                           __m128i wx, __m128i wy, __m128i& lo, __m128i& hi) {
    const __m128i zero = _mm_setzero_si128();
    __m128i wxLo, wxHi, wyLo, wyHi;
    Spread(wx, wxLo, wxHi);
    Spread(wy, wyLo, wyHi);
    lo = Lerp(Lerp(_mm_unpacklo_epi8(t00, zero), _mm_unpacklo_epi8(t01, zero), wxLo),
              Lerp(_mm_unpacklo_epi8(t10, zero), _mm_unpacklo_epi8(t11, zero), wxLo), wyLo);
    hi = Lerp(Lerp(_mm_unpackhi_epi8(t00, zero), _mm_unpackhi_epi8(t01, zero), wxHi),
              Lerp(_mm_unpackhi_epi8(t10, zero), _mm_unpackhi_epi8(t11, zero), wxHi), wyHi);
  }
};

inline __m128i Texels4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return _mm_set_epi32(static_cast<int>(d), static_cast<int>(c), static_cast<int>(b),
                       static_cast<int>(a));
}
inline __m128i Weights4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return _mm_set_epi16(0, 0, 0, 0, static_cast<short>(d), static_cast<short>(c),
                       static_cast<short>(b), static_cast<short>(a));
}
#endif

// ---- kept pictures: a scaled or tinted picture that stands still keeps its filtered pixels ----
//
// A picture drawn the same way two frames running (the same texture and texels, source rect,
// exact destination, flips, tint and clipped pixel box) keeps the tinted, premultiplied pixels
// its filter makes; while it keeps being drawn so, later frames blend those pixels over the
// frame instead of filtering again. The blend is the filter's own (OverPremultiplied does what
// Filter4 and FilterOne do after their mixes), so the frame gets the same bits. A picture that
// moves, scales or fades changes its key every frame and is drawn as before, keeping nothing.

struct KeptKey {
  const Texture* tex = nullptr;
  const uint32_t* texels = nullptr;  // its premultiplied pixels, which are made once
  SDL_Rect src{};
  float x = 0, y = 0, w = 0, h = 0;  // the destination, to the bit
  uint32_t tint = 0;                 // the tint's four bytes
  bool flipX = false, flipY = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the frame pixels drawn, after clipping

  bool operator==(const KeptKey& o) const {
    return tex == o.tex && texels == o.texels && src.x == o.src.x && src.y == o.src.y &&
           src.w == o.src.w && src.h == o.src.h && x == o.x && y == o.y && w == o.w && h == o.h &&
           tint == o.tint && flipX == o.flipX && flipY == o.flipY && x0 == o.x0 && y0 == o.y0 &&
           x1 == o.x1 && y1 == o.y1;
  }
};

// Per kept row, the pixels between its first and last one that draw something, and whether
// they are all opaque (a plain copy).
struct KeptRow {
  uint16_t begin, end;
  bool opaque;
};

struct KeptPicture {
  enum class State : uint8_t { Free, Seen, Kept };
  State state = State::Free;
  uint64_t drawn = 0;  // the frame it was last drawn in
  uint64_t used = 0;   // the last frame its buffers held kept pixels
  KeptKey key;
  std::vector<uint32_t> pixels;  // (x1 - x0) x (y1 - y0), when Kept
  std::vector<KeptRow> rows;
  size_t bytes() const {
    return pixels.capacity() * sizeof(uint32_t) + rows.capacity() * sizeof(KeptRow);
  }
};

struct KeptPictures {
  // A bound on the pixels kept (about two and a half full frames), and on the pictures a frame
  // can draw that are followed; beyond them pictures are drawn as before.
  static constexpr size_t kMaxBytes = 8u << 20;
  static constexpr size_t kMaxPictures = 256;
  // Buffers not holding kept pixels stay this many frames (ten seconds) for the next picture
  // that settles (a twinkle pausing at its brightest), then go back to the heap.
  static constexpr uint64_t kSpareFrames = 600;

  bool on = true;
  uint64_t frame = 1;
  size_t bytes = 0;
  size_t next = 0;  // where the next look-up starts: frames draw in the same order
  std::vector<KeptPicture> slots;
};

KeptPictures& Kept() {
  static KeptPictures* k = new KeptPictures;  // never destroyed, like State
  return *k;
}

void FreeBuffers(KeptPictures& k, KeptPicture& p) {
  k.bytes -= p.bytes();
  std::vector<uint32_t>().swap(p.pixels);
  std::vector<KeptRow>().swap(p.rows);
}

// A new frame: pictures not drawn in the last one let go of their key, and spare buffers
// unused for a while are freed.
void NextKeptFrame() {
  KeptPictures& k = Kept();
  ++k.frame;
  for (KeptPicture& p : k.slots) {
    if (p.state != KeptPicture::State::Free && p.drawn + 1 < k.frame)
      p.state = KeptPicture::State::Free;
    if (p.state != KeptPicture::State::Kept && p.used + KeptPictures::kSpareFrames < k.frame &&
        p.bytes())
      FreeBuffers(k, p);
  }
}

void ForgetKept(const Texture* tex) {
  KeptPictures& k = Kept();
  for (KeptPicture& p : k.slots)
    if (p.key.tex == tex) p.state = KeptPicture::State::Free, p.key = {};
}

void ClearKept() {
  KeptPictures& k = Kept();
  for (KeptPicture& p : k.slots) FreeBuffers(k, p);
  k.slots.clear();
  k.slots.shrink_to_fit();
  k.next = 0;
}

// The picture drawn with this key: found, or a free slot given it (Seen), or nullptr when every
// slot is taken.
KeptPicture* FindKept(const KeptKey& key) {
  KeptPictures& k = Kept();
  const size_t n = k.slots.size();
  for (size_t i = 0; i < n; ++i) {
    KeptPicture& p = k.slots[(k.next + i) % n];
    if (p.state != KeptPicture::State::Free && p.key == key) {
      k.next = (k.next + i + 1) % n;
      return &p;
    }
  }
  KeptPicture* slot = nullptr;
  for (KeptPicture& p : k.slots)
    if (p.state == KeptPicture::State::Free && (!slot || p.bytes() < slot->bytes())) slot = &p;
  if (!slot) {
    if (n >= KeptPictures::kMaxPictures) return nullptr;
    if (k.slots.capacity() == 0) k.slots.reserve(KeptPictures::kMaxPictures);  // once
    slot = &k.slots.emplace_back();
  }
  slot->state = KeptPicture::State::Seen;
  slot->key = key;
  slot->drawn = 0;
  return slot;
}

// Room for a picture of n pixels and rows rows in p: its own buffers, spare ones (swapped from
// a picture keeping nothing), or new ones while the kept bytes stay under the bound. False when
// there is no room.
bool RoomFor(KeptPicture& p, size_t n, size_t rows) {
  KeptPictures& k = Kept();
  auto fits = [&](const KeptPicture& q) {
    return q.pixels.capacity() >= n && q.rows.capacity() >= rows;
  };
  if (fits(p)) return true;
  KeptPicture* spare = nullptr;
  for (KeptPicture& q : k.slots)
    if (&q != &p && q.state != KeptPicture::State::Kept && fits(q) &&
        (!spare || q.bytes() < spare->bytes()))
      spare = &q;
  if (spare) {
    p.pixels.swap(spare->pixels);
    p.rows.swap(spare->rows);
    std::swap(p.used, spare->used);
    return true;
  }
  const size_t need = n * sizeof(uint32_t) + rows * sizeof(KeptRow);
  for (KeptPicture& q : k.slots)  // spare buffers make way for a picture being drawn
    if (k.bytes - p.bytes() + need > KeptPictures::kMaxBytes && &q != &p &&
        q.state != KeptPicture::State::Kept)
      FreeBuffers(k, q);
  if (k.bytes - p.bytes() + need > KeptPictures::kMaxBytes) return false;
  FreeBuffers(k, p);
  if (getenv("P20J_LOG"))
    fprintf(stderr, "ALLOC frame %lu n %zu %s %.3f,%.3f %.3fx%.3f tint %08x slots %zu bytes %zu\n",
            (unsigned long)k.frame, n, p.key.tex->path.c_str(), p.key.x, p.key.y, p.key.w, p.key.h,
            p.key.tint, k.slots.size(), k.bytes);
  p.pixels.reserve(n);
  p.rows.reserve(rows);
  k.bytes += p.bytes();
  return true;
}

// A fresh run keeps nothing, and keeps pictures again.
[[maybe_unused]] const bool kKeptReset = RunState::Register(
    "Graphics kept pictures",
    [] {
      ClearKept();
      Kept().on = true;
    },
    RunState::Phase::Engine);

// Blends a kept picture over the frame, leaving out on each row the widest part under an
// occluder still to come.
void DrawKept(const KeptPicture& p, uint32_t* frame, int fpitch, const PixelRect* covers,
              int nCovers) {
  const KeptKey& key = p.key;
  const int w = key.x1 - key.x0;
  for (int y = key.y0; y < key.y1; ++y) {
    const KeptRow& r = p.rows[static_cast<size_t>(y - key.y0)];
    if (r.begin >= r.end) continue;
    const uint32_t* in = p.pixels.data() + static_cast<size_t>(y - key.y0) * w;
    uint32_t* out = frame + static_cast<size_t>(y) * fpitch + key.x0;
    auto blend = [&](int b, int e) {
      if (b >= e) return;
      if (r.opaque)
        std::copy(in + b, in + e, out + b);
      else
        OverPremultiplied(out + b, in + b, e - b);
    };
    int c0, c1;
    WidestCover(covers, nCovers, y, key.x0, key.x1, c0, c1);
    c0 -= key.x0, c1 -= key.x0;
    blend(r.begin, std::min<int>(r.end, c0));
    blend(std::max<int>(r.begin, c1), r.end);
  }
}

// Each row's drawn run and whether it is opaque, once the pixels are made.
void FindKeptRows(KeptPicture& p) {
  const KeptKey& key = p.key;
  const int w = key.x1 - key.x0;
  p.rows.resize(static_cast<size_t>(key.y1 - key.y0));
  for (size_t y = 0; y < p.rows.size(); ++y) {
    const uint32_t* in = p.pixels.data() + y * w;
    int b = 0, e = w;
    while (b < e && !in[b]) ++b;
    while (e > b && !in[e - 1]) --e;
    bool opaque = true;
    for (int x = b; x < e && opaque; ++x) opaque = in[x] >> 24 == 255;
    p.rows[y] = {static_cast<uint16_t>(b), static_cast<uint16_t>(e), opaque};
  }
}

// Where an upright picture's pixels sample it, and how (see BlitUpright).
struct UprightTaps {
  std::vector<Tap> cols, rows;
  bool oneToOne = false;  // texel for pixel along x: whole rows copy or blend without filtering
#if defined(__SSE2__)
  // Per group of four columns: whether each column's two texels sit side by side (or the second
  // weighs nothing) inside the row, so that one 8-byte load fetches both; and the weights.
  std::vector<uint8_t> pairs;
  std::vector<uint16_t> weights;
#endif
};

// Pixels [xa, xb) of one row of an upright picture whose columns start at x0 (xa - x0 a
// multiple of four, so the groups of four columns fall as for the whole row): blended over
// row, which holds the frame's pixels from x0 on, or (kMake) made into it as the blend's
// premultiplied, tinted source pixels.
template <bool kMake>
void FilterSpan(const Texture& tex, const UprightTaps& t, const Tint& tn, const uint32_t* r0,
                const uint32_t* r1, const Tap& ry, int x0, int xa, int xb, uint32_t* row) {
  const std::vector<Tap>& cols = t.cols;
  if (t.oneToOne && !ry.w && !tn.on) {
    const uint32_t* in = r0 + cols.front().i0 + (xa - x0);
    if (kMake || tex.opaque)
      std::copy(in, in + (xb - xa), row + (xa - x0));
    else
      OverPremultiplied(row + (xa - x0), in, xb - xa);
    return;
  }
  int x = xa;
#if defined(__SSE2__)
  const Filter4 filter(tn);
  const __m128i wy = _mm_set1_epi16(static_cast<short>(ry.w));
  for (; xb - x >= 4; x += 4) {
    const size_t i = static_cast<size_t>(x - x0);
    const Tap* c = &cols[i];
    const __m128i wx = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&t.weights[i]));
    __m128i t00, t01, t10, t11;
    if (t.pairs[i / 4]) {
      auto pair = [](const uint32_t* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
      };
      const __m128i u01 = _mm_unpacklo_epi32(pair(r0 + c[0].i0), pair(r0 + c[1].i0)),
                    u23 = _mm_unpacklo_epi32(pair(r0 + c[2].i0), pair(r0 + c[3].i0));
      const __m128i d01 = _mm_unpacklo_epi32(pair(r1 + c[0].i0), pair(r1 + c[1].i0)),
                    d23 = _mm_unpacklo_epi32(pair(r1 + c[2].i0), pair(r1 + c[3].i0));
      t00 = _mm_unpacklo_epi64(u01, u23), t01 = _mm_unpackhi_epi64(u01, u23);
      t10 = _mm_unpacklo_epi64(d01, d23), t11 = _mm_unpackhi_epi64(d01, d23);
    } else {
      t00 = Texels4(r0[c[0].i0], r0[c[1].i0], r0[c[2].i0], r0[c[3].i0]);
      t01 = Texels4(r0[c[0].i1], r0[c[1].i1], r0[c[2].i1], r0[c[3].i1]);
      t10 = Texels4(r1[c[0].i0], r1[c[1].i0], r1[c[2].i0], r1[c[3].i0]);
      t11 = Texels4(r1[c[0].i1], r1[c[1].i1], r1[c[2].i1], r1[c[3].i1]);
    }
    if constexpr (kMake)
      filter.Make(row + i, t00, t01, t10, t11, wx, wy);
    else
      filter(row + i, t00, t01, t10, t11, wx, wy);
  }
#endif
  for (; x < xb; ++x) {
    const size_t i = static_cast<size_t>(x - x0);
    const Tap& cx = cols[i];
    if constexpr (kMake)
      row[i] = MakeOne(r0[cx.i0], r0[cx.i1], r1[cx.i0], r1[cx.i1], cx.w, ry.w, tn);
    else
      FilterOne(row[i], r0[cx.i0], r0[cx.i1], r1[cx.i0], r1[cx.i1], cx.w, ry.w, tn);
  }
}

// An upright texture (maybe mirrored) drawn into a rectangle of the frame, straight into its
// pixels: bilinear filtering (none where it lands texel for pixel), tint, source-over blending,
// clipped. Much faster than the renderer's scaled copy, which builds a filtered copy per call.
void BlitUpright(const Texture& tex, const SDL_Rect& src, const SDL_FRect& at, bool flipX,
                 bool flipY, Color tint) {
  State& s = S();
  const SDL_Surface* ts = tex.surface();
  if (!ts || !s.frame || at.w <= 0 || at.h <= 0) return;
  SDL_Rect sr = src, whole{0, 0, ts->w, ts->h};
  if (!SDL_IntersectRect(&sr, &whole, &sr)) return;
  // A picture at its own size lands on whole pixels, as the renderer puts it, so that text and
  // pictures drawn texel for pixel stay crisp instead of being filtered half a pixel off.
  SDL_FRect dst = at;
  const bool ownSize = std::fabs(dst.w - static_cast<float>(sr.w)) < 0.01f &&
                       std::fabs(dst.h - static_cast<float>(sr.h)) < 0.01f;
  if (ownSize) {
    dst = {std::floor(dst.x), std::floor(dst.y), static_cast<float>(sr.w),
           static_cast<float>(sr.h)};
  }
  const int x0 = std::max(s.clip.x, static_cast<int>(std::ceil(dst.x - 0.5f)));
  const int x1 = std::min(s.clip.x + s.clip.w, static_cast<int>(std::ceil(dst.x + dst.w - 0.5f)));
  const int y0 = std::max(s.clip.y, static_cast<int>(std::ceil(dst.y - 0.5f)));
  const int y1 = std::min(s.clip.y + s.clip.h, static_cast<int>(std::ceil(dst.y + dst.h - 0.5f)));
  if (x0 >= x1 || y0 >= y1 || Graphics::Hidden(x0, y0, x1, y1)) return;
  // The occluders still to come over the picture: what lies under them on a row is left out.
  PixelRect covers[4];
  const int nCovers = Graphics::OccludersOver(x0, y0, x1, y1, covers, 4);
  SDL_RenderFlush(s.renderer);

  const std::vector<uint32_t>& texels = Premultiplied(tex);
  const Tint tn(tint);
  // An opaque picture drawn at full alpha makes every pixel it touches opaque, filtered or not.
  if (tex.opaque && tn.a == 256)
    CoverPendingClear(x0, y0, x1, y1);
  else
    WritePendingClear();
  const int fpitch = s.frame->pitch / 4;
  auto* frame = static_cast<uint32_t*>(s.frame->pixels);

  // A picture at its own size, untinted and not mirrored across, is copied or blended texel for
  // pixel already: nothing to keep. Others may have kept their pixels.
  KeptPicture* kept = nullptr;
  if (Kept().on && (tn.on || !ownSize || flipX)) {
    KeptKey key;
    key.tex = &tex, key.texels = texels.data(), key.src = sr;
    key.x = dst.x, key.y = dst.y, key.w = dst.w, key.h = dst.h;
    key.tint = (tn.a - 1) << 24 | (tn.r - 1) << 16 | (tn.g - 1) << 8 | (tn.b - 1);
    key.flipX = flipX, key.flipY = flipY;
    key.x0 = x0, key.y0 = y0, key.x1 = x1, key.y1 = y1;
    kept = FindKept(key);
    if (kept && kept->state == KeptPicture::State::Kept) {
      kept->drawn = kept->used = Kept().frame;
      DrawKept(*kept, frame, fpitch, covers, nCovers);
      return;
    }
    // Seen in the last frame: keep it now. Seen first (or twice in one frame): draw as before.
    if (kept) {
      const bool settled = kept->drawn + 1 == Kept().frame;
      kept->drawn = Kept().frame;
      const size_t n = static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0);
      if (!settled || !RoomFor(*kept, n, static_cast<size_t>(y1 - y0))) kept = nullptr;
    }
  }

  static UprightTaps taps;
  SampleTaps(taps.cols, x0, x1, dst.x, dst.w, sr.x, sr.w, flipX);
  SampleTaps(taps.rows, y0, y1, dst.y, dst.h, sr.y, sr.h, flipY);
  const std::vector<Tap>& cols = taps.cols;
  taps.oneToOne = !flipX && cols.back().i0 - cols.front().i0 == x1 - x0 - 1 &&
                  std::all_of(cols.begin(), cols.end(), [](const Tap& t) { return !t.w; });
#if defined(__SSE2__)
  const size_t n = cols.size();
  taps.pairs.reserve(Graphics::kWidth / 4);  // once: a clipped run is never longer than the frame
  taps.weights.reserve(Graphics::kWidth);
  taps.pairs.resize(n / 4);
  taps.weights.resize(n);
  for (size_t i = 0; i < n; ++i) taps.weights[i] = static_cast<uint16_t>(cols[i].w);
  for (size_t g = 0; g < n / 4; ++g) {
    bool ok = true;
    for (size_t k = 4 * g; k < 4 * g + 4; ++k)
      ok = ok && (cols[k].i1 == cols[k].i0 + 1 || cols[k].w == 0) && cols[k].i0 + 1 < ts->w;
    taps.pairs[g] = ok;
  }
#endif
  auto texRow = [&](size_t i) { return texels.data() + i * static_cast<size_t>(ts->w); };

  if (kept) {
    // The whole picture is made, whatever this frame covers of it, then blended.
    const int w = x1 - x0;
    kept->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
      const Tap& ry = taps.rows[static_cast<size_t>(y - y0)];
      FilterSpan<true>(tex, taps, tn, texRow(ry.i0), texRow(ry.i1), ry, x0, x0, x1,
                       kept->pixels.data() + static_cast<size_t>(y - y0) * w);
    }
    FindKeptRows(*kept);
    kept->state = KeptPicture::State::Kept;
    kept->used = Kept().frame;
    DrawKept(*kept, frame, fpitch, covers, nCovers);
    return;
  }

  for (int y = y0; y < y1; ++y) {
    // The widest part [c0, c1) of the row under an occluder still to come is left out.
    int c0, c1;
    WidestCover(covers, nCovers, y, x0, x1, c0, c1);
    if (c0 <= x0 && c1 >= x1) continue;
    const Tap& ry = taps.rows[static_cast<size_t>(y - y0)];
    const uint32_t *r0 = texRow(ry.i0), *r1 = texRow(ry.i1);
    uint32_t* row = frame + static_cast<size_t>(y) * fpitch + x0;
    // The right part starts back at its group of four; a blend must not touch a pixel twice,
    // so a part under the face too narrow to leave out is drawn with the rest.
    const int right = x0 + ((c1 - x0) & ~3);
    if (c1 >= x1 || right <= c0) {
      FilterSpan<false>(tex, taps, tn, r0, r1, ry, x0, x0, c1 >= x1 ? c0 : x1, row);
      continue;
    }
    if (c0 > x0) FilterSpan<false>(tex, taps, tn, r0, r1, ry, x0, x0, c0, row);
    FilterSpan<false>(tex, taps, tn, r0, r1, ry, x0, right, x1, row);
  }
}

// A texture drawn onto a parallelogram of the frame, straight into its pixels: bilinear
// filtering, tint, source-over blending, clipped. SDL's software renderer turns pictures by
// building a rotated copy per call, which is far too slow for a screen of tweened sprites.
// o is where the texture's top left lands; eu and ev run along its top and left edges.
void FillParallelogram(const Texture& tex, const SDL_Rect& src, Vector2 o, Vector2 eu, Vector2 ev,
                       Color tint) {
  State& s = S();
  const SDL_Surface* ts = tex.surface();
  float det = eu.x * ev.y - eu.y * ev.x;
  if (!ts || !s.frame || std::fabs(det) < 1e-6f) return;
  SDL_Rect sr = src, whole{0, 0, ts->w, ts->h};
  if (!SDL_IntersectRect(&sr, &whole, &sr)) return;
  WritePendingClear();
  SDL_RenderFlush(s.renderer);

  float xs[4] = {o.x, o.x + eu.x, o.x + ev.x, o.x + eu.x + ev.x};
  float ys[4] = {o.y, o.y + eu.y, o.y + ev.y, o.y + eu.y + ev.y};
  int x0 = std::max(s.clip.x, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
  int x1 =
      std::min(s.clip.x + s.clip.w, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
  int y0 = std::max(s.clip.y, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
  int y1 =
      std::min(s.clip.y + s.clip.h, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
  if (x0 >= x1 || y0 >= y1 || Graphics::Hidden(x0, y0, x1, y1)) return;
  // The occluders still to come over the picture: what lies under them on a row is left out.
  PixelRect covers[4];
  const int nCovers = Graphics::OccludersOver(x0, y0, x1, y1, covers, 4);

  // Texture fractions (a along the top edge, b down the left) as linear functions of the pixel.
  const double ax = ev.y / det, ay = -ev.x / det, bx = -eu.y / det, by = eu.x / det;
  const Tint tn(tint);
  const int pitch = ts->w, fpitch = s.frame->pitch / 4;
  const uint32_t* texels = Premultiplied(tex).data();
  // Texels moved per pixel step along x, 16.16 fixed point.
  const int32_t dfu = static_cast<int32_t>(std::lround(ax * sr.w * 65536.0));
  const int32_t dfv = static_cast<int32_t>(std::lround(bx * sr.h * 65536.0));
  auto* frame = static_cast<uint32_t*>(s.frame->pixels);
  const int minX = sr.x, maxX = sr.x + sr.w - 1, minY = sr.y, maxY = sr.y + sr.h - 1;
#if defined(__SSE2__)
  const Filter4 filter(tn);
  // A group's four texel positions from its first, and the inside test's bounds (a column or
  // row is inside when its pair, it and the next, is).
  const __m128i stepsU = _mm_setr_epi32(0, dfu, 2 * dfu, 3 * dfu);
  const __m128i stepsV = _mm_setr_epi32(0, dfv, 2 * dfv, 3 * dfv);
  const __m128i lowX = _mm_set1_epi32(minX), highX = _mm_set1_epi32(maxX - 1);
  const __m128i lowY = _mm_set1_epi32(minY), highY = _mm_set1_epi32(maxY - 1);
  const bool pairIndex = pitch < 32768 && ts->h < 32768;
  const __m128i rowPair = _mm_set1_epi32(pitch << 16 | 1);
#endif

  for (int y = y0; y < y1; ++y) {
    double py = y + 0.5 - o.y;
    double a0 = (x0 + 0.5 - o.x) * ax + py * ay, b0 = (x0 + 0.5 - o.x) * bx + py * by;
    // The run of pixels of this row whose centres have both fractions in [0, 1).
    double lo = x0, hi = x1;
    auto limit = [&](double v0, double dv) {
      if (std::fabs(dv) < 1e-12) {
        if (v0 < 0 || v0 >= 1) hi = lo - 1;
        return;
      }
      double t0 = (0 - v0) / dv, t1 = (1 - v0) / dv;
      if (t0 > t1) std::swap(t0, t1);
      lo = std::max(lo, x0 + std::ceil(t0 - 1e-9));
      hi = std::min(hi, x0 + std::ceil(t1 - 1e-9));
    };
    limit(a0, ax);
    limit(b0, bx);
    if (lo >= hi) continue;
    int xa = static_cast<int>(lo), xb = static_cast<int>(hi);
    uint32_t* row = frame + static_cast<size_t>(y) * fpitch;
    // Texel position in 16.16 fixed point, half a texel back so weights centre on texels.
    double fa = a0 + (xa - x0) * ax, fb = b0 + (xa - x0) * bx;
    const int32_t fuA = static_cast<int32_t>(std::lround((sr.x + fa * sr.w - 0.5) * 65536.0));
    const int32_t fvA = static_cast<int32_t>(std::lround((sr.y + fb * sr.h - 0.5) * 65536.0));
    // The four texels around a position and its weights (0..255) towards the right and down.
    struct Taps {
      uint32_t t00, t01, t10, t11, wx, wy;
    };
    auto taps = [&](int32_t u, int32_t v) {
      const int ix = u >> 16, iy = v >> 16;
      const int cx0 = std::clamp(ix, minX, maxX), cx1 = std::clamp(ix + 1, minX, maxX);
      const uint32_t* r0 = texels + static_cast<size_t>(std::clamp(iy, minY, maxY)) * pitch;
      const uint32_t* r1 = texels + static_cast<size_t>(std::clamp(iy + 1, minY, maxY)) * pitch;
      return Taps{r0[cx0],
                  r0[cx1],
                  r1[cx0],
                  r1[cx1],
                  static_cast<uint32_t>(u >> 8) & 255,
                  static_cast<uint32_t>(v >> 8) & 255};
    };
    // Pixels [from, to) of the run; from is a whole number of groups of four past xa, so each
    // pixel is drawn by the same group (or end of run) as when the whole run is drawn, its
    // position stepped from xa's (wrapping as the steps do).
    auto run = [&](int from, int to) {
      const uint32_t k = static_cast<uint32_t>(from - xa);
      int32_t fu =
          static_cast<int32_t>(static_cast<uint32_t>(fuA) + k * static_cast<uint32_t>(dfu));
      int32_t fv =
          static_cast<int32_t>(static_cast<uint32_t>(fvA) + k * static_cast<uint32_t>(dfv));
      int x = from;
#if defined(__SSE2__)
      const __m128i mask = _mm_set1_epi32(255), zero = _mm_setzero_si128();
      for (; to - x >= 4; x += 4, fu += 4 * dfu, fv += 4 * dfv) {
        const __m128i us = _mm_add_epi32(_mm_set1_epi32(fu), stepsU);
        const __m128i vs = _mm_add_epi32(_mm_set1_epi32(fv), stepsV);
        const __m128i ix = _mm_srai_epi32(us, 16), iy = _mm_srai_epi32(vs, 16);
        // Every pixel's texel pairs, above and below, inside the picture: the column and row in
        // [min, max), so the pairs need no clamping.
        const __m128i outside =
            _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(lowX, ix), _mm_cmpgt_epi32(ix, highX)),
                         _mm_or_si128(_mm_cmpgt_epi32(lowY, iy), _mm_cmpgt_epi32(iy, highY)));
        if (pairIndex && _mm_movemask_epi8(outside) == 0) {
          // Each pixel's texel pairs are two 8-byte loads, at row * pitch + column from 16-bit
          // halves.
          alignas(16) int32_t at[4];
          _mm_store_si128(reinterpret_cast<__m128i*>(at),
                          _mm_madd_epi16(_mm_or_si128(ix, _mm_slli_epi32(iy, 16)), rowPair));
          auto pair = [](const uint32_t* t) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t));
          };
          const uint32_t *p0 = texels + at[0], *p1 = texels + at[1], *p2 = texels + at[2],
                         *p3 = texels + at[3];
          const __m128i u01 = _mm_unpacklo_epi32(pair(p0), pair(p1)),
                        u23 = _mm_unpacklo_epi32(pair(p2), pair(p3));
          const __m128i d01 = _mm_unpacklo_epi32(pair(p0 + pitch), pair(p1 + pitch)),
                        d23 = _mm_unpacklo_epi32(pair(p2 + pitch), pair(p3 + pitch));
          filter(row + x, _mm_unpacklo_epi64(u01, u23), _mm_unpackhi_epi64(u01, u23),
                 _mm_unpacklo_epi64(d01, d23), _mm_unpackhi_epi64(d01, d23),
                 _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(us, 8), mask), zero),
                 _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(vs, 8), mask), zero));
          continue;
        }
        const Taps p = taps(fu, fv), q = taps(fu + dfu, fv + dfv),
                   r = taps(fu + 2 * dfu, fv + 2 * dfv), t = taps(fu + 3 * dfu, fv + 3 * dfv);
        filter(row + x, Texels4(p.t00, q.t00, r.t00, t.t00), Texels4(p.t01, q.t01, r.t01, t.t01),
               Texels4(p.t10, q.t10, r.t10, t.t10), Texels4(p.t11, q.t11, r.t11, t.t11),
               Weights4(p.wx, q.wx, r.wx, t.wx), Weights4(p.wy, q.wy, r.wy, t.wy));
      }
#endif
      for (; x < to; ++x, fu += dfu, fv += dfv) {
        const Taps p = taps(fu, fv);
        FilterOne(row[x], p.t00, p.t01, p.t10, p.t11, p.wx, p.wy, tn);
      }
    };
    // The widest part [c0, c1) of the run under an occluder still to come is left out, as far
    // as whole groups of four go: the left part ends and the right one starts on a group's
    // boundary, so no pixel is blended twice.
    int c0, c1;
    WidestCover(covers, nCovers, y, xa, xb, c0, c1);
    if (c0 <= xa && c1 >= xb) continue;
    const int leftEnd = xa + ((c0 - xa + 3) & ~3), right = xa + ((c1 - xa) & ~3);
    if (right <= leftEnd) {
      run(xa, xb);
      continue;
    }
    if (leftEnd > xa) run(xa, leftEnd);
    if (right < xb) run(right, xb);
  }
}

}  // namespace

void Graphics::DrawQuad(const Texture& tex, const SDL_Rect* src, const Vector2 corners[4],
                        Color tint) {
  if (!S().renderer || !tex.surface() || tint.a <= 0) return;
  SDL_Rect r = src ? *src : SDL_Rect{0, 0, tex.width, tex.height};
  Vector2 eu = corners[1] - corners[0], ev = corners[3] - corners[0];

  if (gFillPath == FillPath::Renderer && std::fabs(eu.y) < 1e-3f && std::fabs(ev.x) < 1e-3f &&
      Vector2::Distance(corners[0] + eu + ev, corners[2]) < 0.05f) {
    // Upright (maybe mirrored), through SDL's own scaled copy: the reference look.
    if (SDL_Texture* t = TextureOf(tex)) {
      SDL_Color k = ToSdl(tint);
      SDL_SetTextureColorMod(t, k.r, k.g, k.b);
      SDL_SetTextureAlphaMod(t, k.a);
      SDL_FRect dst{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                    std::fabs(eu.x), std::fabs(ev.y)};
      int flip = (eu.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ev.y < 0 ? SDL_FLIP_VERTICAL : 0);
      WritePendingClear();
      if (flip == 0)
        SDL_RenderCopyF(S().renderer, t, &r, &dst);
      else
        SDL_RenderCopyExF(S().renderer, t, &r, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
      return;
    }
  }
  if (std::fabs(eu.y) < 1e-3f && std::fabs(ev.x) < 1e-3f &&
      Vector2::Distance(corners[0] + eu + ev, corners[2]) < 0.05f) {
    SDL_FRect dst{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                  std::fabs(eu.x), std::fabs(ev.y)};
    BlitUpright(tex, r, dst, eu.x < 0, ev.y < 0, tint);
    return;
  }
  if (Vector2::Distance(corners[0] + eu + ev, corners[2]) < 0.05f) {
    FillParallelogram(tex, r, corners[0], eu, ev, tint);
    return;
  }
  // Not a parallelogram (a picture seen in perspective): two triangles through SDL.
  float u0 = static_cast<float>(r.x) / tex.width, u1 = static_cast<float>(r.x + r.w) / tex.width;
  float v0 = static_cast<float>(r.y) / tex.height, v1 = static_cast<float>(r.y + r.h) / tex.height;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Color k = ToSdl(tint);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, k, uv[i]};
  const SDL_Vertex tris[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
  DrawTriangles(tris, 6, &tex);
}

void Graphics::DrawTexture(const Texture& tex, const SDL_FRect& dst, Color tint, float angleDeg,
                           bool flipX, bool flipY, const SDL_Rect* src) {
  float a = angleDeg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  Vector2 centre{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
  auto at = [&](float x, float y) {  // turns clockwise on screen (y points down)
    return Vector2{centre.x + x * c - y * s, centre.y + x * s + y * c};
  };
  float l = -dst.w * 0.5f, r = dst.w * 0.5f, t = -dst.h * 0.5f, b = dst.h * 0.5f;
  if (flipX) std::swap(l, r);
  if (flipY) std::swap(t, b);
  const Vector2 corners[4] = {at(l, t), at(r, t), at(r, b), at(l, b)};
  DrawQuad(tex, src, corners, tint);
}

namespace {

// The 16-bit factor whose high product with a byte d is d x inv / 255 (floored) for every
// d and every inv < 255: ceil(inv x 65536 / 255) overshoots inv / 255 by less than 1 / 65536,
// so d x scale / 65536 overshoots d x inv / 255 by less than 255 / 65536, which is less than
// the 1 / 255 that separates a quotient with a remainder from the next whole number.
constexpr uint32_t VeilScale(uint32_t inv) { return (inv * 65536 + 254) / 255; }
constexpr bool VeilScaleExact() {
  for (uint32_t inv = 0; inv < 255; ++inv)
    for (uint32_t d = 0; d < 256; ++d)
      if ((d * VeilScale(inv)) >> 16 != d * inv / 255) return false;
  return true;
}
static_assert(VeilScaleExact(), "one high multiply divides every byte product by 255");

#if defined(__SSE2__)
// A translucent fill's groups of pixels from px on: each channel d becomes d x scale >> 16
// (d x (255 - a) / 255, see VeilScale) plus the premultiplied colour's byte, in 16-bit lanes.
// Returns the first pixel left, fewer than a group from end.
uint32_t* VeilGroupsOf4(uint32_t* px, uint32_t* end, uint32_t scale, uint32_t add) {
  const __m128i vscale = _mm_set1_epi16(static_cast<short>(scale)), zero = _mm_setzero_si128();
  const __m128i vadd = _mm_set1_epi32(static_cast<int>(add));
  auto scaled = [&](__m128i d) {
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(d, zero), vscale);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(d, zero), vscale);
    return _mm_add_epi8(_mm_packus_epi16(lo, hi), vadd);
  };
  for (; end - px >= 8; px += 8) {
    const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), scaled(d0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 4), scaled(d1));
  }
  for (; end - px >= 4; px += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                     scaled(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px))));
  return px;
}

// The same, sixteen pixels a loop in AVX2 registers: the unpacks and the pack work within each
// 128-bit half, so every pixel keeps its place and its value.
__attribute__((target("avx2"))) uint32_t* VeilGroupsOf16(uint32_t* px, uint32_t* end,
                                                         uint32_t scale, uint32_t add) {
  const __m256i vscale = _mm256_set1_epi16(static_cast<short>(scale));
  const __m256i zero = _mm256_setzero_si256(), vadd = _mm256_set1_epi32(static_cast<int>(add));
  for (; end - px >= 16; px += 16) {
    for (int half = 0; half < 16; half += 8) {
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + half));
      const __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(d, zero), vscale);
      const __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(d, zero), vscale);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + half),
                          _mm256_add_epi8(_mm256_packus_epi16(lo, hi), vadd));
    }
  }
  return px;
}
#endif

// Fills pixel rectangles straight into the frame, clipped, with the same result as the
// renderer's blended fill (colour premultiplied, then dst × (255 − a) / 255 added), but without
// its per-pixel overhead: a full-screen veil costs a fraction of a millisecond.
void FillFrameRects(const SDL_Rect* rects, int n, Color c) {
  State& s = S();
  if (!s.frame || n <= 0) return;
  SDL_Color k = ToSdl(c);
  if (k.a == 0) return;
  SDL_RenderFlush(s.renderer);  // what the renderer has queued lands first
  if (n == 1 && k.a == 255) {
    SDL_Rect r;
    if (SDL_IntersectRect(&rects[0], &s.clip, &r))
      CoverPendingClear(r.x, r.y, r.x + r.w, r.y + r.h);
  } else {
    WritePendingClear();
  }
  auto* frame = static_cast<uint32_t*>(s.frame->pixels);
  const int pitch = s.frame->pitch / 4;
  const uint32_t a = k.a, inv = 255 - a;
  const uint32_t pr = k.r * a / 255, pg = k.g * a / 255, pb = k.b * a / 255;
  const uint32_t addRB = (pr << 16) | pb, addAG = (a << 16) | pg;
  const uint32_t solid = (255u << 24) | (uint32_t{k.r} << 16) | (uint32_t{k.g} << 8) | k.b;
  [[maybe_unused]] const uint32_t scale = VeilScale(inv);
  [[maybe_unused]] const uint32_t add = (a << 24) | (pr << 16) | (pg << 8) | pb;
  [[maybe_unused]] const bool sixteen = UseEightLanes();
  // One rectangle inside the clip; pixels under an occluder still to come are left out.
  auto fill = [&](const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      uint32_t* px = frame + static_cast<size_t>(y) * pitch + r.x;
      uint32_t* end = px + r.w;
      if (a == 255) {
        FrameBuffer::FillWords(px, static_cast<size_t>(r.w), solid);
        continue;
      }
      // (v + 1 + (v >> 8)) >> 8 is v / 255 exactly for every product of two bytes, which lets
      // two channels go at a time for the ends of rows. In 16-bit lanes, eight pixels at a time
      // (sixteen with AVX2), d x inv / 255 is one high multiply by `scale` (see VeilScale).
#if defined(__SSE2__)
      if (sixteen) px = VeilGroupsOf16(px, end, scale, add);
      px = VeilGroupsOf4(px, end, scale, add);
#endif
      for (; px != end; ++px) {
        const uint32_t d = *px;
        uint32_t rb = (d & 0x00FF00FFu) * inv, ag = ((d >> 8) & 0x00FF00FFu) * inv;
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        *px = ((rb + addRB) & 0x00FF00FFu) | (((ag + addAG) & 0x00FF00FFu) << 8);
      }
    }
  };
  const SDL_Rect& clip = s.clip;
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_IntersectRect(&rects[i], &clip, &r)) ForEachUncovered(r, fill);
  }
}

}  // namespace

void Graphics::FillRect(const SDL_FRect& r, Color c) {
  SDL_Renderer* rd = S().renderer;
  if (!rd) return;
  if (gFillPath == FillPath::Renderer) {
    SDL_Color k = ToSdl(c);
    SDL_SetRenderDrawColor(rd, k.r, k.g, k.b, k.a);
    WritePendingClear();
    SDL_RenderFillRectF(rd, &r);
    return;
  }
  // Whole pixels as the renderer takes a float rectangle: truncated, at least one pixel.
  const SDL_Rect px{static_cast<int>(r.x), static_cast<int>(r.y),
                    std::max(static_cast<int>(r.w), 1), std::max(static_cast<int>(r.h), 1)};
  FillFrameRects(&px, 1, c);
}

namespace {

// A convex outline filled as a triangle fan around its centre (the triangles shape fill).
void FillFan(Vector2 centre, const std::vector<Vector2>& ring, Color c) {
  if (ring.size() < 3) return;
  SDL_Color k = ToSdl(c);
  std::vector<SDL_Vertex> v;
  v.reserve(ring.size() * 3);
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2& a = ring[i];
    const Vector2& b = ring[(i + 1) % ring.size()];
    v.push_back({{centre.x, centre.y}, k, {0, 0}});
    v.push_back({{a.x, a.y}, k, {0, 0}});
    v.push_back({{b.x, b.y}, k, {0, 0}});
  }
  Graphics::DrawTriangles(v.data(), static_cast<int>(v.size()));
}

int ArcSegments(float radius) {
  return std::clamp(static_cast<int>(2 * kPi * radius / 6), 12, 128);
}

// Rows of a shape that is symmetric about its vertical middle line, as pixel spans: a pixel is
// inside when its centre is. `halfWidth(yc)` gives the half width at a row centre (negative:
// the row is empty). Rows with the same span are merged; the span list is kept between calls
// so a steady frame allocates nothing.
template <class HalfWidth>
void FillRows(float centreX, float top, float bottom, Color c, HalfWidth halfWidth) {
  if (!S().renderer) return;
  static std::vector<SDL_Rect> spans;
  spans.clear();
  spans.reserve(Graphics::kHeight);  // once: at most a span a row
  const int y0 = static_cast<int>(std::ceil(top - 0.5f));
  const int y1 = static_cast<int>(std::ceil(bottom - 0.5f));
  for (int y = y0; y < y1; ++y) {
    float hw = halfWidth(static_cast<float>(y) + 0.5f);
    if (hw <= 0) continue;
    const int x0 = static_cast<int>(std::ceil(centreX - hw - 0.5f));
    const int x1 = static_cast<int>(std::ceil(centreX + hw - 0.5f));
    if (x1 <= x0) continue;
    if (!spans.empty()) {
      SDL_Rect& last = spans.back();
      if (last.x == x0 && last.w == x1 - x0 && last.y + last.h == y) {
        last.h += 1;
        continue;
      }
    }
    spans.push_back({x0, y, x1 - x0, 1});
  }
  FillFrameRects(spans.data(), static_cast<int>(spans.size()), c);
}

// Half the width of a rounded rectangle at a row centre yc (negative: the row is empty).
float RoundedHalfWidth(const SDL_FRect& r, float radius, float yc) {
  const float top = r.y, bottom = r.y + r.h, half = r.w * 0.5f, straight = half - radius;
  float dy = 0;
  if (yc < top + radius)
    dy = top + radius - yc;
  else if (yc > bottom - radius)
    dy = yc - (bottom - radius);
  if (dy <= 0) return half;
  float d2 = radius * radius - dy * dy;
  return d2 <= 0 ? -1.0f : straight + std::sqrt(d2);
}

// The pixels FillRoundedRect(r, radius) covers, row by row, the way its direct path finds them:
// rows [y0, y1), and in row y the columns [x0, x1) (empty when x1 <= x0).
struct RoundedRows {
  SDL_FRect r;
  float radius;
  bool plain;  // drawn as a plain rectangle: whole pixels, truncated, as FillRect takes them
  SDL_Rect px;
  int y0, y1;

  RoundedRows(const SDL_FRect& rect, float rad)
      : r(rect), radius(std::clamp(rad, 0.0f, std::min(rect.w, rect.h) * 0.5f)) {
    plain = radius < 0.5f;
    px = {static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
          std::max(static_cast<int>(r.h), 1)};
    y0 = plain ? px.y : static_cast<int>(std::ceil(r.y - 0.5f));
    y1 = plain ? px.y + px.h : static_cast<int>(std::ceil(r.y + r.h - 0.5f));
  }

  void Span(int y, int& x0, int& x1) const {
    x0 = x1 = 0;
    if (y < y0 || y >= y1) return;
    if (plain) {
      x0 = px.x, x1 = px.x + px.w;
      return;
    }
    const float hw = RoundedHalfWidth(r, radius, static_cast<float>(y) + 0.5f);
    if (hw <= 0) return;
    const float cx = r.x + r.w * 0.5f;
    x0 = static_cast<int>(std::ceil(cx - hw - 0.5f));
    x1 = static_cast<int>(std::ceil(cx + hw - 0.5f));
  }
};

}  // namespace

void Graphics::SetFillPath(FillPath path) { gFillPath = path; }

void Graphics::SetKeptPictures(bool keep) {
  Kept().on = keep;
  if (!keep) ClearKept();
}

size_t Graphics::KeptPixels() {
  size_t n = 0;
  for (const KeptPicture& p : Kept().slots)
    if (p.state == KeptPicture::State::Kept) n += p.pixels.size();
  return n;
}

int Graphics::OpaqueRects(const SDL_FRect& r, float radius, SDL_Rect out[3]) {
  const RoundedRows shape(r, radius);
  if (shape.plain) {
    out[0] = shape.px;
    return 1;
  }
  if (shape.y1 <= shape.y0) return 0;
  // The middle band: the rows around the middle one whose span is the full width.
  int m0, m1;
  const int mid = shape.y0 + (shape.y1 - shape.y0) / 2;
  shape.Span(mid, m0, m1);
  if (m1 <= m0) return 0;
  auto same = [&](int y) {
    int a, b;
    shape.Span(y, a, b);
    return a == m0 && b == m1;
  };
  int top = mid, bottom = mid + 1;
  while (top > shape.y0 && same(top - 1)) --top;
  while (bottom < shape.y1 && same(bottom)) ++bottom;
  int n = 0;
  out[n++] = {m0, top, m1 - m0, bottom - top};
  // Over and under it, between the corners: rows are taken while the span they all share stays
  // at least the width left between the corners' centres plus a share of the corners.
  const int wide = static_cast<int>((r.w - 2 * shape.radius) + shape.radius);
  auto band = [&](int from, int step, int stop) {
    int a = m0, b = m1, y = from, last = from - step;
    for (; y != stop; y += step) {
      int s0, s1;
      shape.Span(y, s0, s1);
      const int na = std::max(a, s0), nb = std::min(b, s1);
      if (nb - na < wide) break;
      a = na, b = nb, last = y;
    }
    if (last == from - step) return;
    const int y0 = std::min(from, last), y1 = std::max(from, last) + 1;
    out[n++] = {a, y0, b - a, y1 - y0};
  };
  band(top - 1, -1, shape.y0 - 1);
  band(bottom, 1, shape.y1);
  return n;
}

void Graphics::FillRoundedRect(const SDL_FRect& r, float radius, Color c, const SDL_FRect& hole,
                               float holeRadius) {
  if (gFillPath == FillPath::Renderer || !S().renderer) return FillRoundedRect(r, radius, c);
  const RoundedRows shape(r, radius), under(hole, holeRadius);
  // What is left of each row once the hole's span is taken out: up to two spans a row.
  static std::vector<SDL_Rect> spans;
  spans.clear();
  spans.reserve(2 * Graphics::kHeight);  // once: at most two spans a row of the frame
  const int y0 = std::max(shape.y0, 0), y1 = std::min(shape.y1, kHeight);
  // A row whose spans are those of the row above makes the rectangles above a row taller (the
  // straight sides of a panel's outline are then two rectangles, not two a row).
  size_t rowFirst = 0, rowCount = 0;
  auto add = [&](int y, const SDL_Rect* row, size_t n) {
    bool same = n == rowCount && n > 0;
    for (size_t i = 0; same && i < n; ++i) {
      const SDL_Rect& p = spans[rowFirst + i];
      same = p.x == row[i].x && p.w == row[i].w && p.y + p.h == y;
    }
    if (same) {
      for (size_t i = 0; i < n; ++i) ++spans[rowFirst + i].h;
      return;
    }
    rowFirst = spans.size();
    rowCount = n;
    for (size_t i = 0; i < n; ++i) spans.push_back(row[i]);
  };
  for (int y = y0; y < y1; ++y) {
    int a0, a1, h0, h1;
    shape.Span(y, a0, a1);
    if (a1 <= a0) continue;
    under.Span(y, h0, h1);
    SDL_Rect row[2];
    size_t n = 0;
    if (h1 <= h0 || h1 <= a0 || h0 >= a1) {
      row[n++] = {a0, y, a1 - a0, 1};
    } else {
      if (h0 > a0) row[n++] = {a0, y, h0 - a0, 1};
      if (h1 < a1) row[n++] = {h1, y, a1 - h1, 1};
    }
    add(y, row, n);
  }
  FillFrameRects(spans.data(), static_cast<int>(spans.size()), c);
}

void Graphics::FillRoundedRect(const SDL_FRect& r, float radius, Color c) {
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  if (radius < 0.5f) return FillRect(r, c);
  if (gFillPath == FillPath::Direct) {
    FillRows(r.x + r.w * 0.5f, r.y, r.y + r.h, c,
             [&](float yc) { return RoundedHalfWidth(r, radius, yc); });
    return;
  }
  int per = std::max(3, ArcSegments(radius) / 4);
  std::vector<Vector2> ring;
  // Corners clockwise on screen from the top left.
  const Vector2 centres[4] = {{r.x + radius, r.y + radius},
                              {r.x + r.w - radius, r.y + radius},
                              {r.x + r.w - radius, r.y + r.h - radius},
                              {r.x + radius, r.y + r.h - radius}};
  for (int k = 0; k < 4; ++k) {
    float a0 = kPi + k * kPi * 0.5f;
    for (int i = 0; i <= per; ++i) {
      float a = a0 + kPi * 0.5f * i / per;
      ring.push_back({centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius});
    }
  }
  FillFan({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, ring, c);
}

void Graphics::FillCircle(Vector2 centre, float radius, Color c) {
  if (radius <= 0) return;
  if (gFillPath == FillPath::Direct) {
    FillRows(centre.x, centre.y - radius, centre.y + radius, c, [&](float yc) {
      float dy = yc - centre.y, d2 = radius * radius - dy * dy;
      return d2 <= 0 ? -1.0f : std::sqrt(d2);
    });
    return;
  }
  int n = ArcSegments(radius);
  std::vector<Vector2> ring(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    ring[static_cast<size_t>(i)] = {centre.x + std::cos(a) * radius,
                                    centre.y + std::sin(a) * radius};
  }
  FillFan(centre, ring, c);
}

void Graphics::DrawTriangles(const SDL_Vertex* vertices, int count, const Texture* tex) {
  SDL_Renderer* rd = S().renderer;
  if (!rd || count < 3) return;
  if (Occluded(S().fb)) {
    // The renderer's own triangles land inside the box of their corners, give or take a pixel.
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 1; i < count - count % 3; ++i) {
      x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
      y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
    }
    if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) &&
        x0 > -1e6f && y0 > -1e6f && x1 < 1e6f && y1 < 1e6f &&
        Hidden(static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
               static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(y1)) + 2))
      return;
  }
  SDL_Texture* t = tex ? TextureOf(*tex) : nullptr;
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  WritePendingClear();
  SDL_RenderGeometry(rd, t, vertices, count - count % 3, nullptr, 0);
}

void Graphics::ClearColor(Color c) {
  SDL_Renderer* rd = S().renderer;
  if (!rd) return;
  SDL_Color k = ToSdl(c);
  SDL_SetRenderDrawColor(rd, k.r, k.g, k.b, k.a);
  WritePendingClear();
  SDL_RenderClear(rd);
}

void Graphics::SetClip(const SDL_Rect* r) {
  State& s = S();
  SDL_Rect whole{0, 0, kWidth, kHeight};
  if (!r || !SDL_IntersectRect(r, &whole, &s.clip)) s.clip = r ? SDL_Rect{0, 0, 0, 0} : whole;
  if (s.renderer) SDL_RenderSetClipRect(s.renderer, r);
}

bool Graphics::SavePNG(const std::string& path) {
  State& s = S();
  if (!s.renderer) return false;
  WritePendingClear();
  SDL_RenderFlush(s.renderer);
  // Encoded in memory first, then written with every step checked: the picture library does
  // not report a failing close, so a full disk would pass for a saved picture.
  std::string png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->hidden.unknown.data1 = &png;
  rw->size = [](SDL_RWops* r) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(r->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(r->hidden.unknown.data1)
        ->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  if (IMG_SavePNG_RW(s.frame, rw, 1) != 0) {
    Debug::LogError("Graphics: cannot save " + path + ": " + IMG_GetError());
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wbe");
  bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
  int err = errno;
  if (f && std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    Debug::LogError("Graphics: cannot save " + path + ": " + std::strerror(err));
    std::error_code ec;
    if (f && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
  }
  return true;
}

// ---- overlays and the frame ------------------------------------------------------------------

int Graphics::AddOverlay(int priority, std::function<void()> draw,
                         std::function<void()> occluders) {
  State& s = S();
  int id = s.nextOverlay++;
  s.overlays.push_back({priority, id, std::move(draw), std::move(occluders)});
  return id;
}

// ---- occluders -------------------------------------------------------------------------------

void Graphics::AddOccluder(int step, const SDL_Rect& r) {
  State& s = S();
  // Only while an overlay reports its faces at the start of a frame, and only for the frame's
  // own fills: the renderer's fill path covers other pixels.
  if (!s.reporting || !s.occlusion || gFillPath != FillPath::Direct) return;
  const SDL_Rect whole{0, 0, kWidth, kHeight};
  SDL_Rect in;
  if (!SDL_IntersectRect(&r, &whole, &in)) return;
  s.occluders.push_back({in, s.reporting->priority, s.reporting->id, step});
}

void Graphics::ReachOccluders(int step) {
  State& s = S();
  if (!s.reporting) return;
  while (s.occluderAhead < s.occluders.size()) {
    const Occluder& o = s.occluders[s.occluderAhead];
    if (o.overlay != s.reporting->id || o.step > step) break;
    ++s.occluderAhead;
  }
}

bool Graphics::Hidden(int x0, int y0, int x1, int y1) {
  const State& s = S();
  if (x1 <= x0 || y1 <= y0) return false;
  for (size_t i = s.occluderAhead; i < s.occluders.size(); ++i) {
    const SDL_Rect& o = s.occluders[i].r;
    if (x0 >= o.x && y0 >= o.y && x1 <= o.x + o.w && y1 <= o.y + o.h) return true;
  }
  return false;
}

int Graphics::OccludersOver(int x0, int y0, int x1, int y1, PixelRect* out, int max) {
  const State& s = S();
  const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
  int n = 0;
  for (size_t i = s.occluderAhead; i < s.occluders.size() && n < max; ++i) {
    const SDL_Rect& o = s.occluders[i].r;
    if (Overlaps(o, box)) out[n++] = {o.x, o.y, o.w, o.h};
  }
  return n;
}

bool Graphics::Occluded(const FrameBuffer& target) {
  const State& s = S();
  return s.occluderAhead < s.occluders.size() && &target == &s.fb;
}

void Graphics::SetOcclusion(bool on) { S().occlusion = on; }

void Graphics::RemoveOverlay(int id) {
  auto& o = S().overlays;
  o.erase(std::remove_if(o.begin(), o.end(), [id](const Overlay& x) { return x.id == id; }),
          o.end());
}

void Graphics::RenderFrame() {
  State& s = S();
  if (!s.renderer && !Init()) return;
  NextKeptFrame();

  struct Item {
    WorldDrawable* drawable;
    Component* component;
    int layer;
    int sortingOrder;
    uint64_t order;
    size_t seq;  // position in the walk: breaks ties, so sorting needs no stable buffer
  };
  // Lists kept between frames, so that drawing a frame allocates nothing.
  static std::vector<Item> flat, solid;
  static std::vector<const Item*> opaque, blended;
  static std::vector<Camera*> cameras;
  static std::vector<Overlay> overlays;
  auto sortedOverlays = [&s] {
    overlays = s.overlays;
    std::sort(overlays.begin(), overlays.end(), [](const Overlay& a, const Overlay& b) {
      return a.priority != b.priority ? a.priority < b.priority : a.id < b.id;
    });
  };
  // The overlays' opaque faces first, in their drawing order, so that everything drawn before
  // a face can leave out what it would hide.
  s.occluders.clear();
  s.occluders.reserve(64);  // once: a frame's faces fit, so reporting them allocates nothing
  s.occluderAhead = 0;
  if (s.occlusion) {
    sortedOverlays();
    for (const Overlay& o : overlays) {
      if (!o.occluders) continue;
      s.reporting = &o;
      o.occluders();
    }
    s.reporting = nullptr;
  }
  flat.clear();
  solid.clear();
  const Light* light = nullptr;
  for (const auto& up : World::Get().objects()) {
    GameObject* o = up.get();
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    o->ForEachComponent([&](Component* c) {
      if (!c->enabled()) return;
      if (auto* d = KindOf<WorldDrawable>(c)) {
        auto& list = d->is3D() ? solid : flat;
        list.push_back({d, c, o->layer, d->sortingOrder(), o->order_, list.size()});
      } else if (!light) {
        light = KindOf<const Light>(c);
      }
    });
  }
  s.light = light ? light->ToRaster() : DefaultLight();
  // Sorts with every tie broken (std::stable_sort would take a buffer from the heap).
  std::sort(flat.begin(), flat.end(), [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.seq < b.seq;
  });

  Camera::AllCameras(cameras);
  std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->gameObject()->order_ < b->gameObject()->order_;
  });
  const SDL_Rect whole{0, 0, kWidth, kHeight};
  auto visibleRect = [&whole](const Camera* cam, SDL_Rect& vis) {
    const SDL_Rect pr = cam->pixelRectInt();
    return SDL_IntersectRect(&pr, &whole, &vis) == SDL_TRUE;
  };
  // The frame's own clear is skipped when the first camera that draws paints over all of it
  // (the usual single full-screen camera): a whole-frame pass saved.
  SDL_Rect vis;
  const Camera* firstDrawing = nullptr;
  for (const Camera* cam : cameras)
    if (visibleRect(cam, vis)) {
      firstDrawing = cam;
      break;
    }
  SetClip(nullptr);
  // A camera's clear, left pending: a full-screen opaque picture drawn first makes it needless,
  // and what is written of it leaves out the faces still to come. A clear of the same colour
  // pending over the camera's whole rectangle already does the camera's.
  auto clearPending = [&s](const SDL_Rect& r, Color c) {
    const SDL_Color k = ToSdl(c);
    const uint32_t colour = 0xFF000000u | uint32_t{k.r} << 16 | uint32_t{k.g} << 8 | k.b;
    SDL_Rect both;
    if (s.clearPending && s.clearColour == colour && SDL_IntersectRect(&r, &s.clearRect, &both) &&
        SDL_RectEquals(&both, &r))
      return;
    WritePendingClear();
    SDL_RenderFlush(s.renderer);
    s.clearPending = true;
    s.clearRect = r;
    s.clearColour = colour;
  };
  if (!firstDrawing || firstDrawing->clearFlags != CameraClearFlags::SolidColor ||
      !SDL_RectEquals(&vis, &whole)) {
    Camera* mainCam = Camera::main();
    clearPending(whole, mainCam ? mainCam->backgroundColor : kSky);
  }

  for (Camera* cam : cameras) {
    if (!visibleRect(cam, vis)) continue;
    const SDL_Rect pr = cam->pixelRectInt();
    SetClip(&vis);
    if (cam->clearFlags == CameraClearFlags::SolidColor) clearPending(vis, cam->backgroundColor);

    // Every camera draws the 3D meshes on the layers it sees: perspective for the 3D scenes,
    // orthographic for boards seen straight on (the card match).
    opaque.clear();
    blended.clear();
    for (const Item& it : solid)
      if (cam->SeesLayer(it.layer)) (it.drawable->transparent() ? blended : opaque).push_back(&it);
    if (!opaque.empty() || !blended.empty()) {
      FrameBuffer& fb = frameBuffer();
      fb.SetViewport(pr.x, pr.y, pr.w, pr.h);
      if (cam->clearFlags != CameraClearFlags::Nothing) {
        // Depths under the faces still to come are not needed: what the pass draws there is
        // painted over, and depths are read only by this frame's 3D.
        if (!Occluded(fb) || fb.depth.size() != static_cast<size_t>(fb.width) * fb.height)
          fb.ClearDepth();
        else
          ForEachUncovered(SDL_Rect{0, 0, fb.width, fb.height}, [&fb](const SDL_Rect& r) {
            fb.ClearDepth(PixelRect{r.x, r.y, r.w, r.h});
          });
      }
      for (const Item* it : opaque) it->drawable->DrawWorld(*cam);
      // Far to near, by each object's depth along the camera's forward.
      Matrix4x4 view = cam->worldToCameraMatrix();
      std::sort(blended.begin(), blended.end(), [&view](const Item* a, const Item* b) {
        const float za = view.MultiplyPoint(a->component->transform()->position()).z;
        const float zb = view.MultiplyPoint(b->component->transform()->position()).z;
        return za != zb ? za > zb : a->seq < b->seq;
      });
      for (const Item* it : blended) it->drawable->DrawWorld(*cam);
      fb.ResetViewport();
    }
    for (const Item& it : flat)
      if (cam->SeesLayer(it.layer)) it.drawable->DrawWorld(*cam);
  }
  SetClip(nullptr);

  // Overlays may add or remove overlays while drawing: run over a snapshot.
  sortedOverlays();
  for (const Overlay& o : overlays) {
    // Faces of overlays drawn before this one (or gone) hide nothing from here on.
    while (s.occluderAhead < s.occluders.size()) {
      const Occluder& f = s.occluders[s.occluderAhead];
      if (f.priority > o.priority || (f.priority == o.priority && f.overlay >= o.id)) break;
      ++s.occluderAhead;
    }
    bool stillThere = std::any_of(s.overlays.begin(), s.overlays.end(),
                                  [&o](const Overlay& x) { return x.id == o.id; });
    s.reporting = &o;
    if (stillThere && o.draw) o.draw();
    s.reporting = nullptr;
    while (s.occluderAhead < s.occluders.size() && s.occluders[s.occluderAhead].overlay == o.id)
      ++s.occluderAhead;
  }
  s.occluders.clear();
  s.occluderAhead = 0;
  WritePendingClear();
  SDL_RenderFlush(s.renderer);
}

}  // namespace eng
