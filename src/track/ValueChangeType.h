// ValueChangeType in scene files: by name ("CurItem": "乘") or number, the names those of the
// gate operations' table.
#pragma once

#include <array>
#include <cstddef>

#include "platform/serialize/EnumNames.h"
#include "rules/GateOperation.h"
#include "rules/ValueChangeType.h"

namespace engine {

template <>
struct EnumNames<cw::ValueChangeType> {
  using E = cw::ValueChangeType;
  static constexpr std::string_view type = "ValueChangeType";
  static constexpr auto members = [] {
    std::array<EnumMember<E>, std::size(cw::rules::kGateOperations)> named{};
    for (std::size_t i = 0; i < named.size(); ++i) named[i] = {cw::rules::kGateOperations[i].type, cw::rules::kGateOperations[i].name};
    return named;
  }();
};

}  // namespace engine
