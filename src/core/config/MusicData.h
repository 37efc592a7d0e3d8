// MusicData: the sound catalogue (rows: MusicDataItem, keyed by "ID"); the audio
// manager looks sounds up in it by id.
#pragma once

#include <string_view>

#include "core/config/ConfigTable.h"
#include "core/config/MusicDataItem.h"

namespace cw {

class MusicData final : public ConfigTable<MusicData, MusicDataItem> {
 public:
  static constexpr std::string_view TableName = "MusicData";
};

}  // namespace cw
