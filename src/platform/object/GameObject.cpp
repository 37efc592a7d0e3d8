/*
 * Creates, searches, copies and retires scene nodes, leaving ownership and hook scheduling to the
 * Engine: new objects come from its NewObject, while activity changes, attached components and
 * destruction are reported to it or queued there. The tree itself lives in the transforms, so
 * walks up or down go through transform_, which has to be set before children are visited. Whether
 * a node is effectively active or being destroyed is worked out on demand by climbing its
 * ancestors. Copies are made by handing a Json entry to the scene reader.
 */
#include "platform/object/GameObject.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/FieldCodec.h"
#include "platform/serialize/SceneReader.h"
#include "platform/serialize/SceneWriter.h"

namespace engine {

GameObject::GameObject(std::string name) { set_name(std::move(name)); }

GameObject::~GameObject() {
  // Transform last: other components' destructors may still reach it.
  for (size_t i = components_.size(); i-- > 1;) components_[i].reset();
  // The loop stops above index 0: with three components it resets 2, then 1, so the first is the
  // only one still to be freed here.
  components_.clear();
}

GameObject* GameObject::Create(std::string name) {
  Engine& engine = Engine::Current();
  Scene* scene = engine.activeScene();
  if (!scene) scene = &engine.sceneManager().persistentScene();  // only while scenes are swapped
  return engine.NewObject(std::move(name), scene);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* go = Create(std::move(name));
  if (parent) {
    go->transform().SetParent(parent, false);
    go->transform().ResetLocal();
  }
  return go;
}

bool GameObject::IsDestroying() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (t->gameObject().destroyPending_) return true;
  return false;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

// The engine hears only of a change in effective state. Turning on a child under an inactive
// parent gives was = false and now = false, so just the flag is stored, and it counts once the
// parent is active.
void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was != now) Engine::Current().OnActiveChanged(*this, now);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t hooks) {
  Component* raw = component.get();
  // Owner and hook bits are set before the engine is told, because OnComponentAttached receives
  // nothing but the component pointer.
  raw->gameObject_ = this;
  raw->hooks_ = hooks;
  components_.push_back(std::move(component));
  Engine::Current().OnComponentAttached(raw);
  return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!type) {
    Log::Error("No component type named \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  return type->add(*this);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!type) return nullptr;
  // Components queued for destruction are passed over, so a replacement added in the same frame is
  // found instead of the old one.
  for (const auto& c : components_)
    if (!c->destroyPending_ && type->isInstance(*c)) return c.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::ChildObjects() const {
  std::vector<GameObject*> out;
  out.reserve(transform_->children().size());
  for (Transform* t : transform_->children()) out.push_back(&t->gameObject());
  return out;
}

GameObject* GameObject::ParentObject() const {
  return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (Transform* t : transform_->children()) t->gameObject().SetSceneRecursive(scene);
}

namespace {

GameObject* FindIn(GameObject* go, std::string_view name) {
  // An inactive or dying node hides its whole subtree. The node's own flag is enough here, because
  // the walk starts at a root and has already tested each ancestor.
  if (!go->activeSelf() || go->IsDestroying()) return nullptr;
  if (go->name() == name) return go;
  for (GameObject* child : go->ChildObjects())
    if (GameObject* found = FindIn(child, name)) return found;
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  SceneManager& scenes = Engine::Current().sceneManager();
  std::vector<Scene*> all;
  for (const auto& s : scenes.loadedScenes()) all.push_back(s.get());
  // Searched last, so an object in a loaded scene wins over a persistent one of the same name.
  all.push_back(&scenes.persistentScene());
  const size_t slash = nameOrPath.find('/');
  for (Scene* scene : all) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (slash == std::string_view::npos) {
        if (GameObject* found = FindIn(root, nameOrPath)) return found;
        continue;
      }
      // For "a/b/c" the root must be named "a", and "b/c" is looked up below it. The result's
      // activity is tested too, since a node between them may be off; on failure the search moves
      // to the next root.
      if (root->name() != nameOrPath.substr(0, slash) || !root->activeInHierarchy()) continue;
      if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
        return &t->gameObject();
    }
  }
  return nullptr;
}

void GameObject::Destroy(Object* object) {
  if (object) Engine::Current().QueueDestroy(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object->name() + "\"");
    return;
  }
  Scene& persistent = Engine::Current().sceneManager().persistentScene();
  if (object->scene_ == &persistent) return;
  // The root lists and scene_ must agree: the object leaves the old list while scene_ still names
  // it, then the whole subtree is given the new scene.
  if (object->scene_) object->scene_->RemoveRoot(object);
  persistent.AddRoot(object);
  object->SetSceneRecursive(&persistent);
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
  WriteContext wctx{&original};
  Json entry = SceneWriter::WriteObject(original, wctx);
  if (!parent) {
    // At the root the copy stands where the original stands in the world.
    const Transform& t = original.transform();
    // With unrotated, unscaled parents, an original at local x 2 under a parent at x 10 is written
    // as 12. When a parent is given, the entry keeps what WriteObject produced.
    entry["position"] = FieldCodec<Vector3>::Write(t.position(), wctx);
    entry["rotation"] = FieldCodec<Quaternion>::Write(t.rotation(), wctx);
    entry["scale"] = FieldCodec<Vector3>::Write(t.lossyScale(), wctx);
  }
  std::string error;
  GameObject* copy = SceneReader::Instantiate(entry, "copy of \"" + original.name() + "\"", parent, error, true);
  if (!copy) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  copy->set_name(original.name() + "(Clone)");
  return copy;
}

GameObject* GameObject::Instantiate(const Prefab& prefab, Transform* parent) {
  std::string error;
  // The prefab's stored entry is passed on unchanged, with or without a parent.
  GameObject* copy = SceneReader::Instantiate(prefab.entry(), prefab.file(), parent, error);
  if (!copy) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  copy->set_name(prefab.name() + "(Clone)");
  return copy;
}

}  // namespace engine
