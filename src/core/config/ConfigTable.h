// ConfigTable: one loaded configuration table, parsed from the game's table file format.
// Every table has the same shape; a table class only gives the record type and its name:
//
//   class MusicData final : public ConfigTable<MusicData, MusicDataItem> {
//    public:
//     static constexpr std::string_view TableName = "MusicData";
//   };
//
// File layout: header (string, ignored), rowCount (int32), columnCount (int32), then,
// when there are columns, their names, types (ignored) and flags (n strings each), then
// rowCount rows, each the record's fields in the record's fixed order. The column lists
// only decide the row key: the values of the columns flagged "key" that are named like
// the record's key column, joined by "+"; a row with none gets the empty key.
//
// Bad bytes never crash: a file that ends early keeps the rows read so far and logs an
// error; a duplicate key keeps the first row, logs, and is still listed in keysList.
// Depends on TableReader and the engine log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/TableReader.h"
#include "platform/log/Log.h"

namespace cw {

template <typename Derived, typename ItemT>
class ConfigTable {
 public:
  using Item = ItemT;
  using DataMap = std::map<std::string, Item, std::less<>>;

  // A new empty table, parsed from buf when isInit is true. Gives nothing (null) when
  // buf does not even hold a readable head, so the caller can tell "no table" from a
  // table that lost rows.
  static std::shared_ptr<Derived> Create(std::span<const std::uint8_t> buf, bool isInit) {
    auto table = std::make_shared<Derived>();
    if (isInit && table->Parse(buf) == Outcome::NoHead) return nullptr;
    return table;
  }

  // Parses buf, adding its rows to this table. True when the whole file was read
  // (duplicate keys included); false when it stopped early, keeping the rows before.
  bool Init(std::span<const std::uint8_t> buf) { return Parse(buf) == Outcome::Complete; }

  // The record under key (exact match), or null with an error logged.
  const Item* GetColume(std::string_view key) const {
    auto it = data.find(key);
    if (it == data.end()) {
      engine::Log::Error("fail to get data from " + std::string(Derived::TableName) + " , the key = " +
                         std::string(key) + "!!");
      return nullptr;
    }
    return &it->second;
  }

  const DataMap& GetDataDic() const { return data; }
  // Every row's key in file order, repeated keys included.
  const std::vector<std::string>& GetKeyList() const { return keysList; }

 protected:
  ConfigTable() = default;

 private:
  enum class Outcome { Complete, RowsCut, NoHead };

  Outcome Parse(std::span<const std::uint8_t> buf);
  static void LogError(std::string_view what) {
    engine::Log::Error("error when loading table : " + std::string(Derived::TableName) + ", " + std::string(what));
  }

  DataMap data;
  std::vector<std::string> keysList;
};

template <typename Derived, typename ItemT>
typename ConfigTable<Derived, ItemT>::Outcome ConfigTable<Derived, ItemT>::Parse(std::span<const std::uint8_t> buf) {
  TableReader reader(buf);
  std::string header;
  std::int32_t rowCount = 0;
  std::int32_t columnCount = 0;
  if (!reader.ReadString(header) || !reader.ReadInt32(rowCount) || !reader.ReadInt32(columnCount)) {
    LogError("unreadable head: " + reader.Error());
    return Outcome::NoHead;
  }
  if (rowCount < 0 || columnCount < 0) {
    LogError("negative row or column count (" + std::to_string(rowCount) + ", " + std::to_string(columnCount) + ")");
    return Outcome::NoHead;
  }

  // The lists grow as they are read, never sized from the counts: a corrupt count must
  // not turn into a huge allocation before the data runs out.
  std::vector<std::string> names;
  std::vector<std::string> flags;
  std::string text;
  for (std::int32_t i = 0; i < columnCount && reader.ReadString(text); ++i) names.push_back(text);
  for (std::int32_t i = 0; i < columnCount && reader.ReadString(text); ++i) {}  // types: not needed to decode
  for (std::int32_t i = 0; i < columnCount && reader.ReadString(text); ++i) flags.push_back(text);
  if (reader.Failed()) {
    LogError("unreadable column lists: " + reader.Error());
    return Outcome::NoHead;
  }

  // Only the record's own key column counts, however many columns are flagged.
  int keyParts = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (flags[i] == "key" && names[i] == Item::KeyColumn) ++keyParts;
  }

  for (std::int32_t row = 0; row < rowCount; ++row) {
    Item item;
    if (!item.Read(reader)) {
      LogError("row " + std::to_string(row + 1) + " of " + std::to_string(rowCount) + " cut off " + reader.Error() +
               "; the rows before it are kept");
      return Outcome::RowsCut;
    }
    std::string key;
    for (int part = 0; part < keyParts; ++part) {
      if (part > 0) key += '+';
      key += item.KeyValue();
    }
    keysList.push_back(key);
    if (!data.try_emplace(key, std::move(item)).second) {
      engine::Log::Error("error when loading table : " + std::string(Derived::TableName) + ", colName : " + key);
      engine::Log::Error("duplicate key \"" + key + "\" in table " + std::string(Derived::TableName) +
                         ": the row is dropped, the first one with that key is kept");
    }
  }
  if (reader.Remaining() > 0) {
    engine::Log::Warning("table " + std::string(Derived::TableName) + ": " + std::to_string(reader.Remaining()) +
                         " bytes after the last row are ignored");
  }
  return Outcome::Complete;
}

}  // namespace cw
