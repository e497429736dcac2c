// Draws one named frame of a SpriteCollection at its object, with its own colour, sorting
// order, extra scale and flips (a mirrored hand is the same frame with flipX).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteCollection.h"

#include <memory>
#include <string>

namespace eng {

class CollectionSprite : public Component, public WorldDrawable, public Colored {
 public:
  std::shared_ptr<SpriteCollection> collection;
  bool flipX = false;
  bool flipY = false;
  Vector3 scale{1, 1, 1};  // on top of the object's scale

  // Shows the frame of that name; an unknown name logs a warning and keeps the current frame.
  bool SetSprite(const std::string& frameName);
  // The name of the frame shown (empty before any).
  const std::string& CurrentSprite() const { return current_; }
  // The frame shown, or nullptr.
  std::shared_ptr<Sprite> sprite() const;

  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }
  int sortingOrder() const override { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  Bounds bounds() const;
  void DrawWorld(const Camera& cam) override;

 private:
  std::string current_;
  Color color_ = Color::white();
  int sortingOrder_ = 0;
};

}  // namespace eng
