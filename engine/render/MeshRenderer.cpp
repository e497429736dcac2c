/*
 * Draws an object's mesh with its first material and keeps private material copies for changes.
 * Setting a colour goes through material(), which copies first; reading the colour, testing
 * transparency and drawing use the shared list as it stands and make no copies.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Raster3D.h"

namespace eng {

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  // The lists compare by pointer, so replacing or adding one entry copies all of them again, and
  // material pointers handed out earlier no longer affect this renderer.
  if (instances_.empty() || sharedMaterials != instances_) {
    instances_.clear();
    for (const auto& m : sharedMaterials)
      instances_.push_back(m ? std::make_shared<Material>(*m) : std::make_shared<Material>());
    sharedMaterials = instances_;
  }
  return instances_;
}

std::shared_ptr<Material> MeshRenderer::material() {
  // The list needs an entry before front() is called on it.
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>());
  return materials().front();
}

Color MeshRenderer::color() const {
  auto m = sharedMaterial();
  return m ? m->color : Color::white();
}

void MeshRenderer::setColor(Color c) { material()->color = c; }

bool MeshRenderer::transparent() const {
  auto m = sharedMaterial();
  return m && m->transparent();
}

void MeshRenderer::DrawWorld(const Camera& cam) {
  auto* filter = GetComponent<MeshFilter>();
  auto m = sharedMaterial();
  if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles.empty()) return;
  Material3D mat = m ? m->ToRaster() : Material3D{};
  DrawMesh(Graphics::frameBuffer(), *filter->sharedMesh, transform()->localToWorldMatrix(),
           cam.worldToCameraMatrix(), cam.projectionMatrix(), mat, Graphics::KeyLight());
}

}  // namespace eng
