/*
 * Holds a mesh's look and turns it into the plain struct the rasterizer reads. That struct borrows
 * the picture's pixels by raw pointer, so mainTexture must stay alive while it is in use.
 */
#include "engine/render/Material.h"

namespace eng {

std::shared_ptr<Material> Material::Create(Color color, std::string name) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->name = std::move(name);
  return m;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  if (property == "_MainTex") {
    mainTextureOffset = offset;
    return;
  }
  // The map's transparent comparator searches by string_view, so a string is built only for a new
  // property.
  if (auto it = offsets_.find(property); it != offsets_.end())
    it->second = offset;
  else
    offsets_.emplace(std::string(property), offset);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  if (property == "_MainTex") return mainTextureOffset;
  auto it = offsets_.find(property);
  return it != offsets_.end() ? it->second : Vector2{};
}

Material3D Material::ToRaster() const {
  Material3D m;
  m.color = color;
  // The first call may decode the picture here.
  if (SDL_Surface* pixels = mainTexture ? mainTexture->surface() : nullptr) {
    m.texture = static_cast<const uint32_t*>(pixels->pixels);
    m.texW = pixels->pitch / 4;  // ARGB8888 rows are whole pixels
    m.texH = mainTexture->height;
    // A picture 5 pixels wide with a 32-byte pitch gives texW 8, so its texture is dropped.
    if (m.texW != mainTexture->width) m.texture = nullptr;  // padded rows: cannot sample
  }
  m.textureOffset = mainTextureOffset;
  m.flatShading = flatShading;
  m.doubleSided = doubleSided;
  m.unlit = unlit;
  return m;
}

}  // namespace eng
