// InputFile: how charmwalk-levels reads the files it is given. Every file is refused by its size
// before it is read, and a base scene goes through the game's own JSON parse (the depth limit)
// and is then checked for the shape the track builder walks, so that a wrong type anywhere is a
// line naming the file and the JSON path instead of an exception or a silently bare level.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace cw::levels {

class InputFile {
 public:
  // A track or a themes file is a few KB; their lines are kept word by word.
  static constexpr std::uintmax_t kMaxTextBytes = 1u << 20;
  // A scene: the package's biggest is about 90 KB.
  static constexpr std::uintmax_t kMaxSceneBytes = 16u << 20;

  // The bytes of a regular file of at most maxBytes; false with error "PATH: why".
  static bool Read(const std::filesystem::path& path, std::string& out, std::string& error,
                   std::uintmax_t maxBytes = kMaxTextBytes);
  // A base scene: {"name": ..., "objects": [entries]}, each entry an object whose name is a
  // string, components an array of {"type": string, "fields": {...}} and children an array of
  // entries. Nothing, with error "PATH: /json/path: expected ...", otherwise.
  static std::optional<nlohmann::ordered_json> ReadScene(const std::filesystem::path& path, std::string& error);
};

}  // namespace cw::levels
