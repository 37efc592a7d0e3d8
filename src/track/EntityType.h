// EntityType: the kind of a track trigger. The member names are the level designers' own, and
// scene files give them by name ("CurEntity": "终点线") or by number.
#pragma once

#include <cstdint>

#include "platform/serialize/EnumNames.h"

namespace cw {

enum class EntityType : std::int32_t {
  爱心值 = 0,         // heart-value gate
  男性NPC = 1,        // spot of a single male character
  情侣型NPC = 2,      // spot of a couple
  女王型女性NPC = 3,  // spot of the queen-type rival
  断裂路面 = 4,       // a gap that followers bridge
  高阶路面 = 5,       // a raised step that followers climb
  终点线 = 6,         // the finish line
};

}  // namespace cw

namespace engine {

template <>
struct EnumNames<cw::EntityType> {
  using E = cw::EntityType;
  static constexpr std::string_view type = "EntityType";
  static constexpr EnumMember<E> members[] = {
      {E::爱心值, "爱心值"},     {E::男性NPC, "男性NPC"},   {E::情侣型NPC, "情侣型NPC"}, {E::女王型女性NPC, "女王型女性NPC"},
      {E::断裂路面, "断裂路面"}, {E::高阶路面, "高阶路面"}, {E::终点线, "终点线"},
  };
};

}  // namespace engine
