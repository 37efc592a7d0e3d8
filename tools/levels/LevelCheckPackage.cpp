/*
 * Reads a package's build list and, once the caller adds something, stands a temporary folder in
 * for the package, made of links to its files. Open comes first: it sets the package path and the
 * list that Add works on. Add and AddResource make the folder on first use, then replace the links
 * they must write over with real files, so the package itself is not changed. Add also rewrites
 * the build list from scenes_, which ties a scene's position to its build index. The destructor
 * removes the folder.
 */
#include "LevelCheckPackage.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/resources/FileContents.h"
#include "platform/scene/SceneManager.h"

namespace cw::levels {

namespace fs = std::filesystem;

bool LevelCheckPackage::ReadBuildList(const fs::path& package, std::vector<std::string>& scenes, std::string& error) {
  const fs::path file = package / "Scenes" / "BuildList.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    error = file.string() + ": cannot be read (no package there? --package DIR chooses one)";
    return false;
  }
  // Read as the game reads it: refused by size, depth and type, never thrown.
  std::string why;
  const auto parsed = engine::ReadJsonFile(file, why);
  if (!parsed) {
    error = file.string() + ": " + why;
    return false;
  }
  const nlohmann::ordered_json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    error = file.string() + ": /scenes: expected an array of scene names";
    return false;
  }
  // Cleared after the document's shape is checked, so an unreadable file leaves the caller's list
  // as it was.
  scenes.clear();
  for (const auto& name : doc["scenes"]) {
    // The game's own rule: a name that is a path would reach outside the package.
    if (!name.is_string() || !engine::SceneManager::IsSceneName(name.get<std::string>())) {
      error = file.string() + ": /scenes: expected scene names (letters, digits and _, not BuildList)";
      return false;
    }
    scenes.push_back(name.get<std::string>());
  }
  return true;
}

bool LevelCheckPackage::Open(const fs::path& package, std::string& error) {
  package_ = package;
  return ReadBuildList(package, scenes_, error);
}

LevelCheckPackage::~LevelCheckPackage() {
  std::error_code ec;
  // remove_all deletes the links themselves, not what they point to, and the error code keeps a
  // failure from throwing out of a destructor.
  if (!overlay_.empty()) fs::remove_all(overlay_, ec);
}

bool LevelCheckPackage::MakeOverlay(std::string& error) {
  std::string pattern = (fs::temp_directory_path() / "charmwalk-levels-package-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder under " + fs::temp_directory_path().string();
    return false;
  }
  overlay_ = pattern;
  std::error_code ec;
  // A relative link target is resolved from the link's own folder, so the links need the package's
  // absolute path.
  const fs::path source = fs::absolute(package_, ec);
  for (const auto& entry : fs::directory_iterator(source, ec)) {
    if (entry.path().filename() == "Scenes") continue;
    fs::create_symlink(entry.path(), overlay_ / entry.path().filename(), ec);
  }
  // Scenes is a real folder of single links, so that one scene can be replaced. BuildList.json is
  // left for WriteBuildList, which would otherwise write through a link into the package.
  fs::create_directory(overlay_ / "Scenes", ec);
  for (const auto& entry : fs::directory_iterator(source / "Scenes", ec))
    if (entry.path().filename() != "BuildList.json") fs::create_symlink(entry.path(), overlay_ / "Scenes" / entry.path().filename(), ec);
  if (ec) {
    error = "cannot lay out a package in " + overlay_.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool LevelCheckPackage::WriteBuildList(std::string& error) const {
  std::ofstream out(overlay_ / "Scenes" / "BuildList.json");
  out << nlohmann::json{{"scenes", scenes_}}.dump();
  if (!out) {
    error = "cannot write the build list in " + overlay_.string();
    return false;
  }
  return true;
}

int LevelCheckPackage::Add(const std::string& name, const std::string& text, std::string& error) {
  auto it = std::find(scenes_.begin(), scenes_.end(), name);
  // Index 0 is the start-up scene: a level never takes its place.
  if (name.empty() || (it == scenes_.begin() && !scenes_.empty())) {
    error = "\"" + name + "\" cannot name a level (the start-up scene's name, or none)";
    return -1;
  }
  if (overlay_.empty() && !MakeOverlay(error)) return -1;
  const fs::path file = overlay_ / "Scenes" / (name + ".json");
  std::error_code ec;
  // Opening the link for writing would overwrite the package's own scene.
  fs::remove(file, ec);  // a link to the package's own scene of that name
  std::ofstream out(file);
  out << text;
  if (!out) {
    error = "cannot write " + file.string();
    return -1;
  }
  // insert may move the list's storage, so the iterator is taken anew. With {Start, Level1},
  // adding Level1 gives index 1 and adding Extra gives 2.
  if (it == scenes_.end()) it = scenes_.insert(scenes_.end(), name);
  if (!WriteBuildList(error)) return -1;
  return static_cast<int>(it - scenes_.begin());
}

bool LevelCheckPackage::AddResource(const std::string& path, const std::string& text, std::string& error) {
  if (overlay_.empty() && !MakeOverlay(error)) return false;
  const fs::path resources = overlay_ / "Resources";
  std::error_code ec;
  // The link is there until the first resource is added; afterwards Resources is a real copy and
  // later calls write straight into it.
  if (fs::is_symlink(resources, ec)) {
    const fs::path source = fs::read_symlink(resources, ec);
    fs::remove(resources, ec);
    fs::copy(source, resources, fs::copy_options::recursive, ec);
    if (ec) {
      error = "cannot copy " + source.string() + " into " + overlay_.string() + ": " + ec.message();
      return false;
    }
  }
  const fs::path file = resources / path;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a failed last write shows in the check below.
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace cw::levels
