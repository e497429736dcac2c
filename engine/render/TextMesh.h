// Text placed in the world (labels over 3D hands, scores on a board): the game's font drawn as
// a quad at its object, facing the object's -z like a sprite.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScenePictures.h"
#include "engine/render/TextAnchor.h"

#include <array>
#include <memory>
#include <string>

namespace eng {

class TextMesh : public Component, public WorldDrawable, public Colored, public MadeAhead {
 public:
  std::string text;
  int fontSize = 64;  // pixels the text is drawn at
  // World height of fontSize pixels of text; 0 or less: fontSize / pixelsPerUnit.
  float characterSize = 0;
  float pixelsPerUnit = 100;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlign alignment = TextAlign::Center;  // of lines against each other
  int outlineWidth = 0;                     // pixels at fontSize
  Color outlineColor = Color::Hex(0x2D2A32);

  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }
  int sortingOrder() const override { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // World units per pixel of the drawn text.
  float unitsPerPixel() const;
  // Size of the text block in world units before the object's scale.
  Vector2 size() const;
  Bounds bounds() const;
  void DrawWorld(const Camera& cam) override;
  // The picture the first draw would make.
  void MakeAhead() override;

 private:
  std::shared_ptr<Texture> Picture() const;
  std::array<Vector3, 4> Corners(const Texture& t) const;
  Color color_ = Color::white();
  int sortingOrder_ = 0;
};

}  // namespace eng
