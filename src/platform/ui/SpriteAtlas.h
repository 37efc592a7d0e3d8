// SpriteAtlas: one texture page holding many interface sprites, made at build time by
// tools/textures/pack_atlas.py. A file "Common.atlas" (JSON) names its page, a PNG beside it:
//   {"image": "Common.png", "size": [1024, 512],
//    "sprites": [{"name": "coin", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t]}]}
// (rect in pixels from the page's top-left corner; pivot and border optional, as for a Sprite).
// Its sprites load by resource path under the atlas ("UI/Atlas/Common/coin") and all share the
// page's one texture, so a panel drawn from one atlas is one draw batch.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Asset.h"

namespace engine {

class Sprite;

class SpriteAtlas : public Asset {
 public:
  struct Entry {
    std::string name;
    Rect rect;  // pixels of the texture, from its bottom-left corner (as Sprite::rect)
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{0, 0, 0, 0};
  };

  std::shared_ptr<Texture2D> texture;
  std::vector<Entry> entries;  // in file order

  std::vector<std::string> names() const;
  // A sprite of the entry on the shared texture, holding the atlas alive; null when no entry has
  // the name.
  static std::shared_ptr<Sprite> CreateSprite(const std::shared_ptr<SpriteAtlas>& atlas, const std::string& name);

  // Null with error (what is wrong and where in the file) on a bad file or a missing page.
  static std::shared_ptr<SpriteAtlas> LoadFromFile(const std::filesystem::path& file, std::string& error);
  // Sprites resolve inside atlases: Resources::Load<Sprite>("UI/Atlas/Common/coin").
  static void RegisterLoaders();
};

}  // namespace engine
