// MusicDataItem: one row of the MusicData table, the sound catalogue the audio manager
// plays from. Its shape (field names, types, order) is the file's row layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/config/TableReader.h"

namespace cw {

struct MusicDataItem {
  std::string ID;            // the sound id the game plays by
  std::string Name;          // clip resource name under the sound folder, without folder
  std::int32_t Type = 0;     // 1 = one-shot sound effect, 2 = looping music
  std::int32_t Default = 0;  // stored, not used by the game
  std::int32_t Size = 0;     // volume in percent, 0 to 100

  // The column whose value keys a row when it is flagged "key".
  static constexpr std::string_view KeyColumn = "ID";
  // The columns a file must have, in this order.
  static constexpr std::array<std::string_view, 5> FieldNames{"ID", "Name", "Type", "Default", "Size"};
  static constexpr std::array<std::string_view, 5> FieldTypes{TableReader::StringType, TableReader::StringType,
                                                              TableReader::IntType, TableReader::IntType,
                                                              TableReader::IntType};

  MusicDataItem Clone() const { return *this; }
  const std::string& KeyValue() const { return ID; }

  // Reads the fields in file order. False when the reader ran out part-way; the item is
  // then incomplete and must be dropped.
  bool Read(TableReader& reader) {
    return reader.ReadString(ID) && reader.ReadString(Name) && reader.ReadInt32(Type) &&
           reader.ReadInt32(Default) && reader.ReadInt32(Size);
  }

  nlohmann::ordered_json ToJson() const {
    return {{"ID", ID}, {"Name", Name}, {"Type", Type}, {"Default", Default}, {"Size", Size}};
  }
};

}  // namespace cw
