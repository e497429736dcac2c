/*
 * Converts the component to the rasterizer's light, whose direction points back towards the
 * source, against the object's forward.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/Raster3D.h"

namespace eng {

Light3D Light::ToRaster() const {
  Light3D l;
  l.direction = (-transform()->forward()).Normalized();
  l.color = {color.r * intensity, color.g * intensity, color.b * intensity, 1};
  l.ambient = ambient;
  return l;
}

}  // namespace eng
