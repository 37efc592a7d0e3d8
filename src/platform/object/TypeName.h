// TypeName: the readable C++ name of a type ("cw::AudioManager"), for log lines.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);

}  // namespace engine
