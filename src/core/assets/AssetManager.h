// AssetManager: loads resources by path, synchronously or in the background, and caches what the
// background path loaded. A synchronous load does not fill the cache.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "core/events/GameBase.h"
#include "platform/object/InstanceSlot.h"
#include "platform/resources/Asset.h"
#include "platform/routine/Routine.h"

namespace cw {

class AssetManager : public GameBase {
 public:
  using AssetCallback = std::function<void(std::shared_ptr<engine::Asset>)>;

  static std::shared_ptr<engine::Asset> LoadAsset(const std::string& assetPath);
  // A load of one type: a cache miss asks the resource folder for that type, so a text file
  // is found as text even where a template loader would also claim its extension.
  template <class T>
  static std::shared_ptr<T> LoadAsset(const std::string& assetPath) {
    return std::dynamic_pointer_cast<T>(LoadAsset(assetPath, typeid(T)));
  }
  static std::shared_ptr<engine::Asset> LoadAsset(const std::string& assetPath, std::type_index type);
  static void LoadAssetAsync(const std::string& assetPath, AssetCallback onGetAsset);
  static void ClearAssetCache();
  static void Clear();

  // Null once this manager has been destroyed.
  static engine::InstanceSlot<AssetManager> instance;
  static std::map<std::string, std::shared_ptr<engine::Asset>> pathAssetsTab;

  void Awake() override;
  void OnDestroy() override;

  // Registers "AssetManager" for scene files (it has no data fields).
  static void Register();

 private:
  engine::Routine DoGetAsset(std::string assetPath, AssetCallback onGetAsset);
};

}  // namespace cw
