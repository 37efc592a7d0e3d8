// Transform: position, rotation and scale of a GameObject, relative to its parent, and the
// ordered list of its children. World values are derived from the parent chain on demand and
// kept until a local value on the chain changes (the same arithmetic, so the same bits).
#pragma once

#include <cstring>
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
  // Setting the value a transform already has (the layout and the animator do, every frame)
  // keeps the world values worked out from it: they would come out the same.
  void set_localPosition(const Vector3& p) {
    if (SameBits(localPosition_, p)) return;
    localPosition_ = p;
    MarkWorldChanged();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q) {
    const Quaternion n = glm::normalize(q);
    if (SameBits(localRotation_, n)) return;
    localRotation_ = n;
    MarkWorldChanged();
  }
  const Vector3& localScale() const { return localScale_; }
  void set_localScale(const Vector3& s) {
    if (SameBits(localScale_, s)) return;
    localScale_ = s;
    MarkWorldChanged();
  }
  Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void set_localEulerAngles(const Vector3& e) {
    localRotation_ = math::Euler(e);
    MarkWorldChanged();
  }

  Vector3 position() const;
  void set_position(const Vector3& p);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
  void set_eulerAngles(const Vector3& e) { set_rotation(math::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * math::kForward; }
  Vector3 right() const { return rotation() * math::kRight; }
  Vector3 up() const { return rotation() * math::kUp; }

  Matrix4 localToWorldMatrix() const;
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
  // A local value or the parent changed: this and every descendant derive their world values
  // again. A transform whose world values are stale has stale descendants, so the walk stops there.
  void MarkWorldChanged();
  template <class V>
  static bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
  }

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4 worldMatrix_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable bool worldMatrixStale_ = true;
  mutable bool worldRotationStale_ = true;
  mutable Matrix4 worldInverse_{1.0f};
  mutable bool worldInverseStale_ = true;
};

}  // namespace engine
