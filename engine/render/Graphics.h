// The frame: an off-screen 1280x720 picture that every camera, the UI and the service overlays
// draw into with SDL's software renderer (so headless screenshots need no display or GPU).
// The window, when there is one, shows this picture letterboxed.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/FrameBuffer.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Camera;
struct Light3D;

// How the lines of a multi-line text line up with each other.
enum class TextAlign { Left, Center, Right };
enum class FillPath { Direct, Renderer };

// A picture loaded from assets/ (SVG or PNG), or made by the game. Its size is known at once;
// its pixels (ARGB8888, width x height) may be made only when something first reads or draws
// them (an SVG file is decoded then, a composed picture composed then), so building a scene
// costs no decoding and a headless run decodes only what it draws. `texture` belongs to the
// frame's renderer.
struct Texture {
  std::string path;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool placeholder = false;  // the file was missing or unreadable
  // The same pixels with their colour premultiplied by alpha, made at the first direct draw
  // (the frame's own blits filter and blend in this form), and whether every pixel is opaque.
  std::vector<uint32_t> premultiplied;
  bool opaque = false;

  // The pixels, made at the first call and kept; nullptr only for a picture that has none.
  SDL_Surface* surface() const;
  // Whether the pixels have been made yet.
  bool decoded() const { return pixels_ != nullptr || !make_; }
  // Whether the first read would find them without waiting: made, or decoded on a worker.
  bool ready() const { return decoded() || (ready_ && ready_()); }
  ~Texture();

 private:
  friend class Graphics;
  mutable SDL_Surface* pixels_ = nullptr;
  // Makes the pixels (any format, any size: they are converted and fitted to width x height).
  mutable std::function<SDL_Surface*()> make_;
  // Whether make_ would return at once (a worker has finished the decode); none: it would not.
  std::function<bool()> ready_;
};

// Components that draw in world space through a camera (sprites, meshes, lines, particles,
// world text). The frame finds them on active objects each frame.
class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  // 2D drawables are sorted by this (then by creation order); 3D ones ignore it.
  virtual int sortingOrder() const { return 0; }
  virtual bool is3D() const { return false; }
  // 3D drawables that blend (alpha < 1) draw after the opaque ones, far to near, because they
  // test depth without writing it.
  virtual bool transparent() const { return false; }
  // Draws through cam; only called when the object's layer is in the camera's culling mask.
  virtual void DrawWorld(const Camera& cam) = 0;
};

// Components whose colour and alpha tweens and fades can change.
class Colored {
 public:
  virtual ~Colored() = default;
  virtual Color color() const = 0;
  virtual void setColor(Color c) = 0;
};

class Graphics {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  // Creates the frame and its renderer. Works without a video device.
  static bool Init();
  static void Shutdown();
  static bool ready();
  static SDL_Renderer* renderer();
  static SDL_Surface* frame();
  // The frame's pixels and a depth buffer, for the 3D rasterizer. Flushes pending 2D drawing.
  static FrameBuffer& frameBuffer();

  // Draws one whole frame: clear, every active camera in depth order (3D, then 2D world
  // drawables in sorting order), then the overlays in priority order (UI, service overlays).
  static void RenderFrame();
  // Overlays draw in screen space after the cameras; lower priority first. The UI uses 100;
  // the service stand-ins (test ads, banners) use 1000 and up. `occluders`, when given, runs at
  // the start of every frame, before anything is drawn, and reports the overlay's opaque faces
  // (AddOccluder) so that drawing hidden under them is left out.
  static int AddOverlay(int priority, std::function<void()> draw,
                        std::function<void()> occluders = {});
  static void RemoveOverlay(int id);

  // Occluders: screen rectangles whose every pixel a drawing later in this frame replaces
  // outright (an opaque colour at full alpha, no blend, nothing clipping it). Anything drawn
  // before that drawing and wholly inside one of them (a 3D mesh or triangle, a picture, a fill,
  // a camera's clear) is skipped, and fills go around them: the picture stays the same to the
  // bit, because whatever is left out would be painted over anyway. A wrong occluder is a wrong
  // picture, so an overlay reports only faces it is sure of.
  // An overlay's `occluders` reports each face with the step of its drawing that paints it
  // (steps rise in drawing order); its draw says ReachOccluders(step) before drawing each step,
  // so a face hides only what comes before it, never itself or what is drawn over it.
  static void AddOccluder(int step, const SDL_Rect& r);
  static void ReachOccluders(int step);
  // Whether the pixel box [x0, x1) x [y0, y1) lies wholly inside an occluder still to come.
  static bool Hidden(int x0, int y0, int x1, int y1);
  // The occluders still to come that overlap the box, up to max of them, into out.
  static int OccludersOver(int x0, int y0, int x1, int y1, PixelRect* out, int max);
  // Whether any occluder is still to come for drawing into target (only the frame has them): a
  // quick test before a loop of Hidden calls.
  static bool Occluded(const FrameBuffer& target);
  // Occluders on (the default) or off: the reference the occluded drawing is checked against.
  static void SetOcclusion(bool on);
  // The pixels FillRoundedRect(r, radius, opaque colour) writes for certain, as at most three
  // rectangles (the middle band at full width, and a band over and under it between the
  // rounded corners), for faces reported as occluders; returns how many.
  static int OpaqueRects(const SDL_FRect& r, float radius, SDL_Rect out[3]);

  // Pictures by path relative to assets/ ("ui/button_play.svg"); cached. A missing or unreadable
  // picture logs one error and gives a visible placeholder.
  static std::shared_ptr<Texture> LoadTexture(const std::string& assetPath);
  static std::string AssetRoot();
  static void SetAssetRoot(const std::string& dir);

  // Wraps a surface (any format; converted to ARGB8888, and the original freed) as a Texture.
  static std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface, std::string name);
  // A width x height picture whose pixels `make` gives at their first read (it may return any
  // format; a surface of another size is stretched to fit, none at all gives a placeholder).
  static std::shared_ptr<Texture> CreateTexture(int width, int height,
                                                std::function<SDL_Surface*()> make,
                                                std::string name);
  // Whether LoadTexture leaves SVG files to be decoded at their first use (the default), or
  // decodes them at once (the reference the lazy pictures are checked against).
  static void SetLazyPictures(bool lazy);
  // Whether SVG files loaded from now on also start decoding on worker threads, so their first
  // draw finds them ready (runs that draw every frame: a window). Off in a fresh run.
  static void SetDecodeAhead(bool ahead);
  // How many pictures have made their pixels at a first read since the run began.
  static int PicturesMade();
  // How many text pictures RenderText has made (not found in its cache) since the run began.
  static int TextsMade();
  static bool decodesAhead();

  // Gathering what a scene will show before it is built for real (see ScenePictures): from
  // BeginGathering to EndGathering every picture LoadTexture gives is kept in the list
  // EndGathering returns, and a text RenderText does not have yet is queued, not made (the
  // caller gets an empty picture that is not cached). MakeQueuedTexts makes the queued texts
  // into the text cache, in the order asked, for up to `budgetMs` of time but at least one
  // (none for a budget of 0); it returns how many are still queued.
  static void BeginGathering();
  static std::vector<std::shared_ptr<Texture>> EndGathering();
  static size_t MakeQueuedTexts(double budgetMs);
  // The renderer's texture for tex, made on first use (pictures may load before Init).
  static SDL_Texture* TextureOf(const Texture& tex);

  // Text in the game's font (Comic Neue Bold); cached per text, size and colour (a bounded
  // cache). Lines split at '\n' and line up by `align`. Never null: without a font, or for an
  // empty text, the texture is empty (0x0) and draws nothing.
  static std::shared_ptr<Texture> RenderText(const std::string& text, int pixelSize, Color color,
                                             int outlinePx = 0,
                                             Color outline = Color::Hex(0x2D2A32),
                                             TextAlign align = TextAlign::Center);
  // The font at that pixel size, or nullptr (logged once) when no font file can be found.
  static TTF_Font* Font(int pixelSize);

  // The key light of the frame being drawn: from the first active Light, else a warm default
  // from the upper left front.
  static const Light3D& KeyLight();

  // Screen-space drawing helpers (pixels, origin top left). DrawTexture turns by angleDeg
  // clockwise on screen about the centre of dst.
  static void DrawTexture(const Texture& tex, const SDL_FRect& dst, Color tint = Color::white(),
                          float angleDeg = 0, bool flipX = false, bool flipY = false,
                          const SDL_Rect* src = nullptr);
  // A picture (or its src part) on any four screen points: its top left, top right, bottom
  // right and bottom left corners. Parallelograms (turned, scaled, mirrored rectangles) are
  // drawn filtered; other shapes go through DrawTriangles.
  static void DrawQuad(const Texture& tex, const SDL_Rect* src, const Vector2 corners[4],
                       Color tint = Color::white());
  static void FillRect(const SDL_FRect& r, Color c);
  static void FillRoundedRect(const SDL_FRect& r, float radius, Color c);
  // The same, except for the pixels FillRoundedRect(hole, holeRadius) would cover (a radius
  // under 0.5 is a plain FillRect): for a shape under an opaque one, whose pixels it would only
  // fill for them to be covered. The renderer's fill path draws the whole shape.
  static void FillRoundedRect(const SDL_FRect& r, float radius, Color c, const SDL_FRect& hole,
                              float holeRadius);
  // How rectangles, rounded rectangles and circles are filled: as pixel spans written straight
  // into the frame (the default, many times faster), or through the renderer's own fills and
  // triangle fans (the reference the direct path is checked against).
  static void SetFillPath(FillPath path);
  // Whether a scaled, mirrored or tinted upright picture drawn the same way two frames running
  // keeps its filtered pixels for the frames after, while it stays so (the default; the same
  // bits, faster), or is filtered again every frame (the reference it is checked against).
  static void SetKeptPictures(bool keep);
  // How many pixels the pictures keep now; a picture left out of one whole frame keeps none
  // from the next one on.
  static size_t KeptPixels();
  static void FillCircle(Vector2 centre, float radius, Color c);
  // Triangles in screen space with per-vertex colours (lines, particles, meshes drawn 2D).
  static void DrawTriangles(const SDL_Vertex* vertices, int count, const Texture* tex = nullptr);
  static void ClearColor(Color c);
  // Limits drawing to a rectangle of the frame (nullptr: the whole frame). Cameras with a
  // viewport rect use it; coordinates stay those of the whole frame.
  static void SetClip(const SDL_Rect* r);

  // Writes the current frame as a PNG.
  static bool SavePNG(const std::string& path);
};

}  // namespace eng
