// AtlasManager: the interface sprites by name, loaded once at start-up. Sprites come with the
// interface toolkit; until then the atlas is empty and every lookup reports the missing name.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/resources/Asset.h"

namespace cw {

class AtlasManager {
 public:
  static void LoadAllSprite();
  // Null after logging "can not get atlas sprite = " and the name.
  static std::shared_ptr<engine::Asset> GetAtlasSprite(const std::string& spName);

  static std::map<std::string, std::shared_ptr<engine::Asset>> allprites;
};

}  // namespace cw
