// Sprite: a rectangle of a texture shown by interface images. Loaded from a PNG by resource path
// ("UI/Atlas/Common/icon_sound"): the whole image, named after the file. A file beside it with the
// same name and the extension ".sprite" may give its nine-slice border and the like:
//   {"border": [12, 12, 12, 12], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
// (border: left, bottom, right, top, in pixels; every key optional). Sprites packed into an atlas
// load the same way, by their path under it ("UI/Atlas/Common/coin"): see SpriteAtlas.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/math/MathUtil.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Asset.h"

namespace engine {

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect rect;                  // pixels of the texture
  Vector2 pivot{0.5f, 0.5f};  // fraction of rect
  float pixelsPerUnit = 100;
  Vector4 border{0, 0, 0, 0};  // left, bottom, right, top, pixels: kept unstretched by Sliced images
  std::shared_ptr<Asset> atlas;  // the SpriteAtlas it was cut from, kept alive while the sprite is

  // A sprite over rect of texture; the whole texture when rect is empty.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f});
  // Texture coordinates of rect: (u, v) of the bottom-left corner and (du, dv).
  Vector4 uvRect() const;
  static std::shared_ptr<Sprite> LoadFromFile(const std::filesystem::path& file, std::string& error);

 private:
  static bool ReadSettings(Sprite& sprite, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
