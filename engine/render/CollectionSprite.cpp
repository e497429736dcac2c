/*
 * Keeps only the frame's name and asks the collection for the sprite on each use, so a replaced
 * collection is asked for that same name.
 */
#include "engine/render/CollectionSprite.h"

#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace eng {

bool CollectionSprite::SetSprite(const std::string& frameName) {
  if (!collection || !collection->Has(frameName)) {
    Debug::LogWarning("CollectionSprite '" + name() + "': no frame named '" + frameName + "'");
    return false;
  }
  current_ = frameName;
  return true;
}

std::shared_ptr<Sprite> CollectionSprite::sprite() const {
  return collection && !current_.empty() ? collection->Get(current_) : nullptr;
}

Bounds CollectionSprite::bounds() const {
  auto s = sprite();
  if (!s) {
    Vector3 p = transform()->position();
    // With no frame to show, the box has no size and sits at the object.
    return {p, p};
  }
  // Takes the same matrix, scale and flips as DrawWorld, so the box follows the picture.
  return s->WorldBounds(transform()->localToWorldMatrix(), {scale.x, scale.y}, flipX, flipY);
}

void CollectionSprite::DrawWorld(const Camera& cam) {
  if (auto s = sprite())
    s->Draw(cam, transform()->localToWorldMatrix(), color_, {scale.x, scale.y}, flipX, flipY);
}

}  // namespace eng
