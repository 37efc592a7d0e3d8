/*
 * Keeps the build list, the loaded scenes and the pointer to the active one, and swaps scenes in
 * and out. An accepted LoadSceneAsync request waits in pending_ until CompletePendingLoads hands
 * it to Execute in a later frame, while LoadSceneNow calls Execute directly. Execute has
 * SceneReader build the scene and gives it a callback that unloads old scenes and installs the new
 * one. The build list has to be filled before a load is asked for, because requests are checked
 * against it.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cctype>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/resources/FileContents.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ReadContext.h"
#include "platform/serialize/SceneReader.h"
#include "platform/time/Time.h"

namespace engine {

SceneManager::SceneManager() {
  // Kept outside loaded_, so a Single load, sceneCount and GetSceneAt pass it by. It takes handle
  // 1, the untitled scene 2, and the first scene built by Execute 3.
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, "");
  persistent_->set_loaded(true);
  persistent_->set_handle(nextHandle_++);
  // There is always an active scene for new objects to go to.
  auto untitled = std::make_unique<Scene>("Untitled", -1, "");
  untitled->set_loaded(true);
  untitled->set_handle(nextHandle_++);
  active_ = untitled.get();
  loaded_.push_back(std::move(untitled));
}

// Defined here because the header only forward-declares Scene, and destroying a unique_ptr needs
// the complete type.
SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildList(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "BuildList.json";
  std::string error;
  const auto text = ReadFileContents(file, error);
  if (!text) {
    Log::Error("Scene build list missing: " + file.string() + ": " + error);
    return false;
  }
  const auto parsed = ParseJson(*text, error);
  if (!parsed) {
    Log::Error(file.string() + ": " + error);
    return false;
  }
  const Json& doc = *parsed;
  // The order matters: "scenes" is looked up only in an object known to contain it.
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Log::Error(file.string() + ": /scenes: expected an array of scene names");
    return false;
  }
  // Filled apart from buildList_, so one bad name leaves the previous list untouched.
  std::vector<BuildListEntry> entries;
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    const Json& name = doc["scenes"][i];
    if (!name.is_string() || !IsSceneName(name.get<std::string>())) {
      Log::Error(file.string() + ": /scenes/" + std::to_string(i) +
                 ": expected a scene name (letters, digits and _, not BuildList), got " + name.dump());
      return false;
    }
    entries.push_back({name.get<std::string>(), folder / (name.get<std::string>() + ".json")});
  }
  buildList_ = std::move(entries);
  return true;
}

bool SceneManager::IsSceneName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name == "BuildList") return false;
  // The cast is needed because isalnum is undefined for negative char values. A name like
  // "../Level1" fails at its first dot.
  return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Exact, case-sensitive match; with duplicate names the lowest index wins.
int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the build list has " +
               std::to_string(sceneCountInBuildSettings()) + " scenes");
    op->error_ = "no scene with build index " + std::to_string(buildIndex);
    op->Complete();  // refused at once: done, with its error, never null
    return op;
  }
  // The frame number holds the load back: one requested in frame 10 is skipped while the count is
  // 10 and runs once it reaches 11.
  pending_.push_back({buildIndex, mode, Time::frameCount(), op});
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    auto op = std::make_shared<SceneLoadOperation>();
    op->error_ = "no scene named \"" + std::string(name) + "\" in the build list";
    op->Complete();
    return op;
  }
  return LoadSceneAsync(index, mode);
}

Scene* SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return nullptr;
  }
  // Never enters pending_; its operation only carries the result back from Execute.
  Pending p{buildIndex, mode, Time::frameCount(), std::make_shared<SceneLoadOperation>()};
  Execute(p);
  if (!p.op->error_.empty()) return nullptr;
  // Replaced during its own start by a scene its hooks loaded at once: that one stands now.
  return p.op->scene_ ? p.op->scene_ : active_;
}

void SceneManager::CompletePendingLoads() {
  if (pending_.empty()) return;
  // Due requests are moved out before any runs, because hooks and handlers called from Execute may
  // request further loads and so grow pending_. Those carry the current frame number and wait for
  // a later call.
  std::vector<Pending> due;
  std::erase_if(pending_, [&due](Pending& p) {
    if (p.requestFrame >= Time::frameCount()) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (Pending& p : due) Execute(p);
}

void SceneManager::Execute(Pending& p) {
  const BuildListEntry& entry = buildList_[p.buildIndex];
  auto scene = std::make_unique<Scene>(entry.name, p.buildIndex, entry.file.string());
  scene->set_handle(nextHandle_++);
  // Build the new scene first: a refused file leaves the loaded scenes as they are.
  Scene* raw = scene.get();
  // Copied now because raw may already be destroyed when the check below needs it. Handles come
  // from a rising counter, whereas a freed scene's address could be reused.
  const int handle = raw->handle();
  auto swapIn = [&] {
    if (p.mode == LoadSceneMode::Single) {
      // Unload erases from loaded_, so the loop walks a separate list of pointers.
      std::vector<Scene*> old;
      for (auto& s : loaded_) old.push_back(s.get());
      for (Scene* s : old) Unload(s);
    }
    raw->set_loaded(true);
    loaded_.push_back(std::move(scene));
    // An Additive load leaves the active scene alone unless there is none; after a Single load the
    // old one is gone, so the new scene takes over.
    if (p.mode == LoadSceneMode::Single || !active_) active_ = raw;
  };
  std::string error;
  if (!SceneReader::ReadSceneFile(entry.file, *raw, error, swapIn)) {
    Log::Error("Scene '" + entry.name + "' couldn't be loaded: " + error);
    p.op->error_ = error;
    p.op->Complete();
    return;
  }
  // A hook of the new scene may have loaded another one at once, which unloaded this one again.
  const bool stillLoaded =
      std::any_of(loaded_.begin(), loaded_.end(),
                  [handle](const std::unique_ptr<Scene>& s) { return s->handle() == handle; });
  if (!stillLoaded) {
    // Done with neither error_ nor scene_ set, which is how LoadSceneNow tells a replaced scene
    // from a refused one. The loaded handlers are not run for it.
    p.op->Complete();
    return;
  }
  p.op->scene_ = raw;
  // Iterating a copy lets a handler add or remove handlers; such changes take effect from the next
  // load.
  auto handlers = loadedHandlers_;
  for (auto& [token, handler] : handlers)
    if (handler) handler(raw, p.mode);
  // Completed last, so the operation's callbacks run after the loaded handlers and find scene()
  // set.
  p.op->Complete();
}

// Empties the scene, notifies the handlers, then frees it. The pointer is dead once this returns.
void SceneManager::Unload(Scene* scene) {
  Engine& engine = Engine::Current();
  // Hooks of the objects going may make new ones in this scene: those go with it too (a few
  // rounds at most, in case each one's hooks make more).
  for (int round = 0; round < 8 && scene->rootCount() > 0; ++round) {
    // A copy, since destroying a root can change the scene's own list.
    auto roots = scene->GetRootGameObjects();
    for (GameObject* root : roots) engine.DestroyImmediate(root);
  }
  if (scene->rootCount() > 0) {
    // Never leave objects in a scene that is going away: keep the last ones, and say so.
    Log::Error("Scene '" + scene->name() + "': objects kept making new objects while it was unloaded; the last ones are kept");
    for (GameObject* root : std::vector<GameObject*>(scene->GetRootGameObjects())) GameObject::DontDestroyOnLoad(root);
  }
  scene->set_loaded(false);
  // Handlers run before the erase below, so they can still read the scene's name, though
  // isLoaded() is already false.
  auto handlers = unloadedHandlers_;
  for (auto& [token, handler] : handlers)
    if (handler) handler(scene);
  // Cleared before the scene is freed so active_ doesn't dangle; swapIn then sees null and
  // installs the new scene.
  if (active_ == scene) active_ = nullptr;
  std::erase_if(loaded_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

// Unlike Unload, this destroys only the objects: the Scene entries stay in loaded_ and no unloaded
// handlers run. Objects of the persistent scene go last.
void SceneManager::UnloadAll() {
  std::vector<Scene*> all;
  for (auto& s : loaded_) all.push_back(s.get());
  for (Scene* s : all) {
    for (GameObject* root : std::vector<GameObject*>(s->GetRootGameObjects())) Engine::Current().DestroyImmediate(root);
  }
  for (GameObject* root : std::vector<GameObject*>(persistent_->GetRootGameObjects())) Engine::Current().DestroyImmediate(root);
  pending_.clear();
}

// Accepts only a scene in loaded_; for null or the persistent scene it returns false and the
// active scene stays.
bool SceneManager::SetActiveScene(Scene* scene) {
  for (auto& s : loaded_) {
    if (s.get() == scene) {
      active_ = scene;
      return true;
    }
  }
  return false;
}

Scene* SceneManager::GetSceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return loaded_[index].get();
}

// If a scene was loaded twice additively, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& s : loaded_)
    if (s->name() == name) return s.get();
  return nullptr;
}

int SceneManager::AddSceneLoaded(LoadedHandler handler) {
  // Both handler lists draw on this counter, so a token is unique across them.
  const int token = nextToken_++;
  loadedHandlers_.push_back({token, std::move(handler)});
  return token;
}

void SceneManager::RemoveSceneLoaded(int token) {
  // An unknown or already removed token does nothing.
  std::erase_if(loadedHandlers_, [token](const auto& h) { return h.first == token; });
}

int SceneManager::AddSceneUnloaded(UnloadedHandler handler) {
  const int token = nextToken_++;
  unloadedHandlers_.push_back({token, std::move(handler)});
  return token;
}

void SceneManager::RemoveSceneUnloaded(int token) {
  std::erase_if(unloadedHandlers_, [token](const auto& h) { return h.first == token; });
}

}  // namespace engine
