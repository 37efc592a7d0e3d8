/*
 * The loaders share one static map keyed by path and look there first. A synchronous miss goes
 * straight to Resources; an asynchronous one runs DoGetAsset as a coroutine on the live instance,
 * which stores the asset before calling back. Awake claims the instance slot and starts with an
 * empty map, so background loading needs an awake manager while synchronous loading does not.
 */
#include "core/assets/AssetManager.h"

#include <exception>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/ComponentRegistry.h"

namespace cw {

engine::InstanceSlot<AssetManager> AssetManager::instance;
std::map<std::string, std::shared_ptr<engine::Asset>> AssetManager::pathAssetsTab;

namespace {

// Exceptions end here, so a throwing callback unwinds neither the coroutine nor the caller of
// LoadAssetAsync.
void CallSafely(const AssetManager::AssetCallback& callback, std::shared_ptr<engine::Asset> asset) {
  try {
    callback(std::move(asset));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AssetManager callback failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("AssetManager callback failed with an unknown exception");
  }
}

}  // namespace

void AssetManager::Awake() {
  instance = this;
  pathAssetsTab.clear();
}

void AssetManager::OnDestroy() {
  // A manager that a newer one has replaced must not empty the newer one's cache.
  if (instance == this) Clear();
}

std::shared_ptr<engine::Asset> AssetManager::LoadAsset(const std::string& assetPath) {
  return LoadAsset(assetPath, typeid(engine::Asset));
}

std::shared_ptr<engine::Asset> AssetManager::LoadAsset(const std::string& assetPath, std::type_index type) {
  if (assetPath.empty()) {
    engine::Log::Error("AssetManager GetAssets  assetPath is null!");
    return nullptr;
  }
  // A hit ignores `type`; the template overload's cast then gives null if the cached asset is of
  // another type.
  if (auto it = pathAssetsTab.find(assetPath); it != pathAssetsTab.end()) return it->second;
  return engine::Resources::Load(assetPath, type);
}

void AssetManager::LoadAssetAsync(const std::string& assetPath, AssetCallback onGetAsset) {
  if (assetPath.empty()) {
    engine::Log::Error("AssetManager GetAssets  assetPath is null!");
    return;
  }
  if (!onGetAsset) {
    engine::Log::Error("AssetManager GetAssets onGetAsset is null!");
    return;
  }
  if (auto it = pathAssetsTab.find(assetPath); it != pathAssetsTab.end()) {
    // On a hit the callback runs before LoadAssetAsync returns, so callers must be ready for it by
    // then.
    CallSafely(onGetAsset, it->second);
    return;
  }
  if (!instance) {
    engine::Log::Error("AssetManager is not created; cannot load " + assetPath);
    return;
  }
  instance->StartCoroutine(instance->DoGetAsset(assetPath, std::move(onGetAsset)));
}

// Both parameters are values because the coroutine outlives the call, and references could dangle
// after co_await.
engine::Routine AssetManager::DoGetAsset(std::string assetPath, AssetCallback onGetAsset) {
  auto request = engine::Resources::LoadAsync(assetPath);
  co_await request;
  if (!request->asset()) {
    engine::Log::Error("AssetManager  DoGetAsset can not get asset for path = " + assetPath);
    co_return;
  }
  pathAssetsTab[assetPath] = request->asset();
  CallSafely(onGetAsset, request->asset());
}

void AssetManager::ClearAssetCache() {
  // The map's references go first, so that assets held by nothing else count as unused in the next
  // call.
  pathAssetsTab.clear();
  engine::Resources::UnloadUnusedAssets();
}

void AssetManager::Clear() {
  ClearAssetCache();
  instance = nullptr;
}

void AssetManager::Register() { engine::ComponentRegistry::Register<AssetManager>("AssetManager"); }

}  // namespace cw
