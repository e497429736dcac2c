// Draws a Sprite at its object: size = picture pixels / pixels per unit x the object's scale,
// turned and placed by the transform, tinted by a colour. Sorting order decides which 2D
// drawable covers which (higher on top; ties go to the later-created object).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace eng {

class SpriteRenderer : public Component, public WorldDrawable, public Colored {
 public:
  std::shared_ptr<Sprite> sprite;
  bool flipX = false;
  bool flipY = false;

  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }
  int sortingOrder() const override { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // The world box of the drawn picture (a zero box at the position without a sprite).
  Bounds bounds() const;

  void DrawWorld(const Camera& cam) override;

 private:
  Color color_ = Color::white();
  int sortingOrder_ = 0;
};

}  // namespace eng
