/*
 * Lays text out in lines, renders them into one picture and places it in the element's rectangle.
 * DrawUi keeps the last picture in drawn_ with the values it was made from, and calls MakePicture
 * again when one differs. Opacity and stateTint stay out of that key and are applied while
 * drawing, so fades and pressed looks reuse the picture.
 */
#include "engine/ui/Text.h"

#include <SDL_ttf.h>

#include <cmath>
#include <sstream>

namespace eng {
namespace {

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts code points, so a
  // two-byte letter counts once.
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

float Text::Measure(const std::string& s) const {
  int w = 0, h = 0;
  if (TTF_Font* f = Graphics::Font(fontSize); f && TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0)
    return static_cast<float>(w) + 2 * outlineWidth;
  // No font: a rough width so layout still behaves.
  return static_cast<float>(Utf8Length(s)) * fontSize * 0.55f + 2 * outlineWidth;
}

std::vector<std::string> Text::LayoutLines(float width) const {
  std::vector<std::string> lines;
  std::string para;
  std::istringstream in(text);
  while (std::getline(in, para)) {
    if (!wrap || Measure(para) <= width) {
      lines.push_back(para);
      continue;
    }
    std::istringstream words(para);
    std::string word, line;
    while (words >> word) {
      std::string candidate = line.empty() ? word : line + " " + word;
      // A word too wide by itself is not split: an empty line takes it regardless. With room for
      // ten characters of even width, "one two three" becomes "one two" and "three".
      if (!line.empty() && Measure(candidate) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

std::shared_ptr<Texture> Text::MakePicture(float width) const {
  // One picture for the whole block; the frame lines the lines up by the alignment.
  std::string laid;
  auto lines = LayoutLines(width);
  for (size_t i = 0; i < lines.size(); ++i) laid += (i ? "\n" : "") + lines[i];
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  return Graphics::RenderText(laid, fontSize, Color{color_.r, color_.g, color_.b, 1},
                              static_cast<int>(std::lround(outlineWidth)),
                              Color{outlineColor.r, outlineColor.g, outlineColor.b, 1},
                              aligns[static_cast<int>(alignment) % 3]);
}

void Text::MakeAhead() {
  RectTransform* rt = rectTransform();
  if (rt && !text.empty() && fontSize > 0) MakePicture(rt->rect().width);
}

void Text::DrawUi(float groupAlpha) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty() || fontSize <= 0) return;
  float alpha = color_.a * stateTint.a * groupAlpha;
  if (alpha <= 0.001f) return;
  Affine2D m = rt->LocalToScreen();
  Rect r = rt->rect();
  int a = static_cast<int>(alignment);
  // Alignments are numbered row by row: 5 gives column 2 and row 1, the right edge at middle
  // height.
  int col = a % 3, row = a / 3;  // row 0 is the top
  const int outline = static_cast<int>(std::lround(outlineWidth));
  const Color fill{color_.r, color_.g, color_.b, 1},
      ink{outlineColor.r, outlineColor.g, outlineColor.b, 1};
  Drawn& d = drawn_;
  // A null picture is not kept as an answer, so a failed render is tried again at the next draw.
  if (!d.picture || d.text != text || d.fontSize != fontSize || d.width != r.width ||
      d.wrap != wrap || d.outline != outline || d.align != col || !(d.color == fill) ||
      !(d.outlineColor == ink))
    d = {text, fontSize, outline, col, r.width, wrap, fill, ink, MakePicture(r.width)};
  const std::shared_ptr<Texture>& tex = d.picture;
  if (!tex || tex->width <= 0 || tex->height <= 0) return;
  float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
  // x and y are the picture's lower left corner, as y points up, so the top row subtracts the
  // height. A picture larger than the rectangle sticks out: 300 centred in 200 overhangs by 50 on
  // both sides.
  float x = col == 0 ? r.x : (col == 1 ? r.center().x - w * 0.5f : r.xMax() - w);
  float y = row == 0 ? r.yMax() - h : (row == 1 ? r.center().y - h * 0.5f : r.y);
  DrawPicture(m, {x, y, w, h}, *tex, {stateTint.r, stateTint.g, stateTint.b, alpha});
}

}  // namespace eng
