// Format: fills "{0}", "{1}", ... placeholders of the game's message texts with the arguments,
// each written as text. A placeholder without an argument is left as it stands.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);

template <class T>
std::string ToText(const T& value) {
  if constexpr (std::is_convertible_v<T, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    std::ostringstream out;
    out << value;
    return out.str();
  }
}

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return FormatArgs(pattern, {ToText(args)...});
}

}  // namespace cw
