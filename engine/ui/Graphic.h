// Base of the UI elements that draw (images, texts, particle bursts). The UI's draw pass calls
// DrawUi on every enabled graphic of an active object under a canvas, in hierarchy order, and
// the UI raycast hit-tests the ones marked raycastTarget.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>

#include <vector>

namespace eng {

class Graphic : public Component, public Colored {
 public:
  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }

  // Whether the UI raycast sees this graphic (and so whether it takes pointer presses).
  bool raycastTarget = true;

  RectTransform* rectTransform() const {
    // An object keeps its transform for life: the cast is done once per transform seen.
    Transform* t = transform();
    if (t != castFrom_) {
      castFrom_ = t;
      cast_ = dynamic_cast<RectTransform*>(t);
    }
    return cast_;
  }
  // Whether a screen point falls on this graphic (its rectangle by default).
  virtual bool HitTest(Vector2 screen) const;
  // Draws with the canvas groups' alpha above it multiplied in.
  virtual void DrawUi(float groupAlpha) = 0;
  // Reports, before the frame is drawn, the screen rectangles that DrawUi(groupAlpha) will
  // replace outright (Graphics::AddOccluder with this step); none by default. Only what is
  // certain: an opaque colour at full alpha, unturned, every pixel of the rectangle written.
  virtual void ReportOccluders(float groupAlpha, int step) {
    (void)groupAlpha;
    (void)step;
  }

  // A tint multiplied into the drawn colour by controls (pressed or disabled look); not part of
  // color(), so colour tweens and control states do not fight.
  Color stateTint = Color::white();

 protected:
  Color color_ = Color::white();

  // Shared drawing helpers: rectangles given in the element's own space (y up), mapped by m.
  // Axis-aligned results use the frame's rectangle helpers, rotated ones become triangles.
  // A hole (in the same space) is left unfilled where the axis-aligned fill of that shape
  // would land: for a shape under an opaque one drawn next.
  static void FillShape(const Affine2D& m, const Rect& r, float radius, Color c,
                        const Rect* hole = nullptr, float holeRadius = 0);
  // Reports the pixels FillShape(m, r, radius, c) writes for certain, for an opaque c, as
  // occluders of this step (nothing for a turned shape, drawn as triangles).
  static void ReportShape(const Affine2D& m, const Rect& r, float radius, int step);
  static void DrawPicture(const Affine2D& m, const Rect& r, const Texture& tex, Color tint,
                          const SDL_Rect* src = nullptr);
  // Appends a filled polygon (a fan around its first point) in screen space.
  static void AppendFan(std::vector<SDL_Vertex>& out, const std::vector<Vector2>& pts, Color c);
  static SDL_Color ToSDL(Color c);

 private:
  mutable Transform* castFrom_ = nullptr;
  mutable RectTransform* cast_ = nullptr;
};

}  // namespace eng
