/*
 * Keeps one shared map from sprite name to sprite. LoadAllSprite fills it and GetAtlasSprite only
 * reads it, so a lookup made before loading logs an error and returns null.
 */
#include "ui/AtlasManager.h"

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace cw {

std::map<std::string, std::shared_ptr<engine::Sprite>> AtlasManager::allprites;

void AtlasManager::LoadAllSprite() {
  for (auto& sprite : engine::Resources::LoadAll<engine::Sprite>("UI")) allprites.emplace(sprite->name(), std::move(sprite));
}

std::shared_ptr<engine::Sprite> AtlasManager::GetAtlasSprite(const std::string& spName) {
  auto it = allprites.find(spName);
  if (it == allprites.end()) {
    engine::Log::Error("can not get atlas sprite = " + spName);
    return nullptr;
  }
  return it->second;
}

}  // namespace cw
