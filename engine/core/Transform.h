// Position, rotation and scale of an object, local to its parent, and the object hierarchy.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace eng {

class Transform : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    Moved();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    Moved();
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    Moved();
  }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void setLocalEulerAngles(Vector3 e) {
    localRotation_ = Quaternion::Euler(e);
    Moved();
  }

  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  void Translate(Vector3 d) {
    localPosition_ += d;
    Moved();
  }
  void Rotate(Vector3 eulerDelta) {
    localRotation_ = (localRotation_ * Quaternion::Euler(eulerDelta)).Normalized();
    Moved();
  }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const {
    return (i >= 0 && i < childCount()) ? children_[static_cast<size_t>(i)] : nullptr;
  }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  // Direct child by name (active or not).
  Transform* Find(std::string_view childName) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

 private:
  friend class World;
  // The local placement changed: this transform's kept world matrix and every descendant's are
  // stale. A kept matrix below implies one kept here, so the walk stops at the first stale one.
  void Moved() {
    if (!worldKept_) return;
    worldKept_ = false;
    for (Transform* c : children_) c->Moved();
  }

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // The world matrix, kept from its last computation until a placement above or here changes:
  // the same product as computing it afresh, without re-multiplying the parents every call.
  mutable Matrix4x4 world_{};
  mutable bool worldKept_ = false;
};

}  // namespace eng
