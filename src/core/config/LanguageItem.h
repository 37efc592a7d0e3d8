// LanguageItem: one row of the Language table, a text in each shipped language.
// Its shape (field names, types, order) is the file's row layout.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/config/TableReader.h"

namespace cw {

struct LanguageItem {
  std::string Id;
  std::string ChineseSimplified;
  std::string English;
  std::string Japanese;

  // The column whose value keys a row when it is flagged "key".
  static constexpr std::string_view KeyColumn = "Id";
  // The columns a file must have, in this order.
  static constexpr std::array<std::string_view, 4> FieldNames{"Id", "ChineseSimplified", "English", "Japanese"};
  static constexpr std::array<std::string_view, 4> FieldTypes{TableReader::StringType, TableReader::StringType,
                                                              TableReader::StringType, TableReader::StringType};

  LanguageItem Clone() const { return *this; }
  const std::string& KeyValue() const { return Id; }

  // Reads the fields in file order. False when the reader ran out part-way; the item is
  // then incomplete and must be dropped.
  bool Read(TableReader& reader) {
    return reader.ReadString(Id) && reader.ReadString(ChineseSimplified) && reader.ReadString(English) &&
           reader.ReadString(Japanese);
  }

  nlohmann::ordered_json ToJson() const {
    return {{"Id", Id}, {"ChineseSimplified", ChineseSimplified}, {"English", English}, {"Japanese", Japanese}};
  }
};

}  // namespace cw
