// BasicConfig: the table of named numeric parameters (rows: BasicConfigItem, keyed by "Id").
#pragma once

#include <string_view>

#include "core/config/ConfigTable.h"
#include "core/config/BasicConfigItem.h"

namespace cw {

class BasicConfig final : public ConfigTable<BasicConfig, BasicConfigItem> {
 public:
  static constexpr std::string_view TableName = "BasicConfig";
};

}  // namespace cw
