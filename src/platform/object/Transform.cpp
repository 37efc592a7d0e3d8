/*
 * Keeps the tree of parents and ordered children and works out world poses from local ones. The
 * local values are the source; the world matrix, its inverse and the world rotation are caches,
 * filled on read by recursing up the parents. A change to a local value or a parent link must be
 * followed by MarkWorldChanged, which flags the subtree. The world setters convert through the
 * parent into local values, and SetParent also keeps the scene's list of roots in step.
 */
#include "platform/object/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return gameObject().scene() ? gameObject().scene()->RootIndexOf(&gameObject()) : 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    if (gameObject().scene()) gameObject().scene()->MoveRoot(&gameObject(), index);
    return;
  }
  auto& siblings = parent_->children_;
  // Taken out first, so the index counts among the other siblings: in A, B, C, moving A to 2
  // leaves B, C and gives B, C, A.
  std::erase(siblings, this);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// For a child, the clamp in SetSiblingIndex cuts this down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as its own child, so SetParent's cycle test also refuses the transform
// itself. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// Takes the first child of a matching name at each level and does not go back: with two children
// "a", only the second holding "b", "a/b" gives null. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/a//b/" finds the same as "a/b".
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

std::string Transform::GetPath() const {
  std::string path = gameObject().name();
  for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().name() + "/" + path;
  return path;
}

void Transform::MarkWorldChanged() {
  // Both flags must be set to stop here: while one is clear, a descendant may still hold a fresh
  // value of that kind.
  if (worldMatrixStale_ && worldRotationStale_) return;
  worldMatrixStale_ = worldRotationStale_ = worldInverseStale_ = true;
  for (Transform* child : children_) child->MarkWorldChanged();
}

Matrix4 Transform::localToWorldMatrix() const {
  if (worldMatrixStale_) {
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position x
    // 5, local x 1 becomes 7.
    const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4(1.0f), localScale_);
    // The recursion freshens the parents too, so a fresh matrix never hangs below a stale one, as
    // MarkWorldChanged requires.
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldMatrixStale_ = false;
  }
  return worldMatrix_;
}

Matrix4 Transform::worldToLocalMatrix() const {
  // Kept like the world matrix: a child placed in world space every frame (an outfit on its
  // bone) reads its parent's inverse each time.
  if (worldMatrixStale_ || worldInverseStale_) {
    worldInverse_ = glm::inverse(localToWorldMatrix());
    worldInverseStale_ = false;
  }
  return worldInverse_;
}

Vector3 Transform::position() const {
  // Only the parent's matrix matters here; this transform's own rotation and scale do not move its
  // origin.
  return parent_ ? Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::set_position(const Vector3& p) {
  localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p;
  MarkWorldChanged();
}

Quaternion Transform::rotation() const {
  // A root keeps its flag too: a fresh child must never hang under a parent marked stale.
  if (worldRotationStale_) {
    worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    worldRotationStale_ = false;
  }
  return worldRotation_;
}

void Transform::set_rotation(const Quaternion& q) {
  // Solves world = parent * local for the local rotation.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  MarkWorldChanged();
}

// A product per axis that ignores rotation, so skew from a rotated child under an uneven scale
// does not show in it.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  set_position(p);
  set_rotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  // At the point itself there is no direction to face, so the rotation stays.
  if (glm::length(dir) < math::kEpsilon) return;
  set_rotation(math::LookRotation(dir, worldUp));
}

void Transform::ResetLocal() {
  localPosition_ = {0, 0, 0};
  localRotation_ = math::Identity();
  localScale_ = {1, 1, 1};
  MarkWorldChanged();
}

void Transform::DetachFromParent() {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
  MarkWorldChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before the links change, as these values come from the old parent chain.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = gameObject().activeInHierarchy();

  Scene* oldScene = gameObject().scene();
  if (parent_) {
    DetachFromParent();
  } else if (oldScene) {
    oldScene->RemoveRoot(&gameObject());
  }
  parent_ = newParent;
  MarkWorldChanged();
  if (newParent) {
    newParent->children_.push_back(this);
    gameObject().SetSceneRecursive(newParent->gameObject().scene());
  } else {
    Scene* target = oldScene ? oldScene : Engine::Current().activeScene();
    if (!target) target = &Engine::Current().sceneManager().persistentScene();
    target->AddRoot(&gameObject());
    gameObject().SetSceneRecursive(target);
  }

  if (worldPositionStays) {
    set_position(worldPos);
    set_rotation(worldRot);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An axis where
    // the parent is 0 cannot be divided and takes the world value.
    localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    MarkWorldChanged();
  }
  // Moving under an inactive or active parent can flip the state; when it differs, !wasActive is
  // the new one.
  if (wasActive != gameObject().activeInHierarchy()) Engine::Current().OnActiveChanged(gameObject(), !wasActive);
}

}  // namespace engine
