// Scene: a set of root objects loaded together. The engine keeps the loaded scenes, one of them
// active (new objects go there), plus one that survives scene loads.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex, std::string path) : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // Index in the build list; -1 for scenes made at run time.
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

  // Engine side.
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);
  int RootIndexOf(const GameObject* object) const;
  void MoveRoot(GameObject* object, int index);
  void set_loaded(bool loaded) { loaded_ = loaded; }
  void set_handle(int handle) { handle_ = handle; }

 private:
  std::string name_;
  std::string path_;
  int buildIndex_;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
