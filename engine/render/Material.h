// How a mesh looks: a colour, an optional picture on its UVs (scrollable through its offset)
// and the flat-shaded, lit look of the 3D scenes. Shared between renderers through
// shared_ptr; a renderer's materials() hands out its own copies.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Graphics.h"
#include "engine/render/Raster3D.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Material {
 public:
  std::string name;
  Color color = Color::white();  // alpha < 1 blends
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureOffset;
  bool flatShading = true;
  bool doubleSided = false;
  bool unlit = false;

  static std::shared_ptr<Material> Create(Color color, std::string name = "");

  // Texture offsets by property name; "_MainTex" is mainTextureOffset.
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view property) const;

  bool transparent() const { return color.a < 0.999f; }
  // What the rasterizer draws with (points into mainTexture's pixels).
  Material3D ToRaster() const;

 private:
  std::map<std::string, Vector2, std::less<>> offsets_;
};

}  // namespace eng
