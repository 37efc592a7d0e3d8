// Transform: position, rotation and scale of a GameObject, relative to its parent, and the
// ordered list of its children. World values are derived from the parent chain on demand and
// kept until a local value of this transform or of an ancestor changes, or the parent does.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/Component.h"

namespace engine {

class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Reparents; with worldPositionStays the world pose is kept, otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;

  // The descendant at a relative path of names joined by "/" (inactive ones too), or null.
  Transform* Find(std::string_view path) const;
  // Path from the root object, names joined by "/".
  std::string GetPath() const;

  const Vector3& localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& p) {
    localPosition_ = p;
    Invalidate();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Invalidate();
  }
  const Vector3& localScale() const { return localScale_; }
  void set_localScale(const Vector3& s) {
    localScale_ = s;
    Invalidate();
  }
  Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void set_localEulerAngles(const Vector3& e) {
    localRotation_ = math::Euler(e);
    Invalidate();
  }

  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const {
    if (rotationStale_) UpdateRotation();
    return worldRotation_;
  }
  void set_rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
  void set_eulerAngles(const Vector3& e) { set_rotation(math::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * math::kForward; }
  Vector3 right() const { return rotation() * math::kRight; }
  Vector3 up() const { return rotation() * math::kUp; }

  Matrix4 localToWorldMatrix() const {
    if (matrixStale_) UpdateMatrix();
    return worldMatrix_;
  }
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
  void Translate(const Vector3& delta) { set_position(position() + delta); }
  void Rotate(const Vector3& eulerDegrees) { set_localRotation(localRotation_ * math::Euler(eulerDegrees)); }
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::kUp);
  void LookAt(const Transform& target, const Vector3& worldUp = math::kUp) { LookAt(target.position(), worldUp); }

  // Resets local position, rotation and scale to zero, identity and one.
  void ResetLocal();

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  // Marks the world values of this transform and its descendants stale. A stale transform's
  // descendants are stale too (a world value is computed from its parent's), so the walk stops there.
  void Invalidate() {
    if (!(matrixStale_ && rotationStale_)) InvalidateTree();
  }
  void InvalidateTree();
  void UpdateMatrix() const;
  void UpdateRotation() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4 worldMatrix_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable bool matrixStale_ = true;
  mutable bool rotationStale_ = true;
};

}  // namespace engine
