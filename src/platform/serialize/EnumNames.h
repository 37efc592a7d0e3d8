// EnumNames: the member names of an enumeration, declared by whoever owns it, next to it:
//   template <> struct engine::EnumNames<Colour> {
//     static constexpr std::string_view type = "Colour";
//     static constexpr EnumMember<Colour> members[] = {{Colour::Red, "Red"}, {Colour::Green, "Green"}};
//   };
// Scene files then give the field by name or by number (FieldCodec). An enumeration without this
// is read as any integer. Kept apart from FieldCodec so that light headers can declare theirs.
#pragma once

#include <string_view>

namespace engine {

template <class E>
struct EnumMember {
  E value;
  std::string_view name;
};
template <class E>
struct EnumNames {};
template <class E>
inline constexpr bool HasEnumNames = requires { EnumNames<E>::members; EnumNames<E>::type; };

}  // namespace engine
