// A picture or a plain colour rectangle filling its RectTransform.
// Plain rectangles can have rounded corners, a dark outline and a drop shadow (popups, bars);
// a Filled image draws only the left fillAmount share of itself (health and loading bars).
#pragma once

#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace eng {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };

  // The picture (from Graphics::LoadTexture); none draws a plain rectangle in color().
  std::shared_ptr<Texture> sprite;
  Type type = Type::Simple;
  // Filled only: the share drawn from the left edge, 0 to 1.
  float fillAmount = 1;
  // Pictures only: fit the picture inside the rectangle, centred, keeping its proportions.
  bool preserveAspect = false;
  // Plain rectangles only: corner radius, outline and shadow, in UI pixels.
  float cornerRadius = 0;
  float outlineWidth = 0;
  Color outlineColor = Color::Hex(0x2D2A32);
  Vector2 shadowOffset{0, 0};  // UI space: (0, -8) drops the shadow 8 px below
  Color shadowColor{0, 0, 0, 0.25f};

  // Loads the picture from assets/ ("ui/button_play.svg").
  void SetSprite(const std::string& assetPath);
  // Sizes the rectangle to the picture's pixel size.
  void SetNativeSize();

  void DrawUi(float groupAlpha) override;
  // A plain rectangle's opaque face (with its outline, when that is opaque too).
  void ReportOccluders(float groupAlpha, int step) override;

 private:
  Rect DrawnRect() const;
};

}  // namespace eng
