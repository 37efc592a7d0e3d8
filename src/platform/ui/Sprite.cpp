/*
 * Builds sprites over a texture, from a caller's rectangle or from an image file, and derives
 * their texture coordinates. Loading from a file goes in order: the texture, a sprite over the
 * whole of it, then an optional settings file whose values replace the defaults. A settings file
 * that is present but bad fails the whole load.
 */
#include "platform/ui/Sprite.h"

#include "platform/resources/FileContents.h"
#include "platform/serialize/ReadContext.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  // Has to run before the texture is moved from below. Without a texture the rectangle stays as
  // given, even when empty.
  if (texture && (rect.width <= 0 || rect.height <= 0))
    rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  return sprite;
}

Vector4 Sprite::uvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  // For example, rect (64, 0, 32, 32) on a 256x128 texture gives (0.25, 0, 0.125, 0.25).
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  std::shared_ptr<Texture2D> texture = Texture2D::LoadFromFile(file, error);
  if (!texture) return nullptr;
  // Interface art is drawn once per pixel or smaller: no repeat, mip maps for the small icons.
  texture->wrapMode = WrapMode::Clamp;
  auto sprite = Create(std::move(texture));
  sprite->set_name(file.stem().string());
  std::filesystem::path settings = file;
  settings.replace_extension(".sprite");
  // With an error code, exists() reports a failed lookup as false instead of throwing, so it
  // counts as having no settings.
  std::error_code ec;
  if (std::filesystem::exists(settings, ec) && !ReadSettings(*sprite, settings, error)) return nullptr;
  return sprite;
}

bool Sprite::ReadSettings(Sprite& sprite, const std::filesystem::path& file, std::string& error) {
  const std::string where = file.filename().string() + ": ";
  const auto parsed = ReadJsonFile(file, error);
  if (!parsed) {
    error = where + error;
    return false;
  }
  const Json& doc = *parsed;
  if (!doc.is_object()) {
    error = where + "expected a JSON object";
    return false;
  }
  // A missing key succeeds and leaves the default. Values are written as they are checked, so a
  // bad later element leaves earlier ones changed; LoadFromFile then drops the sprite.
  const auto numbers = [&](const char* key, float* out, size_t n) {
    if (!doc.contains(key)) return true;
    const Json& v = doc[key];
    if (!v.is_array() || v.size() != n) {
      error = where + key + ": expected an array of " + std::to_string(n) + " numbers";
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      if (!v[i].is_number() || v[i].get<float>() < 0) {
        error = where + key + ": expected numbers of 0 or more";
        return false;
      }
      out[i] = v[i].get<float>();
    }
    return true;
  };
  // Unknown keys are refused so that a misspelt one is reported instead of silently leaving a
  // default in place.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "border" && it.key() != "pivot" && it.key() != "pixelsPerUnit") {
      error = where + "unknown key \"" + it.key() + "\" (border, pivot, pixelsPerUnit)";
      return false;
    }
  }
  // Fills the vectors as plain float arrays, so x, y, z and w must lie consecutively; the four
  // border numbers land as left, bottom, right, top.
  if (!numbers("border", &sprite.border.x, 4) || !numbers("pivot", &sprite.pivot.x, 2)) return false;
  if (doc.contains("pixelsPerUnit")) {
    const Json& v = doc["pixelsPerUnit"];
    if (!v.is_number() || v.get<float>() <= 0) {
      error = where + "pixelsPerUnit: expected a number above 0";
      return false;
    }
    sprite.pixelsPerUnit = v.get<float>();
  }
  return true;
}

}  // namespace engine
