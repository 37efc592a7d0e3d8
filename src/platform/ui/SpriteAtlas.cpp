/*
 * Reads an atlas description and its page image into a list of named rectangles, then cuts sprites
 * from that list on request. LoadFromFile checks the entries as it reads them, and one bad entry
 * rejects the whole atlas, so CreateSprite uses them without further checks. RegisterLoaders
 * connects both to Resources: one callback loads the file, the others list the names and make a
 * sprite by name.
 */
#include "platform/ui/SpriteAtlas.h"

#include <set>

#include "platform/resources/FileContents.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Sprite.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Reads exactly n numbers; positive also admits zero. The error carries the place in the file but
// not the file's name, which callers add by passing it through fail. On failure out may be partly
// filled.
bool Numbers(const Json& v, float* out, size_t n, bool positive, std::string& error, const std::string& what) {
  if (!v.is_array() || v.size() != n) {
    error = what + ": expected an array of " + std::to_string(n) + " numbers";
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    // The type test comes first because get<double>() throws on a value such as a string.
    if (!v[i].is_number() || (positive && v[i].get<double>() < 0)) {
      error = what + ": expected " + (positive ? "numbers of 0 or more" : "numbers");
      return false;
    }
    out[i] = v[i].get<float>();
  }
  return true;
}

}  // namespace

std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.name);
  return out;
}

// Makes a new Sprite on each successful call, while the texture stays shared. Searches the entries
// in order by exact name; in a loaded atlas there is at most one match.
std::shared_ptr<Sprite> SpriteAtlas::CreateSprite(const std::shared_ptr<SpriteAtlas>& atlas, const std::string& name) {
  if (!atlas) return nullptr;
  for (const Entry& e : atlas->entries) {
    if (e.name != name) continue;
    auto sprite = Sprite::Create(atlas->texture, e.rect, e.pivot);
    sprite->border = e.border;
    sprite->set_name(e.name);
    sprite->atlas = atlas;
    return sprite;
  }
  return nullptr;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  const std::string where = file.filename().string() + ": ";
  const auto parsed = ReadJsonFile(file, error);
  if (!parsed) {
    error = where + error;
    return nullptr;
  }
  const Json& doc = *parsed;
  // Returns nullptr, which converts to the null shared_ptr, so a check can fail in one statement.
  // Passing error itself is fine: where + what is built as a new string before it is assigned.
  const auto fail = [&](const std::string& what) {
    error = where + what;
    return nullptr;
  };
  if (!doc.is_object()) return fail("expected a JSON object");
  if (!doc.contains("image") || !doc["image"].is_string()) return fail("image: expected the page's file name");
  const std::string image = doc["image"].get<std::string>();
  // The page lies beside the atlas file: a bare file name, never a path out of the folder.
  if (image.empty() || image.find('/') != std::string::npos || image.find('\\') != std::string::npos || image == "..")
    return fail("image: expected a file name beside the atlas, got \"" + image + "\"");
  if (!doc.contains("sprites") || !doc["sprites"].is_array()) return fail("sprites: expected an array");

  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->set_name(file.stem().string());
  std::string imageError;
  atlas->texture = Texture2D::LoadFromFile(file.parent_path() / image, imageError);
  if (!atlas->texture) return fail("image \"" + image + "\": " + imageError);
  atlas->texture->wrapMode = WrapMode::Clamp;
  atlas->texture->set_name(atlas->name());
  const float w = static_cast<float>(atlas->texture->width());
  const float h = static_cast<float>(atlas->texture->height());
  // Optional, but when given it must equal the page's size exactly. Comparing floats with != works
  // because whole pixel counts of this magnitude are held exactly.
  if (doc.contains("size")) {
    float size[2];
    if (!Numbers(doc["size"], size, 2, true, error, "size")) return fail(error);
    // A page and an atlas file from different builds would cut the wrong pictures.
    if (size[0] != w || size[1] != h)
      return fail("size " + std::to_string(static_cast<int>(size[0])) + "x" + std::to_string(static_cast<int>(size[1])) +
                  " does not match the page \"" + image + "\", " + std::to_string(static_cast<int>(w)) + "x" +
                  std::to_string(static_cast<int>(h)));
  }

  // CreateSprite stops at the first match, so a second entry of the same name could never be
  // reached; duplicates are an error instead.
  std::set<std::string> seen;
  const Json& sprites = doc["sprites"];
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Json& s = sprites[i];
    const std::string at = "sprites/" + std::to_string(i);
    if (!s.is_object()) return fail(at + ": expected an object");
    // The name becomes the last part of a resource path, as in "UI/Atlas/Common/coin", so a slash
    // in it would be taken for another path level.
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty() ||
        s["name"].get<std::string>().find('/') != std::string::npos)
      return fail(at + "/name: expected a name without \"/\"");
    Entry e;
    e.name = s["name"].get<std::string>();
    if (!seen.insert(e.name).second) return fail(at + "/name: \"" + e.name + "\" appears twice");
    if (!s.contains("rect")) return fail(at + "/rect: missing");
    float r[4];
    if (!Numbers(s["rect"], r, 4, true, error, at + "/rect")) return fail(error);
    // Numbers has already ruled out a negative x or y, so the far edges are what is left to check;
    // touching the page's edge is allowed. The flip below keeps a fitting rectangle inside: on a
    // page 512 high, y 10 with height 40 becomes y 462, its top edge at 502.
    if (r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > w || r[1] + r[3] > h)
      return fail(at + "/rect: outside the " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)) +
                  " page or empty");
    // The file counts rows from the top, as the page image does; sprites count them from the bottom.
    e.rect = Rect(r[0], h - r[1] - r[3], r[2], r[3]);
    // A pivot may lie outside the sprite, so negative numbers pass here, unlike for rect and
    // border. Without the key the Entry's centred default stays.
    if (s.contains("pivot") && !Numbers(s["pivot"], &e.pivot.x, 2, false, error, at + "/pivot")) return fail(error);
    if (s.contains("border")) {
      if (!Numbers(s["border"], &e.border.x, 4, true, error, at + "/border")) return fail(error);
      // Left plus right is held against the width, bottom plus top against the height. Equality
      // passes: borders of 12 and 12 on a sprite 24 wide leave no middle to stretch.
      if (e.border.x + e.border.z > r[2] || e.border.y + e.border.w > r[3])
        return fail(at + "/border: wider than the sprite");
    }
    atlas->entries.push_back(std::move(e));
  }
  return atlas;
}

void SpriteAtlas::RegisterLoaders() {
  Resources::RegisterLoader(typeid(SpriteAtlas), {".atlas"}, [](const std::filesystem::path& file, std::string& error) {
    return std::static_pointer_cast<Asset>(LoadFromFile(file, error));
  });
  Resources::RegisterContainer(
      typeid(Sprite), typeid(SpriteAtlas),
      [](const Asset& atlas) { return static_cast<const SpriteAtlas&>(atlas).names(); },
      [](const std::shared_ptr<Asset>& atlas, const std::string& name) -> std::shared_ptr<Asset> {
        // The cast is unchecked and relies on the container type registered above. An unknown name
        // gives null.
        return CreateSprite(std::static_pointer_cast<SpriteAtlas>(atlas), name);
      });
}

}  // namespace engine
