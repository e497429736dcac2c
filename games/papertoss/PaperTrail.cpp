/*
 * Feeds a line renderer with recent ball positions, adding one per frame in flight and dropping
 * the oldest one per frame otherwise.
 */
#include "games/papertoss/PaperTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

void PaperTrail::OnEnable() {
  trail_.clear();
  // A new position is added before the oldest is trimmed, so the list briefly holds points + 1
  // entries, 11 by default.
  trail_.reserve(static_cast<size_t>(points) + 1);
  if (line) line->setPositionCount(0);
}

void PaperTrail::LateUpdate() {
  eng::LineRenderer* l = line.get();
  if (!l) return;
  std::vector<eng::Vector3>& trail = trail_;
  const eng::Vector3 here = transform()->position();
  auto* rb = GetComponent<eng::Rigidbody>();
  auto* collider = GetComponent<eng::Collider>();
  const bool flying = rb && collider && collider->enabled() && rb->velocity.Length() >= minSpeed;
  if (!trail.empty() && (here - trail.back()).Length() > maxJump) trail.clear();
  if (flying) {
    trail.push_back(here);
    while (static_cast<int>(trail.size()) > points) trail.erase(trail.begin());
  } else if (!trail.empty()) {
    trail.erase(trail.begin());
  }
  l->SetPositions(trail);
}
