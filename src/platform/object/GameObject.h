// GameObject: a named node of a scene with a Transform and components. Objects are owned by
// the Engine; Destroy() queues them and they go at the end of the frame, children with them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/CastMemo.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {

class Prefab;
class Scene;
class Transform;

class GameObject : public Object {
 public:
  // Creates an active object at the root of the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // Creates it as a child of parent (local values reset).
  static GameObject* Create(std::string name, Transform* parent);
  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  template <class T>
  T* AddComponent();
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // By registered type name ("Pools"); null (with an error line) when the name is unknown.
  Component* AddComponent(std::string_view typeName);
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Destroy() was called on this object or an ancestor; it goes at the end of the frame.
  bool IsDestroying() const;
  std::vector<GameObject*> ChildObjects() const;
  GameObject* ParentObject() const;

  // The first active object of that name (or "a/b" path from a root) in the loaded scenes.
  static GameObject* Find(std::string_view nameOrPath);
  // Queues the object (and its children) or a component for destruction at the end of the frame.
  static void Destroy(Object* object);
  // Moves a root object into the scene that survives scene loads.
  static void DontDestroyOnLoad(GameObject* object);
  // Copies a live object (components with their fields, children) under parent, or at the root.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

 private:
  friend class Engine;
  friend class Transform;
  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component, std::uint32_t hooks);
  void SetSceneRecursive(Scene* scene);

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
};

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), HookMaskOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;  // its object may be going too, but stays usable this frame
    if (auto* t = ObjectCast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = ObjectCast<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (GameObject* child : ChildObjects())
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* own : GetComponents<T>()) out.push_back(own);
  for (GameObject* child : ChildObjects())
    for (T* found : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->ParentObject())
    if (T* found = g->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine

#include "platform/object/Transform.h"
