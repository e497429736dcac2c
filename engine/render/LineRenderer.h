// A thick line through a list of points (a swipe trail, a rope, a pointer), round at its ends
// and joints, its width and colour blending from start to end, with an optional dark rim.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Graphics.h"

#include <vector>

namespace eng {

class LineRenderer : public Component, public WorldDrawable, public Colored {
 public:
  bool useWorldSpace = true;  // false: points are in the object's local space
  bool loop = false;          // joins the last point back to the first
  float startWidth = 0.1f;    // world units
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();
  // A dark rim around the whole line (world units on each side; 0: none), drawn under it.
  float outlineWidth = 0;
  Color outlineColor = Color::Hex(0x2D2A32);

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with copies of the last point (or the origin), or drops points from the end.
  void setPositionCount(int n);
  // Out-of-range indices are ignored (and read as the origin).
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
  const std::vector<Vector3>& positions() const { return positions_; }

  // Colour tweens and fades set both ends.
  Color color() const override { return startColor; }
  void setColor(Color c) override { startColor = endColor = c; }
  int sortingOrder() const override { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  void DrawWorld(const Camera& cam) override;

 private:
  std::vector<Vector3> positions_;
  int sortingOrder_ = 0;
};

}  // namespace eng
