// Resources: loads assets by resource path ("UI/Prefab/UIResultPanel", "Sounds/bgm"), relative to
// the packaged Resources folder and without extension, synchronously or asynchronously. A loader
// per asset type knows its file extensions. While an asset is alive, loading its path again gives
// the same object. Asynchronous loads complete at the start of the next frame.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/resources/Asset.h"
#include "platform/routine/AsyncOperation.h"

namespace engine {

class ResourceRequest : public AsyncOperation {
 public:
  const std::shared_ptr<Asset>& asset() const { return asset_; }
  const std::string& path() const { return path_; }

 private:
  friend class Resources;
  std::string path_;
  std::type_index type_ = typeid(Asset);
  std::shared_ptr<Asset> asset_;
};

class Resources {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& root();

  // Null when nothing of that type is at the path (callers log what it means to them).
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
  }
  // Any type: the first registered loader that finds a file for the path.
  static std::shared_ptr<Asset> Load(std::string_view path, std::type_index type = typeid(Asset));

  // Every asset of the type under a folder ("UI"), its subfolders included, in path order; the
  // entries of containers there count as assets at their paths under the container.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& asset : LoadAll(folder, typeid(T)))
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(typed));
    return out;
  }
  static std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view folder, std::type_index type);

  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
    return LoadAsync(path, typeid(T));
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, std::type_index type = typeid(Asset));

  // Forgets expired cache entries.
  static void UnloadUnusedAssets();
  // How many loads (cache hits included) were asked for a path since start; for tests.
  static int LoadCount(std::string_view path);
  // Assets loaded and still alive (held by someone), containers and their entries each once.
  static int LiveAssetCount();

  static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
  // Assets of `type` may be entries of a container of `containerType` (loaded by its own loader and
  // cached like any asset): names lists a container's entries, entry makes one (null when absent).
  // A file of the container's path but another extension (an atlas's page image) is its data, not
  // an asset of its own, for LoadAll.
  using EntryNames = std::function<std::vector<std::string>(const Asset& container)>;
  using EntryLoader = std::function<std::shared_ptr<Asset>(const std::shared_ptr<Asset>& container, const std::string& name)>;
  static void RegisterContainer(std::type_index type, std::type_index containerType, EntryNames names, EntryLoader entry);
  // Engine side.
  static void RegisterDefaultLoaders();
  static void CompletePending();
  static void Reset();
};

}  // namespace engine
