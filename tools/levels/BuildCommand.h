// `charmwalk-levels build`: each track file read and, when it has no fault, written as its level
// scene (OUT/NAME.json) with its theme's materials (RESOURCES/Themes/THEME/*.mat). Faults go to
// stderr, one a line; the exit code is 1 when any track had one.
#pragma once

#include <string>
#include <vector>

namespace cw::levels {

int BuildCommand(const std::vector<std::string>& args);

}  // namespace cw::levels
