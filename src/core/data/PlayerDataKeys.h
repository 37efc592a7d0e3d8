// PlayerDataKeys: the preference keys of the player's data that have a default the game reads
// when the key is absent, as text. The QA command shows these for keys not stored yet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cw {

struct PlayerDataDefault {
  std::string_view key;
  std::string_view value;
};

inline constexpr PlayerDataDefault kPlayerDataDefaults[] = {
    {"level", "1"},         {"coinCount", "0"},   {"newsound", "0"},
    {"newmusic", "0"},      {"newisVibrate", "0"}, {"newlanguageType", "0"},
};

inline std::optional<std::string> PlayerDataDefaultOf(std::string_view key) {
  for (const auto& d : kPlayerDataDefaults)
    if (d.key == key) return std::string(d.value);
  return std::nullopt;
}

}  // namespace cw
