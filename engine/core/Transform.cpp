/*
 * Works out world placement from local values and edits the object tree. Only local values are
 * stored: world getters go up through the parents, and world setters turn their argument into the
 * parent's space first. World matrices are computed on demand and kept until Moved drops them, so
 * a change to a local value or to the parent must be followed by Moved.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace eng {

Matrix4x4 Transform::localToWorldMatrix() const {
  if (worldKept_) return world_;
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  // The parent's matrix is computed and kept before this one is, which is what lets Moved stop at
  // the first stale transform.
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  worldKept_ = true;
  return world_;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Moved();
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::setRotation(Quaternion q) {
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
  Moved();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and leaves rotation out, so under a rotated parent with uneven scale
  // the result is an approximation.
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the parent changes, since all three depend on the old chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  Moved();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally. An axis where the
    // parent's scale is near zero keeps the world value, which avoids the division.
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    Moved();
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject()->name == childName) return c;
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.insert(sib.begin(), this);
}

}  // namespace eng
