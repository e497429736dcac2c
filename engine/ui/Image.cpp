/*
 * Draws an element as a picture or as a layered plain shape. DrawUi and ReportOccluders both start
 * from DrawnRect and compute alpha from the same three factors; a change to one has to be made in
 * the other, or the report would promise pixels that are not drawn opaque. Plain shapes go down in
 * the order shadow, outline, face.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace eng {

void Image::SetSprite(const std::string& assetPath) { sprite = Graphics::LoadTexture(assetPath); }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->sizeDelta = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

// Callers check rectTransform() first, as it is dereferenced here. Fitting a square picture in 200
// by 100 gives 100 by 100 about the same centre; a fill of 0.25 then cuts the width to 25 with x
// unchanged, so the left edge stays put.
Rect Image::DrawnRect() const {
  Rect r = rectTransform()->rect();
  if (sprite && preserveAspect && sprite->width > 0 && sprite->height > 0 && r.height > 0) {
    float pic = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    Vector2 c = r.center();
    if (r.width / r.height > pic)
      r.width = r.height * pic;
    else
      r.height = r.width / pic;
    r.x = c.x - r.width * 0.5f;
    r.y = c.y - r.height * 0.5f;
  }
  if (type == Type::Filled) r.width *= Clamp01(fillAmount);
  return r;
}

void Image::ReportOccluders(float groupAlpha, int step) {
  // The same rectangle, colours and alpha as DrawUi below.
  RectTransform* rt = rectTransform();
  if (!rt || sprite) return;
  Rect r = DrawnRect();
  if (r.width <= 0 || r.height <= 0) return;
  const float alpha = color_.a * stateTint.a * groupAlpha;
  if (!(alpha >= 1.0f)) return;
  const Affine2D m = rt->LocalToScreen();
  // An opaque outline drawn around an opaque face: together they make the outer shape opaque.
  if (outlineWidth > 0 && outlineColor.a * alpha >= 1.0f) {
    const Rect outer{r.x - outlineWidth, r.y - outlineWidth, r.width + 2 * outlineWidth,
                     r.height + 2 * outlineWidth};
    ReportShape(m, outer, cornerRadius > 0 ? cornerRadius + outlineWidth : 0, step);
    return;
  }
  ReportShape(m, r, cornerRadius, step);
}

void Image::DrawUi(float groupAlpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Affine2D m = rt->LocalToScreen();
  Rect r = DrawnRect();
  if (r.width <= 0 || r.height <= 0) return;
  Color c = color_ * stateTint;
  float alpha = color_.a * stateTint.a * groupAlpha;
  c.a = alpha;
  if (sprite) {
    if (type == Type::Filled && sprite->width > 0) {
      float f = Clamp01(fillAmount);
      // The source is cut by the same share as r, so the picture is cropped, not squeezed: 40
      // pixels at 0.25 read 10. Tiny shares still read one column.
      SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(sprite->width * f))),
                   sprite->height};
      DrawPicture(m, r, *sprite, c, &src);
    } else {
      DrawPicture(m, r, *sprite, c);
    }
    return;
  }
  auto grow = [](Rect q, float by) {
    return Rect{q.x - by, q.y - by, q.width + 2 * by, q.height + 2 * by};
  };
  Rect outer = outlineWidth > 0 ? grow(r, outlineWidth) : r;
  // Adding the width keeps both arcs on the same centre, so the band is even round the corner: 8
  // with an outline of 2 gives 10. Square corners stay square.
  float outerRadius = cornerRadius > 0 ? cornerRadius + outlineWidth : 0;
  Color oc = outlineColor;
  oc.a *= alpha;
  // The shadow and the outline are not filled under an opaque shape drawn over them: the same
  // picture, without the pixels that would be covered at once.
  const bool faceOpaque = c.a >= 1.0f, outlineOpaque = outlineWidth > 0 && oc.a >= 1.0f;
  if (shadowColor.a > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0)) {
    Rect s = outer;
    s.x += shadowOffset.x;
    s.y += shadowOffset.y;
    Color sc = shadowColor;
    sc.a *= alpha;
    // An opaque outline lets the whole outer shape hide the shadow. Under a translucent one the
    // shadow must remain below the band, so at most the face is left out.
    if (outlineOpaque)
      FillShape(m, s, outerRadius, sc, &outer, outerRadius);
    else
      FillShape(m, s, outerRadius, sc, faceOpaque ? &r : nullptr, cornerRadius);
  }
  if (outlineWidth > 0)
    FillShape(m, outer, outerRadius, oc, faceOpaque ? &r : nullptr, cornerRadius);
  FillShape(m, r, cornerRadius, c);
}

}  // namespace eng
