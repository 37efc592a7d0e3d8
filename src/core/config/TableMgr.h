// TableMgr: the static owner of one loaded table. A manager holds nothing until its
// table file has been handed to InitData; lookups before that (or after a failed load)
// give nothing, silently, so a missing table never stops the game.
//   using MusicDataMgr = TableMgr<MusicData>;
// Depends on ConfigTable and the engine log.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace cw {

template <typename Table>
class TableMgr {
 public:
  using Item = typename Table::Item;

  static constexpr std::string_view tableName = Table::TableName;
  // The loaded table; null until a load gave one.
  static inline std::shared_ptr<Table> data;

  // Parses the file bytes into `data`, replacing any table loaded before. Records handed
  // out earlier die with the old table.
  static void InitData(std::span<const std::uint8_t> buf) {
    data = Table::Create(buf, true);
    if (!data) engine::Log::Error("Cannot load data from table:\t" + std::string(tableName));
  }

  // The record whose key is id without its surrounding white space; null when there is
  // none (logged by the table) or the table never loaded (not logged). The pointer stays
  // valid until the next InitData or Reset.
  static const Item* GetDataItemById(std::string_view id) {
    if (!data) return nullptr;
    constexpr std::string_view space = " \t\n\r\f\v";
    const auto first = id.find_first_not_of(space);
    if (first == std::string_view::npos) return data->GetColume({});
    id = id.substr(first, id.find_last_not_of(space) - first + 1);
    return data->GetColume(id);
  }

  // Forgets the loaded table, as at start (tests).
  static void Reset() { data.reset(); }
};

}  // namespace cw
