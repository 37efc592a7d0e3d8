// AtlasManager: the interface sprites by name, loaded once at start-up from every sprite under
// "UI/" (the atlases "UI/Atlas/Common" and "UI/Sprites", and any loose sprite there).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/Sprite.h"

namespace cw {

class AtlasManager {
 public:
  // Fills allprites; of two sprites with one name the first in path order stays.
  static void LoadAllSprite();
  // Null after logging "can not get atlas sprite = " and the name.
  static std::shared_ptr<engine::Sprite> GetAtlasSprite(const std::string& spName);

  static std::map<std::string, std::shared_ptr<engine::Sprite>> allprites;
};

}  // namespace cw
