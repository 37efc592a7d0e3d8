// BasicConfigItem: one row of the BasicConfig table, a named numeric parameter kept
// as text. Its shape (field names, types, order) is the file's row layout.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/config/TableReader.h"

namespace cw {

struct BasicConfigItem {
  std::string Id;
  std::string data;

  // The column whose value keys a row when it is flagged "key".
  static constexpr std::string_view KeyColumn = "Id";
  // The columns a file must have, in this order.
  static constexpr std::array<std::string_view, 2> FieldNames{"Id", "data"};
  static constexpr std::array<std::string_view, 2> FieldTypes{TableReader::StringType, TableReader::StringType};

  BasicConfigItem Clone() const { return *this; }
  const std::string& KeyValue() const { return Id; }

  // Reads the fields in file order. False when the reader ran out part-way; the item is
  // then incomplete and must be dropped.
  bool Read(TableReader& reader) { return reader.ReadString(Id) && reader.ReadString(data); }

  nlohmann::ordered_json ToJson() const { return {{"Id", Id}, {"data", data}}; }
};

}  // namespace cw
