// Scene files ({"objects": [...]}) and template files ({"object": {...}}), read from a file by
// the game's readers with the game's component types; instances of the packaged templates with
// overrides are reached through "template" entries. As in the level checker, what is built is
// dropped before any hook runs.
#include <vector>

#include "FuzzSupport.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/resources/FileContents.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& e = cw::fuzz::Engine();
  const auto file = cw::fuzz::WriteInput("input.json", cw::fuzz::Text(data, size));
  engine::Scene holder("fuzz", -1, file.string());
  const auto drop = [&] {
    for (engine::GameObject* root : std::vector<engine::GameObject*>(holder.GetRootGameObjects())) e.DestroyImmediate(root);
  };
  std::string error;
  const auto doc = engine::ReadJsonFile(file, error);
  if (doc && doc->is_object() && doc->contains("object")) {
    if (const auto prefab = engine::Prefab::ReadFile(file, error)) {
      const engine::Json scene{{"objects", engine::Json::array({prefab->entry()})}};
      engine::SceneReader::ReadScene(scene, file.string(), holder, error, drop);
    }
  } else if (doc) {
    engine::SceneReader::ReadSceneFile(file, holder, error, drop);
  }
  drop();  // a refused file leaves nothing behind either
  return 0;
}
