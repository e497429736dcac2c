// A text label in the game's font, laid out inside its RectTransform: split at line breaks,
// wrapped at word boundaries to the rectangle's width, aligned horizontally and vertically.
// Over pictures use white text with a dark outline (outlineWidth ~4 px).
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ScenePictures.h"
#include "engine/render/TextAnchor.h"

namespace eng {

class Text : public Graphic, public MadeAhead {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 32;  // pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float outlineWidth = 0;  // pixels; 0 draws no outline
  Color outlineColor = Color::Hex(0x2D2A32);

  // The lines as drawn for a given width (wrapping on), for layout checks.
  std::vector<std::string> LayoutLines(float width) const;

  void DrawUi(float groupAlpha) override;
  // The picture the first draw would make at the rectangle's current width.
  void MakeAhead() override;

 private:
  float Measure(const std::string& s) const;
  std::shared_ptr<Texture> MakePicture(float width) const;

  // The picture last drawn and what it was made from: a label that did not change is drawn
  // again without laying it out or looking it up (nothing is allocated per frame).
  struct Drawn {
    std::string text;
    int fontSize = 0, outline = 0, align = 0;
    float width = 0;
    bool wrap = true;
    Color color, outlineColor;
    std::shared_ptr<Texture> picture;
  };
  Drawn drawn_;
};

}  // namespace eng
