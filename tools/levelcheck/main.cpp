// charmwalk-levelcheck: checks scene and template files the way the game reads them, without
// running the game. For a level designer: every file is built in a headless engine with the
// game's component types, its references resolved, the rules of its component types checked (a
// divide gate needs a divisor), and then thrown away; no hook runs.
//
//   charmwalk-levelcheck [--package DIR] FILE.json...
//
// Prints "FILE: ok (N objects)" or "FILE: /json/path: expected ..." per file; exits 1 when any
// file is refused, 2 on bad arguments.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/resources/FileContents.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneReader.h"

namespace {

int CountObjects(const engine::GameObject& go) {
  int n = 1;
  for (const engine::GameObject* child : go.ChildObjects()) n += CountObjects(*child);
  return n;
}

// The first component, in reading order, whose values break a rule of its type: named at the last
// place that set it (an override of a template instance, or else its entry), at the field when
// that place gives it. Empty when all keep their rules.
std::string FirstDesignIssue(const std::vector<engine::ComponentPlace>& places) {
  std::map<const engine::Component*, size_t> last;
  for (size_t i = 0; i < places.size(); ++i) last[places[i].component] = i;
  for (size_t i = 0; i < places.size(); ++i) {
    const engine::ComponentPlace& place = places[i];
    if (last[place.component] != i) continue;
    const auto issue = engine::ComponentRegistry::CheckRules(*place.component);
    if (!issue) continue;
    const bool given = std::find(place.fields.begin(), place.fields.end(), issue->field) != place.fields.end();
    return place.file + ": " + place.jsonPath + (given ? "/fields/" + issue->field : "") + ": expected " + issue->expected;
  }
  return {};
}

// A scene file ({"objects": [...]}) or a template file ({"object": {...}}), each read by the code
// the game reads it with, so that the checker refuses exactly what the game refuses.
bool Check(const std::filesystem::path& file, std::string& message) {
  std::string error;
  const auto doc = engine::ReadJsonFile(file, error);
  if (!doc) {
    message = error;
    return false;
  }
  // A template is checked as a scene of its one object; its JSON paths are mapped back after.
  const bool isTemplate = doc->is_object() && doc->contains("object");
  engine::Json scene;
  if (isTemplate) {
    const auto prefab = engine::Prefab::ReadFile(file, error);
    if (!prefab) {
      message = error;
      return false;
    }
    scene = engine::Json{{"objects", engine::Json::array({prefab->entry()})}};
  }
  engine::Scene holder("check", -1, file.string());
  int objects = 0;
  std::vector<engine::ComponentPlace> places;
  std::string designError;
  const auto built = [&] {
    // Built and sound: check the designers' rules, count it, then drop it before anything wakes.
    designError = FirstDesignIssue(places);
    for (engine::GameObject* root : std::vector<engine::GameObject*>(holder.GetRootGameObjects())) {
      objects += CountObjects(*root);
      engine::Engine::Current().DestroyImmediate(root);
    }
  };
  if (isTemplate) engine::SceneReader::ReadScene(scene, file.string(), holder, error, built, &places);
  else engine::SceneReader::ReadSceneFile(file, holder, error, built, &places);
  if (error.empty()) error = designError;
  if (isTemplate) {
    const std::string from = ": /objects/0", to = ": /object";
    if (auto at = error.find(from); at != std::string::npos) error.replace(at, from.size(), to);
  }
  if (!error.empty()) {
    // The reader's text starts with the file; keep only what follows it.
    const std::string prefix = file.string() + ": ";
    message = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
    return false;
  }
  message = "ok (" + std::to_string(objects) + (objects == 1 ? " object)" : " objects)");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a file-size limit fails and says so
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path package;
  std::vector<std::filesystem::path> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << "usage: charmwalk-levelcheck [--package DIR] FILE.json...\n";
      return 0;
    }
    if (args[i] == "--package") {
      if (i + 1 >= args.size()) {
        std::cerr << "charmwalk-levelcheck: --package needs a folder\n";
        return 2;
      }
      package = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      std::cerr << "charmwalk-levelcheck: unknown option \"" << args[i] << "\"\n";
      return 2;
    } else {
      files.emplace_back(args[i]);
    }
  }
  if (files.empty()) {
    std::cerr << "usage: charmwalk-levelcheck [--package DIR] FILE.json...\n";
    return 2;
  }
  if (package.empty()) {
    std::error_code ec;
    package = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "package";
  }

  // Templates named by the files resolve under the package's Resources; the log goes to stderr.
  engine::EngineDesc desc;
  desc.packageDir = package;
  engine::Engine engine(desc);
  cw::RegisterGameComponents();
  int refused = 0;
  for (const auto& file : files) {
    std::string message;
    const bool ok = Check(file, message);
    refused += ok ? 0 : 1;
    std::cout << file.string() << ": " << message << "\n";
  }
  return refused == 0 ? 0 : 1;
}
