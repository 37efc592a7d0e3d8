// Language: the table of localised texts (rows: LanguageItem, keyed by "Id").
#pragma once

#include <string_view>

#include "core/config/ConfigTable.h"
#include "core/config/LanguageItem.h"

namespace cw {

class Language final : public ConfigTable<Language, LanguageItem> {
 public:
  static constexpr std::string_view TableName = "Language";
};

}  // namespace cw
