// Draws its object's MeshFilter mesh in 3D with the first of its materials, lit by the frame's
// key light. materials() gives the renderer its own copies of the shared materials (once), so
// recolouring one hand leaves the other alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace eng {

class MeshRenderer : public Component, public WorldDrawable, public Colored {
 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  // This renderer's own materials: copies of the shared ones made on first use (and again
  // after sharedMaterials was replaced); from then on sharedMaterials holds those copies.
  const std::vector<std::shared_ptr<Material>>& materials();
  // The first own material (made white when there is none).
  std::shared_ptr<Material> material();
  std::shared_ptr<Material> sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
  }
  void setSharedMaterial(std::shared_ptr<Material> m) { sharedMaterials = {std::move(m)}; }

  // Colour tweens and fades work on the renderer's own first material.
  Color color() const override;
  void setColor(Color c) override;

  bool is3D() const override { return true; }
  bool transparent() const override;
  void DrawWorld(const Camera& cam) override;

 private:
  std::vector<std::shared_ptr<Material>> instances_;
};

}  // namespace eng
