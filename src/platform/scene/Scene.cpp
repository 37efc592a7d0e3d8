/*
 * Keeps the ordered list of a scene's root objects as plain pointers; changing the list neither
 * creates nor destroys an object.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(GameObject* object) {
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) { std::erase(roots_, object); }

int Scene::RootIndexOf(const GameObject* object) const {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

// The index counts positions after the object is taken out: with roots A, B, C, moving A to 1
// gives B, A, C. Out-of-range values are clamped to the ends.
void Scene::MoveRoot(GameObject* object, int index) {
  std::erase(roots_, object);
  index = std::clamp(index, 0, static_cast<int>(roots_.size()));
  roots_.insert(roots_.begin() + index, object);
}

}  // namespace engine
