#include "ui/AtlasManager.h"

#include "platform/log/Log.h"

namespace cw {

std::map<std::string, std::shared_ptr<engine::Asset>> AtlasManager::allprites;

void AtlasManager::LoadAllSprite() {
  // The sprite resources under "UI/" are added here with the interface toolkit.
}

std::shared_ptr<engine::Asset> AtlasManager::GetAtlasSprite(const std::string& spName) {
  auto it = allprites.find(spName);
  if (it == allprites.end()) {
    engine::Log::Error("can not get atlas sprite = " + spName);
    return nullptr;
  }
  return it->second;
}

}  // namespace cw
