/*
 * Passes the object's matrix, colour and flips to the sprite, with an extra scale of 1 because the
 * matrix already carries the object's scale.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace eng {

Bounds SpriteRenderer::bounds() const {
  if (!sprite) {
    Vector3 p = transform()->position();
    return {p, p};
  }
  return sprite->WorldBounds(transform()->localToWorldMatrix(), {1, 1}, flipX, flipY);
}

void SpriteRenderer::DrawWorld(const Camera& cam) {
  if (sprite) sprite->Draw(cam, transform()->localToWorldMatrix(), color_, {1, 1}, flipX, flipY);
}

}  // namespace eng
