// DataInitTab: which table files the game loads at start and who parses each, in load
// order. The loader reads "Config/" + tableName + ".bytes" and hands the bytes to init.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace cw {

class DataInitTab {
 public:
  using InitFunc = void (*)(std::span<const std::uint8_t> buf);
  struct Entry {
    std::string_view tableName;
    InitFunc init;
  };

  // "BasicConfig", "Language", "MusicData", in that order.
  static const std::array<Entry, 3> dataInitFuncTab;
};

}  // namespace cw
