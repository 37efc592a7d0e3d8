// SceneReader: builds objects from scene files ({"name": ..., "objects": [...]}) and template
// entries. The whole tree is built and its references resolved before any Awake runs; a file
// with an error is refused whole, with "file: /json/path: expected ..." in error. Objects nest at
// most kMaxObjectDepth deep, counted across template instances, so that no walk of the hierarchy
// (here or in the engine) meets a depth without end.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/serialize/ReadContext.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class SceneReader {
 public:
  static constexpr int kMaxObjectDepth = 200;

  // beforeAwake runs once the tree is built and sound, before any of its hooks: a scene load
  // unloads the old scenes there, so their OnDestroy comes before the new scene's Awake.
  // places, when given, receives where each component's values were set (for the level checker).
  static bool ReadSceneFile(const std::filesystem::path& file, Scene& scene, std::string& error,
                            const std::function<void()>& beforeAwake = {}, std::vector<ComponentPlace>* places = nullptr);
  static bool ReadScene(const Json& doc, const std::string& label, Scene& scene, std::string& error,
                        const std::function<void()>& beforeAwake = {}, std::vector<ComponentPlace>* places = nullptr);
  // One object entry under parent (local values kept), or at the root of the active scene.
  // liveIds: the entry is a copy of a live object, whose {"id": N} references name live objects.
  static GameObject* Instantiate(const Json& entry, const std::string& label, Transform* parent, std::string& error,
                                 bool liveIds = false);

 private:
  static GameObject* ReadObject(const Json& entry, Transform* parent, Scene& scene, ReadContext& ctx, int depth);
  static GameObject* ReadTemplateInstance(const Json& entry, Transform* parent, Scene& scene, ReadContext& ctx, int depth);
  static bool ReadOverrides(const Json& list, GameObject& instance, ReadContext& ctx);
  // A "components" list: each entry added to go and its fields read.
  static bool ReadComponents(const Json& list, GameObject& go, ReadContext& ctx);
  // A "children" list: each entry built under go, after the children it has.
  static bool ReadChildren(const Json& list, GameObject& go, Scene& scene, ReadContext& ctx, int depth);
  static bool ReadTransformAndFlags(const Json& entry, GameObject& go, ReadContext& ctx);
  static bool RunFixups(ReadContext& ctx);
};

}  // namespace engine
