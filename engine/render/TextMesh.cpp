/*
 * Gets a picture of the text from Graphics::RenderText and places it as a quad, sized by
 * unitsPerPixel and shifted by the anchor. Measuring and drawing each ask for the picture anew, so
 * they follow changes to the public fields.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace eng {

float TextMesh::unitsPerPixel() const {
  // A characterSize of 2 at fontSize 64 gives 1/32 unit per pixel.
  if (characterSize > 0 && fontSize > 0) return characterSize / fontSize;
  return 1.0f / (pixelsPerUnit > 1e-6f ? pixelsPerUnit : 100);
}

// Drawn opaque and faded at draw time, so an alpha fade does not fill the text cache.
std::shared_ptr<Texture> TextMesh::Picture() const {
  Color fill = color_, ink = outlineColor;
  fill.a = ink.a = 1;
  return Graphics::RenderText(text, fontSize, fill, outlineWidth, ink, alignment);
}

std::array<Vector3, 4> TextMesh::Corners(const Texture& t) const {
  float k = unitsPerPixel(), w = t.width * k, h = t.height * k;
  // Relies on TextAnchor listing three columns for each of three rows. MiddleRight is 5: 5 % 3 = 2
  // gives px 1, and 5 / 3 = 1 gives py 0.5.
  int a = static_cast<int>(anchor);
  float px = (a % 3) * 0.5f;         // left, centre, right
  float py = 1.0f - (a / 3) * 0.5f;  // upper, middle, lower
  float x0 = -px * w, y0 = -py * h;
  return {Vector3{x0, y0, 0}, Vector3{x0 + w, y0, 0}, Vector3{x0 + w, y0 + h, 0},
          Vector3{x0, y0 + h, 0}};
}

Vector2 TextMesh::size() const {
  auto t = Picture();
  return {t->width * unitsPerPixel(), t->height * unitsPerPixel()};
}

Bounds TextMesh::bounds() const {
  auto t = Picture();
  auto c = Corners(*t);
  Matrix4x4 m = transform()->localToWorldMatrix();
  for (Vector3& p : c) p = m.MultiplyPoint(p);
  return BoundsOf(c);
}

void TextMesh::MakeAhead() {
  // The result is dropped; the call is made for its effect on the text cache.
  if (!text.empty()) Picture();
}

void TextMesh::DrawWorld(const Camera& cam) {
  if (text.empty() || color_.a <= 0) return;
  auto t = Picture();
  if (t->width <= 0) return;
  // The white tint keeps the colours already in the picture, while the alpha fades fill and
  // outline together.
  Sprite::DrawQuad(cam, transform()->localToWorldMatrix(), *t, {0, 0, t->width, t->height},
                   Corners(*t), {1, 1, 1, color_.a});
}

}  // namespace eng
